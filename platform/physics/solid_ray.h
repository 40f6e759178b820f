#pragma once
// A ray against the solid shapes of the world: boxes are met by an exact slab test, other shapes by Bullet's own
// ray test. Only objects whose collision group is in the mask are looked at (never triggers when the mask
// leaves them out), and one object may be skipped (a car's own chassis).
#include <btBulletDynamicsCommon.h>

namespace patrol::physics {

struct SolidHit {
  const btCollisionObject* object = nullptr;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};
  btScalar fraction = 1;  // of the way from the start to the end
};

// The nearest solid the segment from `from` to `to` meets; false when it meets none.
bool CastSolidRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, int mask,
                  const btCollisionObject* skip, SolidHit& hit);

}  // namespace patrol::physics
