/*
 * Takes the player from standing beside a vehicle to driving it. The index stored by
 * SetActivePlayer selects the vehicle for the steps that follow, so it has to be set first.
 * OnCarEnter prepares the body, the active vehicle and the camera, ActiveDriver swaps the
 * character for the driver behind a black panel, and StartEngine then opens the controls. The two
 * engine switches work instead on the vehicle that VehicleKit holds as active.
 */
#include "level/vehicle_entry.h"

#include "ads/ad_requests.h"
#include "level/game_manager.h"
#include "platform/camera.h"
#include "platform/colliders.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/vehicle_kit.h"

namespace patrol {

// Index 0 and any other index besides 1 and 2 get the last, closest setting. VehicleSwitcher reads
// the same values, so a change here affects both ways of taking a vehicle.
ChaseSetting ChaseFor(int index) {
  if (index == 1) return {7.0f, 2.25f};
  if (index == 2) return {7.5f, 2.0f};
  return {4.3f, 1.5f};
}

VehicleController* VehicleEntry::ControllerOf(int index, bool warn) const {
  // The quiet form does its own bounds check, so an index of -1 gives null without a log line.
  GameObject* v =
      warn ? GameManager::Entry(level_.players, index, "Playerr")
           : (index >= 0 && static_cast<size_t>(index) < level_.players.size() ? level_.players[index].get() : nullptr);
  if (!v) return nullptr;
  auto* c = v->GetComponent<VehicleController>();
  if (!c && warn) Log::Warning("Player vehicle " + std::to_string(index) + " has no vehicle controller; step skipped");
  return c;
}

void VehicleEntry::FollowWithCamera(VehicleController* vehicle, int index) {
  auto* rig = level_.VehicleCamera ? level_.VehicleCamera->GetComponent<VehicleCameraRig>() : nullptr;
  // Without a rig or a vehicle the camera keeps its previous target and chase values.
  if (!rig || !vehicle) return;
  rig->SetFollowed(vehicle);
  ChaseSetting s = ChaseFor(index);
  rig->chaseDistance = s.distance;
  rig->chaseHeight = s.height;
}

void VehicleEntry::SetActivePlayer(int index) {
  GameManager::activePlayerIndex = index;
  Log::Info("Active Player set to: " + std::to_string(index));
}

void VehicleEntry::OnCarEnter() {
  // -1 means that no vehicle has been chosen. Returning here also comes before the ad request.
  if (GameManager::activePlayerIndex == -1) {
    Log::Warning("No player trigger is active!");
    return;
  }
  ads::ShowInterstitial();
  GameObject* v = GameManager::Entry(level_.players, GameManager::activePlayerIndex, "Playerr");
  if (!v) return;
  if (auto* rb = v->GetComponent<Rigidbody>()) rb->interpolation = Interpolation::Interpolate;
  VehicleController* controller = ControllerOf(GameManager::activePlayerIndex, true);
  VehicleKit::SetActivePlayerVehicle(controller);
  // Pick points are optional: a list shorter than players just leaves nothing to hide.
  if (static_cast<size_t>(GameManager::activePlayerIndex) < level_.Player_PickPoint.size())
    SetActive(level_.Player_PickPoint[GameManager::activePlayerIndex], false);
  FollowWithCamera(controller, GameManager::activePlayerIndex);
  level_.StartSequence("ActiveDriver", ActiveDriver());
}

Sequence VehicleEntry::ActiveDriver() {
  if (GameObject* v = GameManager::Entry(level_.players, GameManager::activePlayerIndex, "Playerr")) {
    auto* nav =
        level_.screen.navigation ? level_.screen.navigation->GetComponentInChildren<NavigationDisplay>() : nullptr;
    if (nav)
      nav->SetPlayer(v);
    else
      Log::Warning("GameManager.hoodnavigation carries no navigation display; step skipped");
  }
  // The panel covers the swap: black at 0 s, character off and driver and vehicle camera on at
  // about 1 s, uncovered with the start button at about 2 s.
  SetActive(level_.screen.blackPanel, true);
  co_await Wait(1);
  SetActive(level_.ThirdPerson_Controller, false);
  SetActive(level_.screen.navigation, true);
  SetActive(level_.VehicleCamera, true);
  if (GameObject* d = GameManager::Entry(level_.Drivers, GameManager::activePlayerIndex, "Drivers")) d->SetActive(true);
  co_await Wait(1);
  SetActive(level_.screen.blackPanel, false);
  SetActive(level_.screen.startEngineButton, true);
  for (auto& cp : level_.Missions_CheckPoint) SetActive(cp, true);
}

void VehicleEntry::StartEngine() {
  SetActive(level_.Traffic, true);
  SetActive(level_.screen.drivingControls, true);
  SetActive(level_.screen.startEngineButton, false);
  if (VehicleController* c = ControllerOf(GameManager::activePlayerIndex, true)) {
    c->engineRunning = true;
    // Zero drag removes damping left on the body, which would slow the vehicle.
    if (auto* rb = c->gameObject().GetComponent<Rigidbody>()) rb->drag = 0;
  }
  SetActive(level_.seatbelt_sound, true);
}

void VehicleEntry::StartEngineNow() {
  if (VehicleController* v = VehicleKit::ActivePlayerVehicle())
    v->StartEngine();
  else
    Log::Warning("No active player vehicle to start the engine of");
}

void VehicleEntry::StopEngineNow() {
  if (VehicleController* v = VehicleKit::ActivePlayerVehicle())
    v->KillEngine();
  else
    Log::Warning("No active player vehicle to stop the engine of");
}

}  // namespace patrol
