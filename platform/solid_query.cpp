#include "platform/solid_query.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace patrol {
namespace {

bool Solid(const Collider& c) { return !c.isTrigger && c.isActiveAndEnabled(); }

bool Below(const GameObject* o, const GameObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// Half the size of the box the collider fills, in the object's own axes.
Vector3 HalfExtents(const Collider& c) {
  switch (c.shape) {
    case ColliderShape::Box:
      return c.size * 0.5f;
    case ColliderShape::Capsule:
      return {c.radius, std::max(c.height * 0.5f, c.radius), c.radius};
    case ColliderShape::Sphere:
      return {c.radius, c.radius, c.radius};
  }
  return c.size * 0.5f;
}

// Where a line enters the box from -half to +half, as a distance along `dir`; negative when it misses.
float SlabEntry(const Vector3& origin, const Vector3& dir, const Vector3& half, float maxDistance) {
  float enter = 0, leave = maxDistance;
  const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z}, h[3] = {half.x, half.y, half.z};
  for (int a = 0; a < 3; ++a) {
    if (std::fabs(d[a]) < 1e-8f) {
      if (o[a] < -h[a] || o[a] > h[a]) return -1;
      continue;
    }
    float t0 = (-h[a] - o[a]) / d[a], t1 = (h[a] - o[a]) / d[a];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return -1;
  }
  return enter;
}

// Where an object stands in the world, walked once from the root down: the same sums as its transform's, without
// the transform's walk up the parents again for every level.
struct WorldPose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

WorldPose PoseOf(const GameObject& o) {
  const Transform& t = o.transform;
  const GameObject* parent = o.parent();
  if (!parent) return {t.localPosition, t.localRotation, t.localScale};
  WorldPose up = PoseOf(*parent);
  return {up.position + up.rotation * Scale(up.scale, t.localPosition), (up.rotation * t.localRotation).Normalized(),
          Scale(up.scale, t.localScale)};
}

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A ball round a collider for a cheap first look before the exact test in the collider's own axes. It is centred on
// its object's position and reaches past its centre offset and its corners, with room to spare for rounding; a
// collider squashed flat on an axis has none and is always looked at exactly.
struct Ball {
  Vector3 centre;
  float reach = 0;
  bool exact = false;
};

Ball BallOf(const Collider& c) {
  // The pose of the collider's own object without its rotation, which a ball does not need.
  const GameObject& o = c.gameObject();
  Vector3 position = o.transform.localPosition, s = o.transform.localScale;
  if (const GameObject* parent = o.parent()) {
    WorldPose up = PoseOf(*parent);
    position = up.position + up.rotation * Scale(up.scale, position);
    s = Scale(up.scale, s);
  }
  if (s.x == 0 || s.y == 0 || s.z == 0) return {position, 0, true};
  const Vector3 half = HalfExtents(c);
  const Vector3 abs{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  const Vector3 corner = Scale(half, abs), offset = Scale(c.center, abs);
  return {position, (corner.Magnitude() + offset.Magnitude()) * 1.01f + 0.05f, false};
}

// False only when the collider surely lies away from the world segment from `origin` along the unit `dir` for
// `length` (a point when `length` is 0).
bool MayTouch(const Ball& ball, const Vector3& origin, const Vector3& dir, float length) {
  if (ball.exact) return true;
  const Vector3 toObject = ball.centre - origin;
  const float along = std::clamp(Dot(toObject, dir), 0.0f, length);
  const Vector3 gap = toObject - dir * along;
  return Dot(gap, gap) <= ball.reach * ball.reach;
}

// The colliders of the objects active in the hierarchy, gathered once for each state of the hierarchy, so cameras
// asking several times a frame do not walk the whole scene each time. The balls of objects that never move are
// worked out once with them, and those are kept in the order of their balls' centres along x, so that a query
// looks only at the ones within reach of its span of x.
struct Gathered {
  uint64_t version = 0;
  struct Entry {
    Ref<Collider> collider;
    bool fixed;  // its object never moves: `ball` holds
    Ball ball;
  };
  std::vector<Entry> moving;  // and those of fixed objects squashed flat, always looked at exactly
  std::vector<Entry> fixed;   // by ball.centre.x
  float fixedReach = 0;       // the largest ball among the fixed
};

const Gathered& ActiveColliders(const Engine& engine) {
  static Gathered gathered;
  if (gathered.version == engine.structureVersion()) return gathered;
  gathered.moving.clear();
  gathered.fixed.clear();
  gathered.fixedReach = 0;
  engine.ForEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (Collider* c : o.GetComponents<Collider>()) {
      Gathered::Entry e{Ref<Collider>(c), o.isStatic, o.isStatic ? BallOf(*c) : Ball{}};
      if (!e.fixed || e.ball.exact) {
        gathered.moving.push_back(std::move(e));
        continue;
      }
      gathered.fixedReach = std::max(gathered.fixedReach, e.ball.reach);
      gathered.fixed.push_back(std::move(e));
    }
  });
  std::stable_sort(gathered.fixed.begin(), gathered.fixed.end(),
                   [](const auto& a, const auto& b) { return a.ball.centre.x < b.ball.centre.x; });
  gathered.version = engine.structureVersion();
  return gathered;
}

// Calls `visit` with every entry that may reach the span of x from `lo` to `hi`: all the moving ones, and the
// fixed ones whose centres lie within the largest fixed ball of it. `visit` returns false to stop.
template <typename Visit>
void ForEachWithin(const Gathered& g, float lo, float hi, Visit visit) {
  for (const Gathered::Entry& e : g.moving)
    if (!visit(e)) return;
  auto first = std::lower_bound(g.fixed.begin(), g.fixed.end(), lo - g.fixedReach,
                                [](const Gathered::Entry& e, float x) { return e.ball.centre.x < x; });
  for (auto it = first; it != g.fixed.end() && it->ball.centre.x <= hi + g.fixedReach; ++it)
    if (!visit(*it)) return;
}

}  // namespace

bool InsideCollider(const Collider& c, const Vector3& point) {
  Vector3 p = c.transform().InverseTransformPoint(point) - c.center;
  switch (c.shape) {
    case ColliderShape::Box: {
      Vector3 h = c.size * 0.5f;
      return std::fabs(p.x) < h.x && std::fabs(p.y) < h.y && std::fabs(p.z) < h.z;
    }
    case ColliderShape::Capsule: {
      float half = std::max(c.height * 0.5f - c.radius, 0.0f);
      Vector3 axis{0, std::clamp(p.y, -half, half), 0};
      return Vector3::Distance(p, axis) < c.radius;
    }
    case ColliderShape::Sphere:
      return p.Magnitude() < c.radius;
  }
  return false;
}

bool InsideAnySolid(const Engine& engine, const Vector3& point, const GameObject* ignore) {
  bool inside = false;
  ForEachWithin(ActiveColliders(engine), point.x, point.x, [&](const Gathered::Entry& e) {
    const Collider* c = e.collider.get();
    inside = c && (!e.fixed || MayTouch(e.ball, point, {}, 0)) && Solid(*c) &&
             !(ignore && Below(&c->gameObject(), ignore)) && (e.fixed || MayTouch(BallOf(*c), point, {}, 0)) &&
             InsideCollider(*c, point);
    return !inside;
  });
  return inside;
}

float FirstSolidAlong(const Engine& engine, const Vector3& origin, const Vector3& dir, float maxDistance,
                      const GameObject* ignore) {
  float nearest = maxDistance;
  const float endX = origin.x + dir.x * std::max(maxDistance, 0.0f);
  ForEachWithin(ActiveColliders(engine), std::min(origin.x, endX), std::max(origin.x, endX),
                [&](const Gathered::Entry& e) {
                  const Collider* c = e.collider.get();
                  if (!c || (e.fixed && !MayTouch(e.ball, origin, dir, nearest))) return true;  // far away
                  if (!Solid(*c) || (ignore && Below(&c->gameObject(), ignore))) return true;
                  if (!e.fixed && !MayTouch(BallOf(*c), origin, dir, nearest)) return true;
                  const Transform& t = c->transform();
                  Vector3 localOrigin = t.InverseTransformPoint(origin) - c->center;
                  Vector3 localAhead = t.InverseTransformPoint(origin + dir) - c->center;
                  // The local line is the world line through the same points, so a distance along one is one along
                  // the other.
                  float hit = SlabEntry(localOrigin, localAhead - localOrigin, HalfExtents(*c), nearest);
                  if (hit >= 0 && hit < nearest) nearest = hit;
                  return true;
                });
  return nearest;
}

}  // namespace patrol
