#pragma once
// The gameplay level as a mission stage: the steps of a mission's start and end on the level controller's screen,
// scenery and vehicles.
#include "level/mission_stage.h"

namespace patrol {

class GameManager;

class LevelMissionStage final : public MissionStage {
 public:
  explicit LevelMissionStage(GameManager& level) : level_(level) {}

  void ShowMissionControls(bool missionRunning) override;
  bool DrivingInFreeRoam() const override;
  void ShowDrivingControls(bool shown) override;
  void ShowAdNotice(bool shown) override;
  void ShowLoading(bool shown) override;
  void ShowPhoneButton(bool shown) override;
  void ClosePhone() override;
  GameObject* ActiveVehicle() const override;
  void LeaveFreeRoam() override;
  void PrepareMissionRoot(GameObject& root) override;
  void EnterMission(int missionIndex) override;
  void EndMission(bool completed) override;
  void RestoreDaylight() override;
  void BackToFreeRoam() override;

 private:
  GameManager& level_;
};

}  // namespace patrol
