/*
 * Finds the nearest solid on a segment by two routes that end in one test. CastSolidRay takes its
 * candidates from the broadphase; SolidsNear::Cast goes through lists gathered beforehand, fixed
 * solids from the broadphase and moving ones from MovingSolids. Either way RayTester overwrites
 * the caller's hit only with a smaller fraction, so the order of candidates matters only in a tie.
 * Refresh has to follow the bodies' moves and come before Gather, and Gather before the casts that
 * rely on it. The lists hold plain pointers and copied bounds, good only while those objects stay
 * where they were.
 */
#include "platform/physics/solid_ray.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/physics_object.h"

namespace patrol::physics {
namespace {

// The fraction at which a ray in a box's own frame enters it (a start inside meets nothing, as with Bullet's
// convex ray test), and the face normal there.
bool RayBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction, btVector3& normal) {
  // The part of the segment inside all slabs so far, cut down axis by axis. From x = -3 to x = 1
  // against a half extent of 1, d is 4, so t0 = 0.5 and t1 = 1: it enters halfway, with normal -x.
  btScalar enter = 0, leave = 1;
  int axis = -1;
  btScalar sign = 0;
  const btVector3 d = to - from;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: dividing by d would blow up, and the ray is either outside
    // the slab all along or not limited by it.
    if (std::fabs(d[i]) < btScalar(1e-12)) {
      if (from[i] < -half[i] || from[i] > half[i]) return false;
      continue;
    }
    btScalar inv = 1 / d[i];
    btScalar t0 = (-half[i] - from[i]) * inv, t1 = (half[i] - from[i]) * inv;
    // Going up the axis the ray enters by the low face, whose normal points down; going down it,
    // t0 and t1 come out swapped and the high face is met.
    btScalar s = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    // Strictly greater, so a start exactly on a face (t0 = 0) sets no axis and counts as a start
    // inside.
    if (t0 > enter) {
      enter = t0;
      axis = i;
      sign = s;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  if (axis < 0) return false;  // the start is inside the box
  fraction = enter;
  normal.setZero();
  normal[axis] = sign;
  return true;
}

// The nearest solid hit of one segment, over the objects it is shown.
struct RayTester {
  btVector3 from, to;
  // The caller's, and it must start at fraction 1: each piece is compared with what earlier ones
  // left here.
  SolidHit& hit;

  void Test(const btCollisionObject* object) {
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    if (shape->isCompound()) {
      auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        Piece(object, compound->getChildShape(i), pose * compound->getChildTransform(i));
    } else {
      Piece(object, shape, pose);
    }
  }

  void Piece(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose) {
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      // A rigid transform keeps fractions along the segment, so only the normal has to be turned
      // back to the world.
      const btTransform inv = pose.inverse();
      btScalar f;
      btVector3 n;
      // Bullet's boxes keep a collision margin inside their half extents, which rays meet as the surface.
      if (!RayBox(inv(from), inv(to), static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), f, n)) return;
      // A tie keeps the earlier hit, and a box touched just at the segment's end (fraction 1) is
      // no hit.
      if (f >= hit.fraction) return;
      Keep(object, f, pose.getBasis() * n);
      return;
    }
    // A fresh callback knows nothing of earlier pieces, hence the comparison with hit.fraction
    // afterwards.
    btCollisionWorld::ClosestRayResultCallback closest(from, to);
    btCollisionObjectWrapper wrap(nullptr, shape, object, pose, -1, -1);
    btCollisionWorld::rayTestSingleInternal(btTransform(btMatrix3x3::getIdentity(), from),
                                            btTransform(btMatrix3x3::getIdentity(), to), &wrap, closest);
    if (closest.hasHit() && closest.m_closestHitFraction < hit.fraction)
      Keep(object, closest.m_closestHitFraction, closest.m_hitNormalWorld.normalized());
  }

  void Keep(const btCollisionObject* object, btScalar f, const btVector3& n) {
    hit.object = object;
    hit.fraction = f;
    hit.point = from.lerp(to, f);
    hit.normal = n;
  }
};

// One-sided, unlike collision filtering: the object's own mask is not asked. A null `skip` leaves
// nothing out.
bool Shown(const btBroadphaseProxy* proxy, int mask, const btCollisionObject* skip) {
  return (proxy->m_collisionFilterGroup & mask) && proxy->m_clientObject != skip;
}

struct Probe : btBroadphaseRayCallback {
  RayTester ray;
  int mask;
  const btCollisionObject* skip;

  Probe(const btVector3& a, const btVector3& b, int m, const btCollisionObject* s, SolidHit& h)
      : ray{a, b, h}, mask(m), skip(s) {
    // The ends must differ, since normalizing divides by the length. From (0,0,0) to (0,-2,0) the
    // signs become 0, 1, 0 and m_lambda_max 2, the length, as dir is a unit vector.
    btVector3 dir = (b - a).normalized();
    for (int i = 0; i < 3; ++i) m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
    m_signs[0] = m_rayDirectionInverse[0] < 0;
    m_signs[1] = m_rayDirectionInverse[1] < 0;
    m_signs[2] = m_rayDirectionInverse[2] < 0;
    m_lambda_max = dir.dot(b - a);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (Shown(proxy, mask, skip)) ray.Test(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

struct Gatherer : btBroadphaseAabbCallback {
  std::vector<BoundedSolid>& out;
  int mask;
  const btCollisionObject* skip;

  Gatherer(std::vector<BoundedSolid>& o, int m, const btCollisionObject* s) : out(o), mask(m), skip(s) {}
  bool process(const btBroadphaseProxy* proxy) override {
    if (Shown(proxy, mask, skip))
      out.push_back({static_cast<const btCollisionObject*>(proxy->m_clientObject), proxy->m_aabbMin, proxy->m_aabbMax});
    return true;
  }
};

bool Inside(const btVector3& p, const btVector3& lo, const btVector3& hi) {
  return p.x() >= lo.x() && p.y() >= lo.y() && p.z() >= lo.z() && p.x() <= hi.x() && p.y() <= hi.y() && p.z() <= hi.z();
}

// SolidsNear splits its mask along these bits, so that fixed solids can be kept between gatherings
// while moving ones are looked up each time.
constexpr int kMoving = group::kDynamic | group::kKinematic;

}  // namespace

bool CastSolidRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, int mask,
                  const btCollisionObject* skip, SolidHit& hit) {
  hit = SolidHit{};
  Probe probe(from, to, mask, skip, hit);
  world.getBroadphase()->rayTest(from, to, probe);
  return hit.object != nullptr;
}

void MovingSolids::Refresh(btCollisionWorld& world) {
  entries_.clear();
  widest_ = 0;
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* o = objects[i];
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!proxy || !(proxy->m_collisionFilterGroup & kMoving)) continue;
    Entry e{{o, {}, {}}, proxy->m_collisionFilterGroup};
    o->getCollisionShape()->getAabb(o->getWorldTransform(), e.solid.lo, e.solid.hi);
    // Near relies on this to know how far before its box a body that still reaches it can begin.
    widest_ = std::max(widest_, e.solid.hi.x() - e.solid.lo.x());
    entries_.push_back(e);
  }
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.solid.lo.x() < b.solid.lo.x(); });
}

void MovingSolids::Near(const btVector3& lo, const btVector3& hi, int mask, const btCollisionObject* skip,
                        std::vector<BoundedSolid>& out) const {
  // With widest_ 5 and a box from x = 10 to 14, the search begins at bodies starting at 5: one
  // starting at 4 ends by 9. It stops past 14, as the list is sorted by low end.
  auto first = std::lower_bound(entries_.begin(), entries_.end(), lo.x() - widest_,
                                [](const Entry& e, btScalar x) { return e.solid.lo.x() < x; });
  for (auto e = first; e != entries_.end() && e->solid.lo.x() <= hi.x(); ++e)
    if ((e->group & mask) && e->solid.object != skip && TestAabbAgainstAabb2(lo, hi, e->solid.lo, e->solid.hi))
      out.push_back(e->solid);
}

void SolidsNear::Gather(const btVector3& lo, const btVector3& hi, const MovingSolids& moving, uint64_t fixedChanges,
                        btScalar margin) {
  lo_ = lo;
  hi_ = hi;
  // With a margin of 4, a box from x = 0 to 5 keeps solids for -4 to 9; moved to 3 to 8 it reuses
  // them, at 5 to 10 it gathers again. A changed count also forces this, as a listed solid may
  // have left.
  if (!fixedKept_ || fixedChanges != fixedChanges_ || !Inside(lo, fixedLo_, fixedHi_) ||
      !Inside(hi, fixedLo_, fixedHi_)) {
    const btVector3 grown(margin, margin, margin);
    fixedLo_ = lo - grown;
    fixedHi_ = hi + grown;
    fixedChanges_ = fixedChanges;
    fixed_.clear();
    Gatherer gather(fixed_, mask_ & ~kMoving, skip_);
    world_.getBroadphase()->aabbTest(fixedLo_, fixedHi_, gather);
    fixedKept_ = true;
  }
  moving_.clear();
  moving.Near(lo, hi, mask_ & kMoving, skip_, moving_);
  gathered_ = true;
}

bool SolidsNear::Cast(const btVector3& from, const btVector3& to, SolidHit& hit) const {
  // With both ends in the box the whole segment is, so the lists hold every solid it could meet.
  if (!gathered_ || !Inside(from, lo_, hi_) || !Inside(to, lo_, hi_))
    return CastSolidRay(world_, from, to, mask_, skip_, hit);
  hit = SolidHit{};
  RayTester ray{from, to, hit};
  // The segment's own bounds pass over listed solids it cannot reach, such as fixed ones out in
  // the margin.
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  for (const std::vector<BoundedSolid>* solids : {&fixed_, &moving_})
    for (const BoundedSolid& s : *solids)
      if (TestAabbAgainstAabb2(lo, hi, s.lo, s.hi)) ray.Test(s.object);
  return hit.object != nullptr;
}

}  // namespace patrol::physics
