#pragma once
// The mission cycle as the level sees it: the level's triggers and controls call it, the missions folder above
// implements it. The cycle of the running scene registers itself when it wakes; a destroyed one reads as none.
#include "platform/ref.h"

namespace patrol {

class MissionCycle {
 public:
  // The registered cycle, or null.
  static MissionCycle* Current();
  // `owner` is the scene object's component that implements the cycle; it is held by weak reference.
  static void Register(Object& owner, MissionCycle& cycle);

  // The player's vehicle entered the check-point zone of a mission.
  virtual void ShowMissionFromTrigger(int missionIndex) = 0;
  // The player's vehicle left it: the offer closes and no countdown waits on it.
  virtual void LeaveMissionZone(int missionIndex) = 0;
  virtual bool IsMissionRunning() const = 0;

 protected:
  ~MissionCycle() = default;
};

}  // namespace patrol
