#pragma once
// A ray against the solid shapes of the world: boxes are met by an exact slab test, other shapes by Bullet's own
// ray test. Only objects whose collision group is in the mask are looked at (never triggers when the mask
// leaves them out), and one object may be skipped (a car's own chassis).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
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

// A solid and its bounds in the world.
struct BoundedSolid {
  const btCollisionObject* object;
  btVector3 lo, hi;
};

// The moving solids of a world (dynamic and kinematic bodies), their bounds worked out from where they stand and
// sorted along x, so that many cars each find the few near them in one step.
class MovingSolids {
 public:
  void Refresh(btCollisionWorld& world);
  // Appends the solids shown by `mask`, all but `skip`, whose bounds meet the box from `lo` to `hi`.
  void Near(const btVector3& lo, const btVector3& hi, int mask, const btCollisionObject* skip,
            std::vector<BoundedSolid>& out) const;

 private:
  struct Entry {
    BoundedSolid solid;
    int group;
  };
  std::vector<Entry> entries_;  // by the low end of their bounds along x
  btScalar widest_ = 0;         // along x
};

// Several short rays inside one box (a car's four wheels): the solids whose bounds meet the box are gathered once
// and each ray is tested against those its own bounds meet, with the answer CastSolidRay gives. A ray reaching
// out of the box, or cast before any gathering, goes through the whole world.
class SolidsNear {
 public:
  SolidsNear(btCollisionWorld& world, int mask, const btCollisionObject* skip)
      : world_(world), mask_(mask), skip_(skip) {}
  // Gathers the solids the box meets: the fixed ones within `margin` of it, kept from an earlier gathering
  // while the box stays inside that one and the world's count of changes to its fixed solids is `fixedChanges`,
  // and the moving solids the box meets now.
  void Gather(const btVector3& lo, const btVector3& hi, const MovingSolids& moving, uint64_t fixedChanges,
              btScalar margin);
  bool Cast(const btVector3& from, const btVector3& to, SolidHit& hit) const;

 private:
  btCollisionWorld& world_;
  int mask_;
  const btCollisionObject* skip_;
  btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};
  bool gathered_ = false;
  std::vector<BoundedSolid> fixed_, moving_;
  // The box the fixed solids were gathered in, and the world's count of changes to them then.
  btVector3 fixedLo_{0, 0, 0}, fixedHi_{0, 0, 0};
  uint64_t fixedChanges_ = 0;
  bool fixedKept_ = false;
};

}  // namespace patrol::physics
