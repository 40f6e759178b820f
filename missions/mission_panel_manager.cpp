#include "missions/mission_panel_manager.h"

#include "ads/ad_requests.h"
#include "foundation/loading_beat.h"
#include "level/game_manager.h"
#include "platform/colliders.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render_settings.h"
#include "platform/vehicle_kit.h"

namespace patrol {

Ref<MissionPanelManager> MissionPanelManager::Instance;

namespace {
constexpr Color kDayFog{0.7137255f, 0.8117647f, 0.90588236f, 1};
constexpr float kOfferDelay = 20;
constexpr float kCoolDown = 15;
// The line written every frame a mission runs, as the exit control replaces the phone's; the game has always
// written it, and log readers count on it.
constexpr const char* kMissionFrameLine = "False the Button";

GameObject* ActiveVehicle(const GameManager& gm) { return ListEntryOrNull(gm.players, GameManager::activePlayerIndex); }
}  // namespace

const ClassInfo& MissionPanelManager::Class() {
  using M = MissionPanelManager;
  static const ClassInfo info = ClassBuilder<M>("MissionPanelManager")
                                    .staticField("Instance", &M::Instance)
                                    .field("missionPanels", &M::missionPanels)
                                    .field("missions", &M::missions)
                                    .field("blockers", &M::blockers)
                                    .field("countdownTimer", &M::countdownTimer)
                                    .field("currentMissionIndex", &M::currentMissionIndex)
                                    .field("isWaiting", &M::isWaiting)
                                    .field("missionRunning", &M::missionRunning)
                                    .op("ShowMissionFromTrigger", &M::ShowMissionFromTrigger)
                                    .op("OnAcceptMission", &M::OnAcceptMission)
                                    .op("OnDeclineMission", &M::OnDeclineMission)
                                    .op("StartMission", &M::StartMission)
                                    .op("OnMissionComplete", &M::OnMissionComplete)
                                    .op("ExitMission", &M::ExitMission)
                                    .build();
  return info;
}

void MissionPanelManager::Awake() {
  Instance = this;
  MissionCycle::Register(*this, *this);
}

void MissionPanelManager::LeaveMissionZone(int missionIndex) {
  if (GameObject* panel = ListEntry(missionPanels, missionIndex, "missionPanels")) panel->SetActive(false);
  isWaiting = false;
}

bool MissionPanelManager::IsAnyBlockerActive() const {
  for (const Ref<GameObject>& b : blockers)
    if (ActiveInHierarchy(b)) return true;
  return false;
}

// A mission index that a list has no entry for is refused with a warning, so no mission starts half-built.
bool MissionPanelManager::KnownMission(int missionIndex, const ObjectList& list, const char* listName,
                                       const char* caller) const {
  if (missionIndex >= 0 && static_cast<size_t>(missionIndex) < list.size()) return true;
  Log::Warning(std::string(caller) + " skipped: no mission " + std::to_string(missionIndex) + " in " + listName);
  return false;
}

void MissionPanelManager::Update() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  if (missionRunning) {
    SetActive(gm->screen.phoneButton, false);
    SetActive(gm->screen.exitMissionButton, true);
    Log::Info(kMissionFrameLine);
  } else {
    SetActive(gm->screen.exitMissionButton, false);
  }
  if (ActiveSelf(gm->screen.drivingControls) && !ActiveSelf(gm->ThirdPerson_Controller) && !isWaiting &&
      !missionRunning)
    StartSequence("ShowRandomMissionAfterDelay", ShowRandomMissionAfterDelay(kOfferDelay));
}

// --- Offers and starts ---

Sequence MissionPanelManager::ShowRandomMissionAfterDelay(float delay) {
  isWaiting = true;
  countdownTimer = delay;
  for (;;) {
    if (missionRunning || IsAnyBlockerActive()) {
      isWaiting = false;
      co_return;
    }
    if (countdownTimer <= 0) break;
    co_await Wait(1);
    countdownTimer -= 1;
  }
  int i = Engine::Get().random().Range(0, static_cast<int>(missionPanels.size()));
  currentMissionIndex = i;
  if (GameObject* panel = ListEntry(missionPanels, i, "missionPanels")) panel->SetActive(true);
}

Sequence MissionPanelManager::WaitBeforeNextMission(float delay) {
  countdownTimer = delay;
  while (countdownTimer > 0) {
    co_await Wait(1);
    countdownTimer -= 1;
  }
  isWaiting = false;
}

void MissionPanelManager::ShowMissionFromTrigger(int missionIndex) {
  if (missionRunning) return;
  if (!KnownMission(missionIndex, missionPanels, "missionPanels", "ShowMissionFromTrigger")) return;
  StopAllSequences();
  isWaiting = false;
  countdownTimer = 0;
  SetAllActive(missionPanels, false);
  currentMissionIndex = missionIndex;
  SetActive(missionPanels[missionIndex], true);
  isWaiting = true;
}

void MissionPanelManager::OnAcceptMission() {
  if (currentMissionIndex == -1) return;
  if (GameManager* gm = GameManager::instance.get()) SetActive(gm->screen.drivingControls, false);
  if (GameObject* panel = ListEntry(missionPanels, currentMissionIndex, "missionPanels")) panel->SetActive(false);
  StartSequence("OnAcception", AcceptRoutine());
}

void MissionPanelManager::OnDeclineMission() {
  if (currentMissionIndex == -1) return;
  if (GameObject* panel = ListEntry(missionPanels, currentMissionIndex, "missionPanels")) panel->SetActive(false);
  currentMissionIndex = -1;
  StartSequence("Adload", DeclineAdRoutine());
  StartSequence("WaitBeforeNextMission", WaitBeforeNextMission(kCoolDown));
}

Sequence MissionPanelManager::DeclineAdRoutine() {
  GameManager* gm = GameManager::instance.get();
  if (gm) SetActive(gm->screen.adPanel, true);
  co_await Wait(2);
  gm = GameManager::instance.get();
  if (gm) SetActive(gm->screen.adPanel, false);
  ads::ShowInterstitial();
}

void MissionPanelManager::StartMission(int missionIndex) {
  if (!KnownMission(missionIndex, missions, "missions", "StartMission")) return;
  StopAllSequences();
  isWaiting = false;
  countdownTimer = 0;
  GameManager* gm = GameManager::instance.get();
  if (gm) SetActive(gm->screen.drivingControls, false);
  currentMissionIndex = missionIndex;
  if (gm) {
    SetActive(gm->screen.phone, false);
    SetActive(gm->screen.phoneFirstPage, true);
    SetActive(gm->screen.phoneMissionPage, false);
    SetActive(gm->screen.phoneCarPage, false);
  }
  StartSequence("OnAcception", AcceptRoutine());
}

Sequence MissionPanelManager::AcceptRoutine() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) co_return;
  SetActive(gm->screen.phoneButton, false);
  SetActive(gm->uimusic, false);
  SetAllActive(gm->Missions_CheckPoint, false);
  if (currentMissionIndex == -1) co_return;
  Ref<Rigidbody> body;
  if (GameObject* vehicle = ActiveVehicle(*gm)) body = vehicle->GetComponent<Rigidbody>();
  if (body) {
    body->interpolation = Interpolation::None;
    body->isKinematic = true;
  }
  SetActive(gm->screen.loadingPanel, true);
  co_await LoadingBeat(BeatAd::Interstitial, [this] {
    if (GameObject* root = ListEntry(missions, currentMissionIndex, "missions")) {
      GameManager::FollowMusicChoice(root);
      root->SetActive(true);
    }
  });

  if (!(gm = GameManager::instance.get())) co_return;
  SetActive(gm->screen.loadingPanel, false);
  ads::ShowBanner(0);
  ads::HideBanner(2);
  SetActive(gm->VehicleCamera, false);
  gm->SetupMission(currentMissionIndex);
  isWaiting = false;
  missionRunning = true;
  countdownTimer = 0;
  currentMissionIndex = -1;
  if (body) body->isKinematic = false;
  co_await Wait(1);

  if (body) body->interpolation = Interpolation::Interpolate;
}

// --- Back to free roam ---

void MissionPanelManager::OnMissionComplete() { StartSequence("OnNext", OnNext()); }
void MissionPanelManager::ExitMission() { StartSequence("ExitMissionRoutine", ExitMissionRoutine()); }

Sequence MissionPanelManager::OnNext() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) co_return;
  SetActive(gm->gameplaymusic, false);
  SetActive(gm->screen.completePanel, false);
  SetActive(gm->screen.loadingPanel, true);
  co_await LoadingBeat(BeatAd::None, [this] {
    RestoreDaylight();
    HideMissions();
  });

  if (!(gm = GameManager::instance.get())) co_return;
  ads::ShowBanner(0);
  ads::HideBanner(2);
  SetActive(gm->screen.loadingPanel, false);
  SetActive(gm->screen.drivingControls, true);
  SetActive(gm->uimusic, true);
  SetAllActive(gm->Missions_CheckPoint, true);
  ReleaseVehicle();
  FinishCycle();
}

Sequence MissionPanelManager::ExitMissionRoutine() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) co_return;
  SetActive(gm->gameplaymusic, false);
  SetActive(gm->screen.loadingPanel, true);
  co_await LoadingBeat(BeatAd::Interstitial, [this] {
    RestoreDaylight();
    HideMissions();
    ReleaseVehicle();
  });

  if (!(gm = GameManager::instance.get())) co_return;
  ads::HideBanner(2);
  SetActive(gm->screen.loadingPanel, false);
  SetActive(gm->uimusic, true);
  SetActive(gm->screen.drivingControls, true);
  SetAllActive(gm->Missions_CheckPoint, true);
  FinishCycle();
}

void MissionPanelManager::RestoreDaylight() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  SetActive(gm->directionallight, true);
  if (!gm->skyboxes.empty()) RenderSettings::skybox = gm->skyboxes[0];
  RenderSettings::fogColor = kDayFog;
  SetActive(gm->NightEnv, false);
  SetActive(gm->DayEnv, true);
}

void MissionPanelManager::HideMissions() {
  for (const Ref<GameObject>& m : missions)
    if (ActiveSelf(m)) m->SetActive(false);
}

void MissionPanelManager::ReleaseVehicle() {
  GameManager* gm = GameManager::instance.get();
  GameObject* vehicle = gm ? ActiveVehicle(*gm) : nullptr;
  if (!vehicle) return;
  if (auto* controller = vehicle->GetComponent<VehicleController>()) controller->engineRunning = true;
  if (auto* body = vehicle->GetComponent<Rigidbody>()) body->drag = 0.01f;
}

void MissionPanelManager::FinishCycle() {
  missionRunning = false;
  countdownTimer = 0;
  currentMissionIndex = -1;
  if (GameManager* gm = GameManager::instance.get()) SetActive(gm->screen.phoneButton, true);
  isWaiting = true;
  StartSequence("WaitBeforeNextMission", WaitBeforeNextMission(kCoolDown));
}

}  // namespace patrol
