#pragma once
// Triggers riding on bodies (a traffic car's noticing volume, a prop's touch volume) stand outside Bullet's
// broadphase, where each would be taken out of the tree and put back every step, as it moves further than the
// tree's margin. Before each step they are tested here instead: against the bodies and each other, sorted along x
// or z, and against what stands still (static solids and triggers), gathered from the broadphase's tree only when a
// trigger leaves the room round it where they were last gathered, or when something that stands still changed.
// Each pair is tested by the algorithm the world's dispatcher would give it, into a manifold of this class's
// dispatcher, under the rules Bullet's broadphase and dispatcher apply (groups and masks, a pair of which neither
// side is awake keeps its contacts), so its contacts are the ones the world would have found.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/physics_object.h"

namespace patrol::physics {

class RidingTriggers {
 public:
  RidingTriggers(btCollisionConfiguration& config, btBroadphaseInterface& broadphase);
  ~RidingTriggers();
  RidingTriggers(const RidingTriggers&) = delete;
  RidingTriggers& operator=(const RidingTriggers&) = delete;

  void Add(btCollisionObject& trigger);
  void Remove(const btCollisionObject& trigger);
  // `object` leaves the world: its pairs with the triggers end.
  void Forget(const btCollisionObject& object);
  // Something that stands still was added, moved or reshaped: the triggers gather what stands near them again.
  void FixedChanged() { ++fixedVersion_; }
  // Tests every trigger where it stands now against `bodies` (this sweep's bodies) and what stands still.
  void Test(const std::vector<PhysicsObject*>& bodies, const btDispatcherInfo& info);

  // Where the pairs keep their contact manifolds.
  btCollisionDispatcher& dispatcher() { return *dispatcher_; }
  size_t triggerCount() const { return riders_.size(); }
  size_t pairCount() const;

 private:
  struct Pair {
    const btCollisionObject* other;
    btCollisionAlgorithm* algorithm;
    uint64_t step;  // when last found near
  };
  struct Near {
    const btCollisionObject* object;
    btVector3 lo, hi;
  };
  struct Rider {
    btCollisionObject* object = nullptr;
    std::vector<Pair> pairs;
    std::vector<Near> fixed;  // what stands still within the room
    btVector3 roomLo{0, 0, 0}, roomHi{0, 0, 0};
    uint64_t gathered = 0;  // the version of what stands still the room was gathered at; 0: never
    // Its bounds, kept from the first step it spent asleep for as long as it sleeps (it does not move then).
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
    bool boundedAsleep = false;
  };
  // A trigger or a body as it stands this step.
  struct Entry {
    btVector3 lo, hi;
    const btCollisionObject* object;
    int rider;  // its index among the riders, or -1 for a body
    int group, mask;
    bool awake = true;
  };

  void Place(const std::vector<PhysicsObject*>& bodies);
  void PlaceTriggers();
  void MeetMoving(const btDispatcherInfo& info);
  void MeetIfNear(const Entry& a, const Entry& b, const btDispatcherInfo& info);
  void Gather(Rider& r, const btVector3& lo, const btVector3& hi);
  void Meet(Rider& r, const btCollisionObject& other, const btDispatcherInfo& info);
  void EndPair(Pair& p);

  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> triggerPairs_;
  btBroadphaseInterface& broadphase_;
  std::vector<Rider> riders_;
  // This step's triggers, and its bodies (all of them while a trigger is awake, and those awake), each sorted along
  // the axis (the triggers once one is awake), with the widest of them along it.
  std::vector<Entry> triggers_, bodies_, awakeBodies_;
  bool anyAwake_ = false;
  int axis_ = 0;  // x or z
  btScalar widestTrigger_ = 0, widestBody_ = 0;
  uint64_t fixedVersion_ = 1;
  uint64_t step_ = 0;
};

}  // namespace patrol::physics
