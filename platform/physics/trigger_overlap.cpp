#include "platform/physics/trigger_overlap.h"

#include <cmath>

namespace patrol::physics {
namespace {

bool IsTrigger(const btCollisionObjectWrapper* w) {
  return (w->getCollisionObject()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

btVector3 HalfOf(const btCollisionObjectWrapper* w) {
  return static_cast<const btBoxShape*>(w->getCollisionShape())->getHalfExtentsWithMargin();
}

class BoxOverlap : public btActivatingCollisionAlgorithm {
 public:
  BoxOverlap(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
             const btCollisionObjectWrapper* b)
      : btActivatingCollisionAlgorithm(ci, a, b) {}
  ~BoxOverlap() override {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                        btManifoldResult* result) override {
    if (!manifold_) manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
    const btTransform& ta = a->getWorldTransform();
    const btTransform& tb = b->getWorldTransform();
    if (!BoxesOverlap(HalfOf(a), ta, HalfOf(b), tb)) {
      manifold_->clearManifold();
      return;
    }
    // One point between the centres, a little inside: the pair counts as touching while they overlap, and the
    // point made when they began to stands for as long (nothing reads where it is).
    if (manifold_->getNumContacts() > 0) return;
    result->setPersistentManifold(manifold_);
    btVector3 between = tb.getOrigin() - ta.getOrigin();
    btVector3 normal = between.fuzzyZero() ? btVector3(0, 1, 0) : between.normalized();
    result->addContactPoint(normal, (ta.getOrigin() + tb.getOrigin()) * btScalar(0.5), btScalar(-0.01));
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }

  void getAllContactManifolds(btManifoldArray& out) override {
    if (manifold_) out.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_ = nullptr;
};

// Any other pair with a trigger: the configuration's own algorithm, with its contacts made afresh every step, so
// that the pair touches exactly while its shapes meet. Left to itself, the algorithm would keep a point found deep
// inside for as long as the broadphase keeps the pair, and the trigger would be left at a moment of the
// broadphase's choosing.
class FreshContacts : public btCollisionAlgorithm {
 public:
  FreshContacts(const btCollisionAlgorithmConstructionInfo& ci, btCollisionAlgorithm* inner)
      : btCollisionAlgorithm(ci), inner_(inner) {}
  ~FreshContacts() override {
    inner_->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(inner_);
  }

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    btManifoldArray manifolds;
    inner_->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    inner_->processCollision(a, b, info, result);
  }

  btScalar calculateTimeOfImpact(btCollisionObject* a, btCollisionObject* b, const btDispatcherInfo& info,
                                 btManifoldResult* result) override {
    return inner_->calculateTimeOfImpact(a, b, info, result);
  }

  void getAllContactManifolds(btManifoldArray& out) override { inner_->getAllContactManifolds(out); }

 private:
  btCollisionAlgorithm* inner_;
};

// Pairs with a trigger get the overlap test (two boxes) or fresh contacts; every other pair the configuration's
// own algorithm.
struct TriggerPairs : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithmCreateFunc* solid;
  bool boxes;
  TriggerPairs(btCollisionAlgorithmCreateFunc* s, bool b) : solid(s), boxes(b) {}

  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b) override {
    if (!IsTrigger(a) && !IsTrigger(b)) return solid->CreateCollisionAlgorithm(ci, a, b);
    if (boxes) return new (ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxOverlap))) BoxOverlap(ci, a, b);
    btCollisionAlgorithm* inner = solid->CreateCollisionAlgorithm(ci, a, b);
    return new (ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(FreshContacts))) FreshContacts(ci, inner);
  }
};

}  // namespace

std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> UseTriggerOverlaps(btCollisionDispatcher& dispatcher,
                                                                                btCollisionConfiguration& config) {
  constexpr int kShapes[] = {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                             COMPOUND_SHAPE_PROXYTYPE};
  std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> made;
  for (int a : kShapes)
    for (int b : kShapes) {
      const bool boxes = a == BOX_SHAPE_PROXYTYPE && b == BOX_SHAPE_PROXYTYPE;
      made.push_back(std::make_unique<TriggerPairs>(config.getCollisionAlgorithmCreateFunc(a, b), boxes));
      dispatcher.registerCollisionCreateFunc(a, b, made.back().get());
    }
  return made;
}

namespace {

// Whether the ball of `radius` round `centre` reaches into the box: then a box holding that ball overlaps it.
bool BallReaches(const btVector3& centre, btScalar radius, const btVector3& half, const btTransform& box) {
  const btVector3 local = box.invXform(centre);
  btScalar outside = 0;
  for (int i = 0; i < 3; ++i) {
    const btScalar beyond = std::fabs(local[i]) - half[i];
    if (beyond > 0) outside += beyond * beyond;
  }
  return outside < radius * radius;
}

}  // namespace

bool BoxesOverlap(const btVector3& halfA, const btTransform& a, const btVector3& halfB, const btTransform& b) {
  // Most overlapping pairs (a car's volume on the ground, neighbours' volumes) overlap deeply: the ball inside one
  // box reaching into the other settles it at once (a little short of its full size, for rounding).
  constexpr btScalar kInner = 0.99f;
  if (BallReaches(a.getOrigin(), halfA[halfA.minAxis()] * kInner, halfB, b) ||
      BallReaches(b.getOrigin(), halfB[halfB.minAxis()] * kInner, halfA, a))
    return true;
  // Separating axes: the three face normals of each box and the nine cross products of their edges.
  const btMatrix3x3& ra = a.getBasis();
  const btMatrix3x3& rb = b.getBasis();
  const btVector3 d = b.getOrigin() - a.getOrigin();
  btVector3 axes[15];
  int n = 0;
  for (int i = 0; i < 3; ++i) axes[n++] = ra.getColumn(i);
  for (int i = 0; i < 3; ++i) axes[n++] = rb.getColumn(i);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      btVector3 c = ra.getColumn(i).cross(rb.getColumn(j));
      if (c.length2() > btScalar(1e-10)) axes[n++] = c;
    }
  for (int k = 0; k < n; ++k) {
    const btVector3& axis = axes[k];
    btScalar reachA = 0, reachB = 0;
    for (int i = 0; i < 3; ++i) {
      reachA += halfA[i] * std::fabs(axis.dot(ra.getColumn(i)));
      reachB += halfB[i] * std::fabs(axis.dot(rb.getColumn(i)));
    }
    if (std::fabs(axis.dot(d)) > reachA + reachB) return false;
  }
  return true;
}

}  // namespace patrol::physics
