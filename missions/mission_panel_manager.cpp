/*
 * Runs the cycle of free roam, offer, mission and return. Update starts a delayed random offer,
 * which ShowMissionFromTrigger and StartMission can bypass; AcceptRoutine enters the mission, and
 * OnNext or ExitMissionRoutine lead back through FinishCycle into a cool-down. Update begins a
 * countdown only while isWaiting and missionRunning are both false, so each path must leave these
 * flags right. currentMissionIndex holds the offered mission, or -1, and is cleared once that
 * mission is entered. The level is reached through stage, which is fetched again after a wait
 * because it may have gone meanwhile.
 */
#include "missions/mission_panel_manager.h"

#include "ads/ad_requests.h"
#include "foundation/loading_beat.h"
#include "platform/colliders.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/vehicle_kit.h"

namespace patrol {

Ref<MissionPanelManager> MissionPanelManager::Instance;

namespace {
// Undisturbed, the two delays add up: after a declined offer or a finished mission, 15 s of
// cool-down and 20 s of countdown pass before the next random offer, 35 s in all.
constexpr float kOfferDelay = 20;
constexpr float kCoolDown = 15;
// The line written every frame a mission runs, as the exit control replaces the phone's; the game has always
// written it, and log readers count on it.
constexpr const char* kMissionFrameLine = "False the Button";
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
  // Lets Update begin a new random countdown.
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
  MissionStage* level = stage.get();
  if (!level) return;
  // Repeated every frame while there is a stage, so the controls follow missionRunning whichever
  // routine changed it.
  level->ShowMissionControls(missionRunning);
  if (missionRunning) Log::Info(kMissionFrameLine);
  // Without isWaiting this would start another countdown on each frame; the sequence sets the flag
  // as its first step.
  if (level->DrivingInFreeRoam() && !isWaiting && !missionRunning)
    StartSequence("ShowRandomMissionAfterDelay", ShowRandomMissionAfterDelay(kOfferDelay));
}

// --- Offers and starts ---

Sequence MissionPanelManager::ShowRandomMissionAfterDelay(float delay) {
  isWaiting = true;
  countdownTimer = delay;
  for (;;) {
    // Tested before the first wait and again after each second, the last included, so a blocker
    // that appears at second 19 still stops the panel. Giving up clears isWaiting, and Update then
    // starts over with the full 20 s, not the remainder.
    if (missionRunning || IsAnyBlockerActive()) {
      isWaiting = false;
      co_return;
    }
    if (countdownTimer <= 0) break;
    co_await Wait(1);
    countdownTimer -= 1;
  }
  int i = Engine::Get().random().Range(0, static_cast<int>(missionPanels.size()));
  // isWaiting stays true while the panel is open, which keeps further countdowns away until the
  // offer is accepted, declined or left.
  currentMissionIndex = i;
  if (GameObject* panel = ListEntry(missionPanels, i, "missionPanels")) panel->SetActive(true);
}

Sequence MissionPanelManager::WaitBeforeNextMission(float delay) {
  countdownTimer = delay;
  // Counts in whole seconds, so a delay of 2.5 takes three waits. A delay of zero or less clears
  // isWaiting at once.
  while (countdownTimer > 0) {
    co_await Wait(1);
    countdownTimer -= 1;
  }
  isWaiting = false;
}

void MissionPanelManager::ShowMissionFromTrigger(int missionIndex) {
  if (missionRunning) return;
  if (!KnownMission(missionIndex, missionPanels, "missionPanels", "ShowMissionFromTrigger")) return;
  // A cool-down left running would clear isWaiting later and let Update start a random offer while
  // this panel is open.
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
  if (MissionStage* level = stage.get()) level->ShowDrivingControls(false);
  if (GameObject* panel = ListEntry(missionPanels, currentMissionIndex, "missionPanels")) panel->SetActive(false);
  StartSequence("OnAcception", AcceptRoutine());
}

void MissionPanelManager::OnDeclineMission() {
  if (currentMissionIndex == -1) return;
  if (GameObject* panel = ListEntry(missionPanels, currentMissionIndex, "missionPanels")) panel->SetActive(false);
  // With the index cleared, a second press returns early, so the ad and the cool-down start once
  // per offer.
  currentMissionIndex = -1;
  StartSequence("Adload", DeclineAdRoutine());
  // Runs beside the ad sequence: the ad is requested after 2 s, the cool-down ends after 15 s.
  // isWaiting is still true from the offer and holds Update back until then.
  StartSequence("WaitBeforeNextMission", WaitBeforeNextMission(kCoolDown));
}

Sequence MissionPanelManager::DeclineAdRoutine() {
  if (MissionStage* level = stage.get()) level->ShowAdNotice(true);
  co_await Wait(2);
  if (MissionStage* level = stage.get()) level->ShowAdNotice(false);
  ads::ShowInterstitial();
}

void MissionPanelManager::StartMission(int missionIndex) {
  if (!KnownMission(missionIndex, missions, "missions", "StartMission")) return;
  // Has to come before AcceptRoutine is started, or it would stop that too. A surviving countdown
  // could also overwrite currentMissionIndex with a random mission.
  StopAllSequences();
  isWaiting = false;
  countdownTimer = 0;
  MissionStage* level = stage.get();
  if (level) level->ShowDrivingControls(false);
  currentMissionIndex = missionIndex;
  if (level) level->ClosePhone();
  StartSequence("OnAcception", AcceptRoutine());
}

Sequence MissionPanelManager::AcceptRoutine() {
  MissionStage* level = stage.get();
  if (!level) co_return;
  level->LeaveFreeRoam();
  if (currentMissionIndex == -1) co_return;
  Ref<Rigidbody> body;
  if (GameObject* vehicle = level->ActiveVehicle()) body = vehicle->GetComponent<Rigidbody>();
  if (body) {
    // The vehicle is frozen so that it does not roll or fall while the mission is loading. The
    // body is kept in a Ref so that the same one is released afterwards.
    body->interpolation = Interpolation::None;
    body->isKinematic = true;
  }
  level->ShowLoading(true);
  co_await LoadingBeat(BeatAd::Interstitial, [this] {
    if (GameObject* root = ListEntry(missions, currentMissionIndex, "missions")) {
      // The stage prepares the root before it is switched on, so the mission's objects become
      // active already set up.
      if (MissionStage* s = stage.get()) s->PrepareMissionRoot(*root);
      root->SetActive(true);
    }
  });

  if (!(level = stage.get())) co_return;
  level->ShowLoading(false);
  ads::ShowBanner(0);
  ads::HideBanner(2);
  level->EnterMission(currentMissionIndex);
  isWaiting = false;
  missionRunning = true;
  countdownTimer = 0;
  // Cleared only now, because the loading callback and EnterMission both read it.
  currentMissionIndex = -1;
  if (body) body->isKinematic = false;
  co_await Wait(1);

  // Interpolation returns a second after the body is released, not in the same step.
  if (body) body->interpolation = Interpolation::Interpolate;
}

// --- Back to free roam ---

void MissionPanelManager::OnMissionComplete() { StartSequence("OnNext", OnNext()); }
void MissionPanelManager::ExitMission() { StartSequence("ExitMissionRoutine", ExitMissionRoutine()); }

Sequence MissionPanelManager::OnNext() {
  MissionStage* level = stage.get();
  if (!level) co_return;
  // The flag is the stage's only sign here of how the mission ended: true for completion, false
  // from ExitMissionRoutine. This path also loads without an ad.
  level->EndMission(true);
  level->ShowLoading(true);
  co_await LoadingBeat(BeatAd::None, [this] {
    RestoreDaylight();
    HideMissions();
  });

  if (!(level = stage.get())) co_return;
  ads::ShowBanner(0);
  ads::HideBanner(2);
  level->ShowLoading(false);
  level->BackToFreeRoam();
  ReleaseVehicle();
  FinishCycle();
}

Sequence MissionPanelManager::ExitMissionRoutine() {
  MissionStage* level = stage.get();
  if (!level) co_return;
  level->EndMission(false);
  level->ShowLoading(true);
  co_await LoadingBeat(BeatAd::Interstitial, [this] {
    RestoreDaylight();
    HideMissions();
    // Released during loading here, whereas OnNext does it after BackToFreeRoam.
    ReleaseVehicle();
  });

  if (!(level = stage.get())) co_return;
  ads::HideBanner(2);
  level->ShowLoading(false);
  level->BackToFreeRoam();
  FinishCycle();
}

void MissionPanelManager::RestoreDaylight() {
  if (MissionStage* level = stage.get()) level->RestoreDaylight();
}

void MissionPanelManager::HideMissions() {
  // The whole list is searched because currentMissionIndex went back to -1 when the mission was
  // entered and no longer tells which root is active.
  for (const Ref<GameObject>& m : missions)
    if (ActiveSelf(m)) m->SetActive(false);
}

void MissionPanelManager::ReleaseVehicle() {
  MissionStage* level = stage.get();
  GameObject* vehicle = level ? level->ActiveVehicle() : nullptr;
  if (!vehicle) return;
  // Gives the vehicle back in a drivable state: engine flag on and drag at a light 0.01, replacing
  // whatever drag the mission left.
  if (auto* controller = vehicle->GetComponent<VehicleController>()) controller->engineRunning = true;
  if (auto* body = vehicle->GetComponent<Rigidbody>()) body->drag = 0.01f;
}

void MissionPanelManager::FinishCycle() {
  // missionRunning turns false and isWaiting true within one call, with no wait between them.
  // Update therefore does not find both false and cannot begin an offer ahead of the cool-down.
  missionRunning = false;
  countdownTimer = 0;
  currentMissionIndex = -1;
  if (MissionStage* level = stage.get()) level->ShowPhoneButton(true);
  isWaiting = true;
  StartSequence("WaitBeforeNextMission", WaitBeforeNextMission(kCoolDown));
}

}  // namespace patrol
