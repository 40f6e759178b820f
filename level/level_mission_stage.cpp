/*
 * Carries out the mission cycle's steps by switching objects of the level controller on and off. A
 * mission starts with LeaveFreeRoam, PrepareMissionRoot and EnterMission, and ends with
 * EndMission, RestoreDaylight and BackToFreeRoam. The class holds just a reference to the level
 * controller, which must outlive it.
 */
#include "level/level_mission_stage.h"

#include "level/game_manager.h"
#include "platform/lists.h"

namespace patrol {

void LevelMissionStage::ShowMissionControls(bool missionRunning) {
  // Hides the button but does not bring it back when no mission runs; that is left to
  // ShowPhoneButton, so this per-frame call cannot override other reasons for hiding it.
  if (missionRunning) SetActive(level_.screen.phoneButton, false);
  SetActive(level_.screen.exitMissionButton, missionRunning);
}

bool LevelMissionStage::DrivingInFreeRoam() const {
  return ActiveSelf(level_.screen.drivingControls) && !ActiveSelf(level_.ThirdPerson_Controller);
}

void LevelMissionStage::ShowDrivingControls(bool shown) { SetActive(level_.screen.drivingControls, shown); }
void LevelMissionStage::ShowAdNotice(bool shown) { SetActive(level_.screen.adPanel, shown); }
void LevelMissionStage::ShowLoading(bool shown) { SetActive(level_.screen.loadingPanel, shown); }
void LevelMissionStage::ShowPhoneButton(bool shown) { SetActive(level_.screen.phoneButton, shown); }

void LevelMissionStage::ClosePhone() {
  SetActive(level_.screen.phone, false);
  // The pages are reset while the phone is hidden, so the change is not seen.
  SetActive(level_.screen.phoneFirstPage, true);
  SetActive(level_.screen.phoneMissionPage, false);
  SetActive(level_.screen.phoneCarPage, false);
}

GameObject* LevelMissionStage::ActiveVehicle() const {
  return ListEntryOrNull(level_.players, GameManager::activePlayerIndex);
}

void LevelMissionStage::LeaveFreeRoam() {
  SetActive(level_.screen.phoneButton, false);
  SetActive(level_.uimusic, false);
  SetAllActive(level_.Missions_CheckPoint, false);
}

void LevelMissionStage::PrepareMissionRoot(GameObject& root) { GameManager::FollowMusicChoice(&root); }

void LevelMissionStage::EnterMission(int missionIndex) {
  // The camera stays off during the intro; ending the intro switches it on again.
  SetActive(level_.VehicleCamera, false);
  level_.SetupMission(missionIndex);
}

void LevelMissionStage::EndMission(bool completed) {
  SetActive(level_.gameplaymusic, false);
  // After a completion the finish sequence has already put the outro away and restored the camera,
  // so only the panel is left. An exit can come in the middle of a cut-scene.
  if (completed)
    SetActive(level_.screen.completePanel, false);
  else
    level_.EndCutscenes();
}

void LevelMissionStage::RestoreDaylight() { level_.RestoreDaylight(); }

// Undoes LeaveFreeRoam except for the phone button, which the caller shows separately.
void LevelMissionStage::BackToFreeRoam() {
  SetActive(level_.uimusic, true);
  SetActive(level_.screen.drivingControls, true);
  SetAllActive(level_.Missions_CheckPoint, true);
}

}  // namespace patrol
