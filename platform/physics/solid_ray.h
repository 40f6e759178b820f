#pragma once
// A ray against the solid shapes of the world: boxes are met by an exact slab test, other shapes by Bullet's own
// ray test. Only objects whose collision group is in the mask are looked at (never triggers when the mask
// leaves them out), and one object may be skipped (a car's own chassis).
#include <btBulletDynamicsCommon.h>

#include <vector>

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

// Several short rays inside one box (a car's four wheels): the solids whose bounds meet the box are gathered once
// and each ray is tested against them alone, with the answer CastSolidRay gives. A ray reaching out of the box,
// or cast before any gathering, goes through the whole world.
class SolidsNear {
 public:
  SolidsNear(btCollisionWorld& world, int mask, const btCollisionObject* skip)
      : world_(world), mask_(mask), skip_(skip) {}
  void Gather(const btVector3& lo, const btVector3& hi);
  bool Cast(const btVector3& from, const btVector3& to, SolidHit& hit) const;

 private:
  btCollisionWorld& world_;
  int mask_;
  const btCollisionObject* skip_;
  btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};
  bool gathered_ = false;
  std::vector<const btCollisionObject*> near_;
};

}  // namespace patrol::physics
