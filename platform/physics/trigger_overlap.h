#pragma once
// Box against box where one side is a trigger: only whether they overlap matters, so an exact separating-axis
// test stands in for the full contact generation, and one contact point marks the overlap for the contact
// tracking. Solid pairs keep Bullet's own box-box algorithm.
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace patrol::physics {

// Installs the box pair creation on a dispatcher and returns it: the caller keeps it as long as the dispatcher,
// and `config` (whose solid algorithm it passes solid pairs to) as long as both.
std::unique_ptr<btCollisionAlgorithmCreateFunc> UseTriggerOverlaps(btCollisionDispatcher& dispatcher,
                                                                   btCollisionConfiguration& config);

// Whether two boxes (half extents, world poses) overlap.
bool BoxesOverlap(const btVector3& halfA, const btTransform& a, const btVector3& halfB, const btTransform& b);

}  // namespace patrol::physics
