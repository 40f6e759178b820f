#include "platform/solid_query.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace patrol {
namespace {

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

// Where an object stands in the world and its scale there, without its rotation, which a ball round it does not
// need. `up` is the world pose of its parent, none for an object at the root.
struct Placed {
  Vector3 position, scale;
};

Placed PlacedUnder(const Transform& t, const WorldPose* up) {
  if (!up) return {t.localPosition, t.localScale};
  // A parent turned not at all (a container at the root, as often) leaves the offset as it is.
  const Quaternion& q = up->rotation;
  const Vector3 offset = Scale(up->scale, t.localPosition);
  return {up->position + (q.x == 0 && q.y == 0 && q.z == 0 ? offset : q * offset), Scale(up->scale, t.localScale)};
}

bool Flat(const Vector3& scale) { return scale.x == 0 || scale.y == 0 || scale.z == 0; }

// False only when a ball round `centre` whose radius squared is `reachSquared` surely lies away from the world
// segment from `origin` along the unit `dir` for `length` (a point when `length` is 0).
bool MayTouch(const Vector3& centre, float reachSquared, const Vector3& origin, const Vector3& dir, float length) {
  const Vector3 toObject = centre - origin;
  const float along = std::clamp(Dot(toObject, dir), 0.0f, length);
  const Vector3 gap = toObject - dir * along;
  return Dot(gap, gap) <= reachSquared;
}

// A ball round a collider for a cheap first look before the exact test in the collider's own axes: centred on its
// object's position, reaching past its centre offset and its corners, with room to spare for rounding. A collider
// squashed flat on an axis has none and is always looked at exactly.
struct Ball {
  Vector3 centre;
  float reach = 0;
  bool exact = false;
};

Ball BallOf(const Collider& c) {
  const GameObject* parent = c.gameObject().parent();
  const WorldPose up = parent ? PoseOf(*parent) : WorldPose{};
  const Placed at = PlacedUnder(c.transform(), parent ? &up : nullptr);
  if (Flat(at.scale)) return {at.position, 0, true};
  const Vector3 abs{std::fabs(at.scale.x), std::fabs(at.scale.y), std::fabs(at.scale.z)};
  const Vector3 corner = Scale(HalfExtents(c), abs), offset = Scale(c.center, abs);
  return {at.position, (corner.Magnitude() + offset.Magnitude()) * 1.01f + 0.05f, false};
}

bool MayTouch(const Ball& ball, const Vector3& origin, const Vector3& dir, float length) {
  return ball.exact || MayTouch(ball.centre, ball.reach * ball.reach, origin, dir, length);
}

// The same first look at a collider that may have moved, on an object with transform `t` under a parent posed at
// `up`, its ball worked out afresh with no square root: the square of `BallOf`'s reach, ((|corner| + |offset|) *
// 1.01 + 0.05)^2, is at most 4.0804 (|corner|^2 + |offset|^2) + 0.005, taken a little wider for rounding.
bool MayTouch(const Collider& c, const Transform& t, const WorldPose* up, const Vector3& origin, const Vector3& dir,
              float length) {
  const Placed at = PlacedUnder(t, up);
  if (Flat(at.scale)) return true;
  const Vector3 corner = Scale(HalfExtents(c), at.scale), offset = Scale(c.center, at.scale);
  return MayTouch(at.position, 4.1f * (Dot(corner, corner) + Dot(offset, offset)) + 0.006f, origin, dir, length);
}

// The colliders of the objects active in the hierarchy, gathered once for each state of the hierarchy, so cameras
// asking several times a frame do not walk the whole scene each time. Only enabled colliders are kept, since
// enabling one changes that state too, and they are held by plain pointers, which stay good while it holds (a
// destroyed object or component changes it too). The balls of objects that never move are worked out once with
// them and filed in a grid of squares over the ground, each square listing the balls that reach into it, so that
// a query looks only at those near its segment. Colliders that may move are listed with their objects' parents,
// whose places a query works out once for all their children.
struct Gathered {
  uint64_t version = 0;
  struct Fixed {
    const Collider* collider;
    Ball ball;
    int cellX, cellZ;  // the grid's first square the ball reaches into
  };
  struct Moving {
    const Collider* collider;
    const GameObject* object;  // the collider's
    uint32_t parent;           // in `parents`, or kNoParent for an object at the root
  };
  static constexpr uint32_t kNoParent = UINT32_MAX;
  std::vector<Moving> moving;  // with those of fixed objects squashed flat (always looked at exactly) or far out
  std::vector<const GameObject*> parents;
  std::vector<Fixed> fixed;
  struct Grid {
    float minX = 0, minZ = 0, cell = 1;
    int nx = 0, nz = 0;
    std::vector<uint32_t> start;   // per square (x-major), where its list begins in `listed`; one more at the end
    std::vector<uint32_t> listed;  // indices into `fixed`
    int X(float x) const { return Square((x - minX) / cell, nx); }
    int Z(float z) const { return Square((z - minZ) / cell, nz); }
    // The square of a place given in squares from the grid's corner; places off the grid (or not a number) in the
    // nearest square at its edge.
    static int Square(float at, int n) {
      const float square = std::floor(at);
      if (!(square > 0)) return 0;
      return square < static_cast<float>(n - 1) ? static_cast<int>(square) : n - 1;
    }
  } grid;
};

constexpr float kGridCell = 16;  // metres; wider when the fixed colliders spread so far that the grid gets too big
constexpr int kGridMaxSide = 256;

void FileFixed(Gathered& g) {
  Gathered::Grid& grid = g.grid;
  grid = {};
  if (g.fixed.empty()) return;
  float maxX = -INFINITY, maxZ = -INFINITY;
  grid.minX = grid.minZ = INFINITY;
  for (const Gathered::Fixed& e : g.fixed) {
    grid.minX = std::min(grid.minX, e.ball.centre.x - e.ball.reach);
    grid.minZ = std::min(grid.minZ, e.ball.centre.z - e.ball.reach);
    maxX = std::max(maxX, e.ball.centre.x + e.ball.reach);
    maxZ = std::max(maxZ, e.ball.centre.z + e.ball.reach);
  }
  grid.cell = std::max({kGridCell, (maxX - grid.minX) / kGridMaxSide, (maxZ - grid.minZ) / kGridMaxSide});
  grid.nx = std::clamp(static_cast<int>((maxX - grid.minX) / grid.cell) + 1, 1, kGridMaxSide + 1);
  grid.nz = std::clamp(static_cast<int>((maxZ - grid.minZ) / grid.cell) + 1, 1, kGridMaxSide + 1);
  // Counted first, then filled, square by square in the order of `fixed`.
  std::vector<uint32_t> count(static_cast<size_t>(grid.nx) * grid.nz + 1, 0);
  auto eachSquare = [&grid](const Gathered::Fixed& e, auto visit) {
    for (int x = e.cellX; x <= grid.X(e.ball.centre.x + e.ball.reach); ++x)
      for (int z = e.cellZ; z <= grid.Z(e.ball.centre.z + e.ball.reach); ++z) visit(x * grid.nz + z);
  };
  for (Gathered::Fixed& e : g.fixed) {
    e.cellX = grid.X(e.ball.centre.x - e.ball.reach);
    e.cellZ = grid.Z(e.ball.centre.z - e.ball.reach);
    eachSquare(e, [&](int square) { ++count[square + 1]; });
  }
  for (size_t i = 1; i < count.size(); ++i) count[i] += count[i - 1];
  grid.start = count;
  grid.listed.resize(count.back());
  for (uint32_t i = 0; i < g.fixed.size(); ++i)
    eachSquare(g.fixed[i], [&](int square) { grid.listed[count[square]++] = i; });
}

const Gathered& ActiveColliders(const Engine& engine) {
  static Gathered gathered;
  if (gathered.version == engine.structureVersion()) return gathered;
  gathered.moving.clear();
  gathered.parents.clear();
  gathered.fixed.clear();
  std::unordered_map<const GameObject*, uint32_t> parentIndex;
  engine.ForEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (const auto& component : o.components()) {  // no list made for each object
      const Collider* c = detail::Kinship<Collider>::Of(component.get());
      if (!c || !c->enabled()) continue;
      if (o.isStatic) {
        Ball ball = BallOf(*c);
        if (!ball.exact && std::isfinite(ball.centre.x) && std::isfinite(ball.centre.z) && std::isfinite(ball.reach)) {
          gathered.fixed.push_back({c, ball, 0, 0});
          continue;
        }
      }
      uint32_t parent = Gathered::kNoParent;
      if (const GameObject* up = o.parent()) {
        auto [it, added] = parentIndex.try_emplace(up, static_cast<uint32_t>(gathered.parents.size()));
        if (added) gathered.parents.push_back(up);
        parent = it->second;
      }
      gathered.moving.push_back({c, &o, parent});
    }
  });
  FileFixed(gathered);
  gathered.version = engine.structureVersion();
  return gathered;
}

// Whether the collider counts for a query: solid, and not on `ignore` or below it. Gathered, it is enabled and on an
// active object, but it may have been made a trigger since.
bool Counts(const Collider& c, const GameObject* ignore) {
  return !c.isTrigger && !(ignore && Below(&c.gameObject(), ignore));
}

// Calls `visit` with every collider that may count for a query along the segment from `origin` along the unit
// `dir` for `length()` (a point when 0; the length may shrink between calls), the moving ones first, then the fixed
// ones whose balls reach into the squares of the grid that the segment's box over the ground touches, each once.
// `visit` returns false to stop.
template <typename Length, typename Visit>
void ForEachNear(const Gathered& g, const Vector3& origin, const Vector3& dir, float maxLength, Length length,
                 const GameObject* ignore, Visit visit) {
  // The parents' poses, each worked out once for all its children, when the first of them needs it.
  static std::vector<WorldPose> poses;
  static std::vector<uint64_t> posedIn;  // the query each was worked out for
  static uint64_t query = 0;
  ++query;
  poses.resize(g.parents.size());
  posedIn.resize(g.parents.size());
  for (const Gathered::Moving& m : g.moving) {
    const Collider& c = *m.collider;
    if (c.isTrigger) continue;  // the cheapest test first
    const WorldPose* up = nullptr;
    if (m.parent != Gathered::kNoParent) {
      if (posedIn[m.parent] != query) {
        poses[m.parent] = PoseOf(*g.parents[m.parent]);
        posedIn[m.parent] = query;
      }
      up = &poses[m.parent];
    }
    if (MayTouch(c, m.object->transform, up, origin, dir, length()) && Counts(c, ignore) && !visit(c)) return;
  }
  const Gathered::Grid& grid = g.grid;
  if (grid.nx == 0) return;
  const Vector3 end = origin + dir * std::max(maxLength, 0.0f);
  const int x0 = grid.X(std::min(origin.x, end.x)), x1 = grid.X(std::max(origin.x, end.x));
  const int z0 = grid.Z(std::min(origin.z, end.z)), z1 = grid.Z(std::max(origin.z, end.z));
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z) {
      const int square = x * grid.nz + z;
      for (uint32_t i = grid.start[square]; i < grid.start[square + 1]; ++i) {
        const Gathered::Fixed& e = g.fixed[grid.listed[i]];
        // A ball reaching into several of the squares is looked at in the first of them only.
        if (std::max(e.cellX, x0) != x || std::max(e.cellZ, z0) != z) continue;
        if (MayTouch(e.ball, origin, dir, length()) && Counts(*e.collider, ignore) && !visit(*e.collider)) return;
      }
    }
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
  ForEachNear(
      ActiveColliders(engine), point, {}, 0, [] { return 0.0f; }, ignore,
      [&](const Collider& c) { return !(inside = InsideCollider(c, point)); });
  return inside;
}

float DistanceIntoCollider(const Collider& c, const Vector3& origin, const Vector3& dir, float maxDistance) {
  const Transform& t = c.transform();
  Vector3 localOrigin = t.InverseTransformPoint(origin) - c.center;
  Vector3 localAhead = t.InverseTransformPoint(origin + dir) - c.center;
  // The local line is the world line through the same points, so a distance along one is one along the other.
  float hit = SlabEntry(localOrigin, localAhead - localOrigin, HalfExtents(c), maxDistance);
  return hit >= 0 && hit < maxDistance ? hit : maxDistance;
}

float FirstSolidAlong(const Engine& engine, const Vector3& origin, const Vector3& dir, float maxDistance,
                      const GameObject* ignore) {
  float nearest = maxDistance;
  ForEachNear(
      ActiveColliders(engine), origin, dir, maxDistance, [&] { return nearest; }, ignore,
      [&](const Collider& c) {
        nearest = DistanceIntoCollider(c, origin, dir, nearest);
        return true;
      });
  return nearest;
}

}  // namespace patrol
