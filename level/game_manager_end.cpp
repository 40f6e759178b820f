// The level controller on the way out of the scene: next, home, restart, pause and resume; and the operations of
// its reward and intro skip.
#include "ads/ad_requests.h"
#include "foundation/loading_beat.h"
#include "foundation/run_state.h"
#include "level/game_manager.h"
#include "platform/colliders.h"
#include "platform/engine.h"
#include "platform/vehicle_kit.h"

namespace patrol {

// --- Rewards and skipping the intro ---

void GameManager::GiveMissionReward(int missionIndex) { reward.Give(missionIndex); }
void GameManager::DoubleReward() { reward.Double(); }
void GameManager::DoubleRewardOnAd() { reward.DoubleOnAd(); }
void GameManager::skip() { introSkip.Skip(); }
void GameManager::SkipOnAd() { introSkip.SkipOnAd(); }
void GameManager::SkipAfterFiveSeconds() { introSkip.SkipAfterFiveSeconds(); }
void GameManager::EndPlayedOutIntro() { introSkip.EndPlayedOut(); }

// --- Next, home and restart ---

void GameManager::Next() {
  SetActive(screen.loadingPanel, true);
  StartSequence("NXTTT", NextLevelRoutine());
}

Sequence GameManager::NextLevelRoutine() {
  // Decided once, before levelno changes. At 3, levelno becomes 4 and the scene reloads for it;
  // testing levelno again after the waits would find 4 and go to the menu instead. At 4 it stays 4
  // and the menu loads.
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
  // A pause still in its loading beat would otherwise finish later, taking down the loading panel
  // and putting up the pause panel over the way home.
  StopSequence("PAUSEE");
  Engine::Get().SetTimeScale(1);
  Engine::Get().SetAudioVolume(1);
  SetActive(screen.loadingPanel, true);
  StartSequence("Homebtn", HomeRoutine());
  // The overall volume has just gone back to 1, so the engines of vehicles 0 and 1 are silenced
  // one by one. A vehicle without a controller is skipped.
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
  // Undoes the drag of 2 that PauseRoutine sets, as Resume does.
  if (Rigidbody* rb = ActiveVehicleBody()) rb->drag = 0.01f;
}

Sequence GameManager::RestartRoutine() {
  co_await LoadingBeat(BeatAd::Interstitial);
  Engine::Get().LoadScene("Gameplay");
}

// --- Pause and resume ---

void GameManager::SetFirstChildOfAiCars(bool shown) {
  // Only the first child is switched, so the car object itself stays active. Empty entries and
  // cars without children are passed over.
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
    // Read before the controls are hidden below. The "or" keeps what an earlier pause recorded: on
    // a second pause without a resume the controls are already hidden, and a plain assignment
    // would forget to bring them back.
    pauseHidControls = pauseHidControls || ActiveInHierarchy(screen.drivingControls);
    pauseHidStartEngine = pauseHidStartEngine || ActiveInHierarchy(screen.startEngineButton);
    SetActive(screen.drivingControls, false);
    SetActive(screen.startEngineButton, false);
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
    // Shows only what the pause recorded, then clears both flags so that the next pause starts
    // afresh.
    if (pauseHidControls) SetActive(screen.drivingControls, true);
    if (pauseHidStartEngine) SetActive(screen.startEngineButton, true);
    pauseHidControls = pauseHidStartEngine = false;
    if (Rigidbody* rb = ActiveVehicleBody()) rb->drag = 0.01f;
    SetFirstChildOfAiCars(true);
    // Only the driving branch does this. On foot, the opening sequence may still have its hint to
    // hide, and it must be left to run on.
    StopAllSequences();
  }
  Engine::Get().SetTimeScale(1);
  SetActive(screen.pausePanel, false);
  Engine::Get().SetAudioVolume(1);
}

}  // namespace patrol
