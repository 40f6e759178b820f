#pragma once
// The level as the mission cycle sees it while it starts and ends a mission: the level implements it, the missions
// folder above drives it, and the scene builder hands one to the other.
#include "platform/behaviour.h"

namespace patrol {

class GameObject;

class MissionStage {
 public:
  // Every frame: the exit control replaces the phone button while a mission runs, and goes when none does.
  virtual void ShowMissionControls(bool missionRunning) = 0;
  // Whether the player drives in free roam: the driving controls are up and the character is not on foot.
  virtual bool DrivingInFreeRoam() const = 0;
  virtual void ShowDrivingControls(bool shown) = 0;
  // The notice shown while the interstitial of a declined offer loads.
  virtual void ShowAdNotice(bool shown) = 0;
  virtual void ShowLoading(bool shown) = 0;
  virtual void ShowPhoneButton(bool shown) = 0;
  // A mission chosen on the phone: the phone closes and opens at its first page next time.
  virtual void ClosePhone() = 0;
  // The player's vehicle in use, or null.
  virtual GameObject* ActiveVehicle() const = 0;

  // --- A mission's start ---
  // Before the loading beat: the phone button, the menu music and the mission check points go.
  virtual void LeaveFreeRoam() = 0;
  // In the loading beat, before a mission's root is shown: its chase music follows the saved music choice.
  virtual void PrepareMissionRoot(GameObject& root) = 0;
  // After the loading beat: the vehicle camera gives way to the mission, dressed and with its intro playing.
  virtual void EnterMission(int missionIndex) = 0;

  // --- A mission's end ---
  // The chase music stops; after a completion the completion panel goes too, and on an exit a cut-scene that plays.
  virtual void EndMission(bool completed) = 0;
  // The day's sky, fog, light and scenery come back.
  virtual void RestoreDaylight() = 0;
  // After the loading beat: the menu music, the driving controls and the mission check points come back.
  virtual void BackToFreeRoam() = 0;

 protected:
  ~MissionStage() = default;
};

// A stage held by weak reference to the behaviour that owns it: it reads as none once that behaviour is gone.
class MissionStageLink {
 public:
  void Bind(Behaviour& owner, MissionStage& stage) {
    owner_ = &owner;
    stage_ = &stage;
  }
  MissionStage* get() const { return owner_ ? stage_ : nullptr; }

 private:
  Ref<Behaviour> owner_;
  MissionStage* stage_ = nullptr;
};

}  // namespace patrol
