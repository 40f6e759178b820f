// The level controller's mission set-up (sky, fog, scenery, intro, start point) and the in-game phone.
#include "level/game_manager.h"
#include "platform/engine.h"
#include "platform/lists.h"
#include "platform/log.h"

namespace patrol {
namespace {

constexpr Color kDayFog{0.7137255f, 0.8117647f, 0.90588236f, 1};
constexpr Color kNightFog{0.1764706f, 0.23137255f, 0.34901962f, 1};

struct MissionDress {
  int sky;         // entry of myskybox
  bool night;      // night fog and scenery
  int startPoint;  // entry of positionstart
};
// Missions 0..4; start point 2 belongs to none of them.
constexpr MissionDress kDress[5] = {{0, false, 0}, {1, true, 1}, {0, false, 3}, {1, true, 4}, {0, false, 5}};

}  // namespace

void GameManager::SetupMission1() { DressForMission(0); }
void GameManager::SetupMission2() { DressForMission(1); }
void GameManager::SetupMission3() { DressForMission(2); }
void GameManager::SetupMission4() { DressForMission(3); }
void GameManager::SetupMission5() { DressForMission(4); }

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

void GameManager::DressForMission(int k) {
  const MissionDress& d = kDress[k];
  if (k == 0) SetActive(ListEntry(sound, 0, "sound"), true);
  if (static_cast<size_t>(d.sky) < myskybox.size())
    RenderSettings::skybox = myskybox[static_cast<size_t>(d.sky)];
  else
    Log::Warning("Skipped: myskybox has no entry " + std::to_string(d.sky));
  RenderSettings::fogColor = d.night ? kNightFog : kDayFog;
  SetActive(ListEntry(timelines, 2 * k, "timelines"), true);
  if (d.night) {
    SetActive(directionallight, false);
    SetActive(NightEnv, true);
    SetActive(DayEnv, false);
    SetActive(crowflock, false);
  }
  GameObject* vehicle = ListEntryOrNull(Playerr, activePlayerIndex);
  GameObject* start = ListEntry(positionstart, d.startPoint, "positionstart");
  if (vehicle && start)
    vehicle->transform.SetPositionAndRotation(start->transform.position(), start->transform.rotation());
  if (k == 0) StartSequence("Level1", Level1());
}

// --- The phone ---

void GameManager::OnMobileButtonClick() {
  SetActive(Mobile_Pannel, true);
  SetActive(Spwn_btn, false);
}

void GameManager::MobileBtnBackAD() { StartSequence("AdLoad", AdLoad()); }

Sequence GameManager::AdLoad() {
  co_await Wait(0.1);
  SetActive(Mobile_Pannel, false);
  SetActive(Spwn_btn, true);
}

}  // namespace patrol
