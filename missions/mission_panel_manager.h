#pragma once
// The mission cycle of the gameplay scene: offers the five missions (after driving a while, at a check-point zone,
// or from the phone), starts the accepted one and brings the player back to free roam afterwards.
#include "level/mission_cycle.h"
#include "level/mission_stage.h"
#include "platform/lists.h"
#include "platform/reflect.h"

namespace patrol {

class MissionPanelManager : public Behaviour, public MissionCycle {
  PATROL_CLASS(MissionPanelManager)
 public:
  static Ref<MissionPanelManager> Instance;
  ObjectList missionPanels;  // offer panel of mission i at index i
  ObjectList missions;       // content root of mission i at index i
  ObjectList blockers;       // while one is active no automatic offer is counted down or shown
  float countdownTimer = 0;  // shared by the offer countdown and the cool-down
  int currentMissionIndex = -1;
  bool isWaiting = false;
  bool missionRunning = false;
  // The level it starts and ends missions on, wired by the scene builder.
  MissionStageLink stage;

  void Awake() override;
  void Update() override;

  // --- Offers and starts ---
  void ShowMissionFromTrigger(int missionIndex) override;
  void LeaveMissionZone(int missionIndex) override;
  bool IsMissionRunning() const override { return missionRunning; }
  void OnAcceptMission();
  void OnDeclineMission();
  void StartMission(int missionIndex);
  // --- Back to free roam ---
  void OnMissionComplete();
  void ExitMission();

  bool IsAnyBlockerActive() const;

 private:
  Sequence ShowRandomMissionAfterDelay(float delay);
  Sequence WaitBeforeNextMission(float delay);
  Sequence DeclineAdRoutine();
  Sequence AcceptRoutine();
  Sequence OnNext();
  Sequence ExitMissionRoutine();

  void RestoreDaylight();
  void HideMissions();
  void ReleaseVehicle();
  void FinishCycle();
  bool KnownMission(int missionIndex, const ObjectList& list, const char* listName, const char* caller) const;
};

}  // namespace patrol
