// The level controller at the end of a mission and on the way out of the scene: rewards, skipping intros,
// next, home, restart, pause and resume.
#include <algorithm>
#include <climits>

#include "ads/ad_requests.h"
#include "foundation/loading_beat.h"
#include "foundation/run_state.h"
#include "foundation/saved_keys.h"
#include "level/game_manager.h"
#include "level/mission_table.h"
#include "platform/colliders.h"
#include "platform/engine.h"
#include "platform/lists.h"
#include "platform/log.h"
#include "platform/timeline.h"
#include "platform/vehicle_kit.h"

namespace patrol {

// --- Rewards ---

namespace {
// The reward readout: a space, then the coins.
std::string RewardText(long long coins) {
  std::string text(1, ' ');
  text.append(std::to_string(coins));
  return text;
}
}  // namespace

void GameManager::GiveMissionReward(int missionIndex) {
  long long reward = static_cast<long long>(missionIndex) * 500 + 500;
  if (reward < 0) {  // a reward below zero would take coins away, and nothing in the game spends
    Log::Warning("GiveMissionReward skipped: mission " + std::to_string(missionIndex) + " has no reward");
    return;
  }
  lastReward = static_cast<int>(std::clamp<long long>(reward, INT_MIN, INT_MAX));
  if (screen.rewardText) screen.rewardText->text = RewardText(lastReward);
  AddToTotal(keys::Score, lastReward);
  if (screen.doubleRewardButton) screen.doubleRewardButton->gameObject().SetActive(true);
}

void GameManager::DoubleReward() {
  if (!Engine::Get().device().internetReachable) StartSequence("ADPanel", ADPanel());
  Ref<GameManager> self = this;
  ads::ShowRewarded([self] {
    if (self) self->DoubleRewardOnAd();
  });
}

Sequence GameManager::ADPanel() {
  SetActive(screen.noInternetPanel, true);
  co_await Wait(3);
  SetActive(screen.noInternetPanel, false);
}

void GameManager::DoubleRewardOnAd() {
  if (lastReward <= 0) return;
  if (screen.rewardText) screen.rewardText->text = RewardText(2LL * lastReward);
  AddToTotal(keys::Score, lastReward);
  if (screen.doubleRewardButton) screen.doubleRewardButton->gameObject().SetActive(false);
  lastReward = 0;
}

// --- Skipping the intro ---

void GameManager::skip() {
  int parkingBay = 0;  // parkingpoint holds the bays of the parking missions in mission order
  for (int i = 0; i < MissionCount(); ++i) {
    const MissionRow& mission = Missions()[i];
    bool parks = mission.goal == MissionGoal::ParkingBay;
    if (static_cast<size_t>(i) >= levels.size() || !ActiveInHierarchy(levels[i])) {
      parkingBay += parks;
      continue;
    }
    if (mission.introSound)
      if (GameObject* s = Entry(sound, IntroSoundSlot(i), "sound")) s->SetActive(false);
    if (GameObject* t = Entry(timelines, IntroSlot(i), "timelines")) t->SetActive(false);
    SetActive(VehicleCamera, true);
    if (GameObject* a = Entry(arrows, i, "arrows")) a->SetActive(true);
    if (parks)
      if (GameObject* p = Entry(parkingpoint, parkingBay++, "parkingpoint")) p->SetActive(true);
    if (GameObject* in = Entry(screen.instructions, i, "Instruction")) in->SetActive(true);
    if (GameObject* b = Entry(screen.skipButtons, SkipSlot(i), "Skip_Btn")) b->SetActive(false);
    if (GameObject* b = Entry(screen.skipButtons, SkipCountdownSlot(i), "Skip_Btn")) b->SetActive(false);
  }
  Engine::Get().SetAudioVolume(1);
}

void GameManager::EndPlayedOutIntro() {
  for (int i = 0; i < MissionCount(); ++i) {
    if (static_cast<size_t>(i) >= levels.size() || !ActiveInHierarchy(levels[i])) continue;
    GameObject* intro = ListEntryOrNull(timelines, IntroSlot(i));
    auto* timeline = intro && intro->activeInHierarchy() ? intro->GetComponent<Timeline>() : nullptr;
    if (!timeline || !timeline->isActiveAndEnabled() || timeline->time < timeline->duration) continue;
    skip();  // hides the intro, so this runs once per intro played
    return;
  }
}

void GameManager::SkipOnAd() {
  ads::ShowInterstitial();
  skip();
}

void GameManager::SkipAfterFiveSeconds() {
  StopAllSequences();
  StartSequence("AfterFiveSkip", AfterFiveSkip());
}

Sequence GameManager::AfterFiveSkip() {
  for (auto& image : screen.skipCountdowns) SetActive(image, true);
  int secondsLeft = 5;
  while (true) {
    for (auto& image : screen.skipCountdowns) {
      Text* label = image && image->child(0) ? image->child(0)->GetComponent<Text>() : nullptr;
      if (label) label->text = "Skip " + std::to_string(secondsLeft);
    }
    co_await Wait(1);
    if (--secondsLeft < 1) break;
  }
  skip();
  for (auto& image : screen.skipCountdowns) SetActive(image, false);
}

// --- Next, home and restart ---

void GameManager::Next() {
  SetActive(screen.loadingPanel, true);
  StartSequence("NXTTT", NextLevelRoutine());
}

Sequence GameManager::NextLevelRoutine() {
  bool toMenu = RunState::levelno == 4;
  if (!toMenu) ++RunState::levelno;
  co_await Wait(2);
  co_await Wait(3);
  Engine& e = Engine::Get();
  if (toMenu)
    e.LoadScene("Mainmenu");
  else
    e.LoadScene(e.activeSceneIndex());
}

void GameManager::Home() {
  StopSequence("PAUSEE");
  Engine::Get().SetTimeScale(1);
  Engine::Get().SetAudioVolume(1);
  SetActive(screen.loadingPanel, true);
  StartSequence("Homebtn", HomeRoutine());
  for (int i = 0; i < 2; ++i)
    if (VehicleController* c = entry.ControllerOf(i, true)) c->maxEngineSoundVolume = 0;
}

Sequence GameManager::HomeRoutine() {
  co_await LoadingBeat(BeatAd::Interstitial);
  Engine::Get().LoadScene("Mainmenu");
}

void GameManager::Restart() {
  Engine::Get().SetAudioVolume(0);
  Engine::Get().SetTimeScale(1);
  SetActive(screen.loadingPanel, true);
  StartSequence("intercall", RestartRoutine());
  SetActive(seatbelt_sound, false);
  if (Rigidbody* rb = ActiveVehicleBody()) rb->drag = 0.01f;
}

Sequence GameManager::RestartRoutine() {
  co_await LoadingBeat(BeatAd::Interstitial);
  Engine::Get().LoadScene("Gameplay");
}

// --- Pause and resume ---

void GameManager::SetFirstChildOfAiCars(bool shown) {
  for (auto& car : ai_car)
    if (car && car->child(0)) car->child(0)->SetActive(shown);
}

void GameManager::pause() {
  SetActive(screen.loadingPanel, true);
  Engine::Get().SetAudioVolume(0);
  StartSequence("PAUSEE", PauseRoutine());
}

Sequence GameManager::PauseRoutine() {
  if (ActiveInHierarchy(ThirdPerson_Controller)) {
    SetActive(screen.onFootCanvas, false);
  } else {
    SetActive(screen.drivingControls, false);
    if (Rigidbody* rb = ActiveVehicleBody()) rb->drag = 2;
    SetFirstChildOfAiCars(false);
  }
  co_await LoadingBeat(BeatAd::Interstitial);
  SetActive(screen.loadingPanel, false);
  SetActive(screen.pausePanel, true);
}

void GameManager::Resume() {
  ads::HideBanner(2);
  ads::ShowBanner(0);
  if (ActiveInHierarchy(ThirdPerson_Controller)) {
    SetActive(screen.onFootCanvas, true);
  } else {
    SetActive(screen.drivingControls, true);
    if (Rigidbody* rb = ActiveVehicleBody()) rb->drag = 0.01f;
    SetFirstChildOfAiCars(true);
    StopAllSequences();
  }
  Engine::Get().SetTimeScale(1);
  SetActive(screen.pausePanel, false);
  Engine::Get().SetAudioVolume(1);
}

}  // namespace patrol
