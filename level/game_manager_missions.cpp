// The level controller's mission set-up (sky, fog, scenery, intro, start point) and the in-game phone.
#include "level/game_manager.h"
#include "level/mission_table.h"
#include "level/player.h"
#include "platform/engine.h"
#include "platform/lists.h"
#include "platform/log.h"

namespace patrol {
namespace {

// Set at mission start by the row's night flag. The day colour is also what RestoreDaylight
// returns to.
constexpr Color kDayFog{0.7137255f, 0.8117647f, 0.90588236f, 1};
constexpr Color kNightFog{0.1764706f, 0.23137255f, 0.34901962f, 1};

}  // namespace

void GameManager::SetupMission1() { DressForMission(0); }
void GameManager::SetupMission2() { DressForMission(1); }
void GameManager::SetupMission3() { DressForMission(2); }
void GameManager::SetupMission4() { DressForMission(3); }
void GameManager::SetupMission5() { DressForMission(4); }

// An index outside 0 to 4 does nothing, which keeps the unchecked row lookup in DressForMission
// inside the table. A sixth mission needs its own case here as well as its row.
void GameManager::SetupMission(int missionIndex) {
  switch (missionIndex) {
    case 0:
      SetupMission1();
      break;
    case 1:
      SetupMission2();
      break;
    case 2:
      SetupMission3();
      break;
    case 3:
      SetupMission4();
      break;
    case 4:
      SetupMission5();
      break;
    default:
      break;
  }
}

// Applies the mission's table row to the scene, then moves the active vehicle to the start point.
// The index k must be a valid row.
void GameManager::DressForMission(int k) {
  const MissionRow& d = Missions()[k];
  // The check has to come first: IntroSoundSlot counts the voices before k, so for a mission
  // without one it gives a slot that belongs to a later mission or lies past the end.
  if (d.introSound) SetActive(ListEntry(sound, IntroSoundSlot(k), "sound"), true);
  // The cast turns a negative entry into a huge number, so one comparison rejects both ends and
  // the current sky stays.
  if (static_cast<size_t>(d.sky) < skyboxes.size())
    RenderSettings::skybox = skyboxes[static_cast<size_t>(d.sky)];
  else
    Log::Warning("Skipped: myskybox has no entry " + std::to_string(d.sky));
  RenderSettings::fogColor = d.night ? kNightFog : kDayFog;
  SetActive(ListEntry(timelines, IntroSlot(k), "timelines"), true);
  ShowTagsOnScreenOf(k);
  // A day mission touches none of these, so it relies on the daylight scenery being in place
  // already.
  if (d.night) {
    SetActive(directionallight, false);
    SetActive(NightEnv, true);
    SetActive(DayEnv, false);
    SetActive(crowflock, false);
  }
  GameObject* vehicle = ListEntryOrNull(players, activePlayerIndex);
  GameObject* start = ListEntry(positionstart, d.startPoint, "positionstart");
  // Without both a vehicle and a start point, the vehicle stays where it is.
  if (vehicle && start)
    vehicle->transform.SetPositionAndRotation(start->transform.position(), start->transform.rotation());
  if (d.introSound) StartSequence("Level1", IntroVoiceRoutine(k));
}

void GameManager::RestoreDaylight() {
  SetActive(directionallight, true);
  // Entry 0 is taken as the day sky; with an empty list the current sky stays.
  if (!skyboxes.empty()) RenderSettings::skybox = skyboxes[0];
  RenderSettings::fogColor = kDayFog;
  SetActive(NightEnv, false);
  SetActive(DayEnv, true);
}

// Stops whatever intro or outro is showing, for a mission that is left early.
void GameManager::EndCutscenes() {
  bool ended = false;
  for (const Ref<GameObject>& t : timelines)
    if (ActiveSelf(t)) {
      t->SetActive(false);
      ended = true;
    }
  // With no cut-scene playing, the skip controls, the voices and the camera are left as they are.
  if (!ended) return;
  SetAllActive(screen.skipButtons, false);
  SetAllActive(screen.skipCountdowns, false);
  for (int k = 0; k < MissionCount(); ++k)
    if (Missions()[k].introSound) SetActive(ListEntryOrNull(sound, IntroSoundSlot(k)), false);
  // Entering a mission switches this camera off, so cutting its cut-scene short has to bring it
  // back.
  SetActive(VehicleCamera, true);
}

// Finds the caption by object name under the parent of the mission's level object and hands it to
// all the vehicles, where Player::RamTarget writes to it. If a link in that chain is missing, the
// vehicles keep the text they had.
void GameManager::ShowTagsOnScreenOf(int k) {
  GameObject* level = ListEntryOrNull(levels, k);
  GameObject* screen = level && level->parent() ? level->parent()->FindChild("MissionScreen") : nullptr;
  GameObject* tag = screen ? screen->FindChild("TagText") : nullptr;
  Text* text = tag ? tag->GetComponent<Text>() : nullptr;
  if (!text) return;
  for (const Ref<GameObject>& vehicle : players)
    if (auto* player = vehicle ? vehicle->GetComponent<Player>() : nullptr) player->TagText = text;
}

// --- The phone ---

void GameManager::OnMobileButtonClick() {
  SetActive(screen.phone, true);
  SetActive(screen.phoneButton, false);
}

void GameManager::MobileBtnBackAD() { StartSequence("AdLoad", PhoneBackRoutine()); }

// Requests no ad: it waits a tenth of a second, then swaps the phone for its button.
Sequence GameManager::PhoneBackRoutine() {
  co_await Wait(0.1);
  SetActive(screen.phone, false);
  SetActive(screen.phoneButton, true);
}

}  // namespace patrol
