#pragma once
// Pairs where one side is a trigger: only whether they overlap matters. Box against box, an exact separating-axis
// test stands in for the full contact generation, and one contact point marks the overlap for the contact
// tracking; other shapes keep Bullet's algorithm with their contacts made afresh each step. Solid pairs keep
// Bullet's own algorithms.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace patrol::physics {

// Installs the trigger pair creation on a dispatcher and returns it: the caller keeps it as long as the
// dispatcher, and `config` (whose algorithms it passes pairs on to) as long as both.
std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> UseTriggerOverlaps(btCollisionDispatcher& dispatcher,
                                                                                btCollisionConfiguration& config);

// Whether two boxes (half extents, world poses) overlap.
bool BoxesOverlap(const btVector3& halfA, const btTransform& a, const btVector3& halfB, const btTransform& b);

}  // namespace patrol::physics
