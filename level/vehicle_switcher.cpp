/*
 * Moves the player from one vehicle to another while a black panel hides the change. SwitchVehicle
 * checks the request and starts SwitchWithPanel, which parks the old vehicle, puts the new one at
 * its pose and starts two side sequences. ResetOldVehicle takes the old vehicle back to the pose
 * recorded by Start, and ForNewPlayer hands over camera, driver and control. These sequences run
 * on their own timers, so the order of their steps rests on the lengths of the waits.
 */
#include "level/vehicle_switcher.h"

#include "ads/ad_requests.h"
#include "level/game_manager.h"
#include "platform/colliders.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/vehicle_kit.h"

namespace patrol {

const ClassInfo& VehicleSwitcher::Class() {
  static const ClassInfo info = ClassBuilder<VehicleSwitcher>("VehicleSwitcher")
                                    .field("gameManager", &VehicleSwitcher::gameManager)
                                    .field("navigationDisplay", &VehicleSwitcher::navigationDisplay)
                                    .field("vehicleCamera", &VehicleSwitcher::vehicleCamera)
                                    .field("blackPanel", &VehicleSwitcher::blackPanel)
                                    .op("SwitchVehicle", &VehicleSwitcher::SwitchVehicle)
                                    .build();
  return info;
}

GameObject* VehicleSwitcher::At(const std::vector<Ref<GameObject>>& list, int index) {
  // Accepts -1, the index used while no vehicle is active, and answers null for it.
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[index].get() : nullptr;
}

void VehicleSwitcher::Start() {
  initialPositions.clear();
  initialRotations.clear();
  if (!gameManager) return;
  for (auto& v : gameManager->players) {
    // An empty slot still gets a default pose. Skipping it would shift the later entries, and
    // vehicle 3 would be sent to the place of vehicle 4.
    initialPositions.push_back(v ? v->transform.position() : Vector3{});
    initialRotations.push_back(v ? v->transform.rotation() : Quaternion{});
  }
}

void VehicleSwitcher::ClosePhone() {
  GameManager& gm = *gameManager;
  SetActive(gm.screen.phone, false);
  SetActive(gm.screen.phoneFirstPage, true);
  SetActive(gm.screen.phoneMissionPage, false);
  SetActive(gm.screen.phoneCarPage, false);
}

void VehicleSwitcher::SwitchVehicle(int newIndex) {
  ads::ShowInterstitial();
  if (!gameManager) {
    Log::Warning("VehicleSwitcher: no level controller set; no switch");
    return;
  }
  const auto& players = gameManager->players;
  int oldIndex = GameManager::activePlayerIndex;
  if (newIndex < 0 || newIndex == oldIndex || static_cast<size_t>(newIndex) >= players.size() || !players[newIndex])
    return;
  // With no active vehicle this is null, and SwitchWithPanel takes the new vehicle's own start
  // pose instead.
  Ref<GameObject> oldPlayer = At(players, oldIndex);
  ClosePhone();
  StartSequence("SwitchWithPanel", SwitchWithPanel(oldPlayer, oldIndex, players[newIndex], newIndex));
}

Sequence VehicleSwitcher::SwitchWithPanel(Ref<GameObject> oldPlayer, int oldIndex, Ref<GameObject> newPlayer,
                                          int newIndex) {
  SetActive(blackPanel, true);
  co_await Wait(0.9);
  if (!gameManager) co_return;
  ClosePhone();
  GameManager& gm = *gameManager;
  Vector3 position;
  Quaternion rotation;
  if (oldIndex >= 0 && oldPlayer) {
    // The pose is read after the wait, so the new vehicle appears where the old one has got to,
    // not where it was when the switch was requested.
    position = oldPlayer->transform.position();
    rotation = oldPlayer->transform.rotation();
    Rigidbody* rb = oldPlayer->GetComponent<Rigidbody>();
    if (rb) {
      rb->interpolation = Interpolation::None;
      // A kinematic body is not moved by forces while it is relocated. ResetOldVehicle lifts this
      // about 0.9 s later, and ForNewPlayer turns interpolation on again when the vehicle is next
      // chosen.
      rb->isKinematic = true;
    }
    if (auto* c = oldPlayer->GetComponent<VehicleController>()) {
      c->SetEnabled(false);
      c->KillEngine();
      c->canControl = false;
    }
    SetActive(At(gm.Drivers, oldIndex), false);
    SetActive(At(gm.Player_PickPoint, oldIndex), true);
    StartSequence("ResetOldVehicle", ResetOldVehicle(oldPlayer, rb, oldIndex));
  } else if (static_cast<size_t>(newIndex) < initialPositions.size()) {
    // Nothing to take over from: the new vehicle goes to its scene-start pose, or stays where it
    // is if Start recorded none for it.
    position = initialPositions[newIndex];
    rotation = initialRotations[newIndex];
  } else if (newPlayer) {
    position = newPlayer->transform.position();
    rotation = newPlayer->transform.rotation();
  }
  if (newPlayer) newPlayer->transform.SetPositionAndRotation(position, rotation);
  SetActive(At(gm.Player_PickPoint, newIndex), false);
  StartSequence("ForNewPlayer", ForNewPlayer(newPlayer, newIndex));
  // Approximate times from the request: panel on at 0 s, new vehicle placed at 0.9 s, control
  // handed over at 1.2 s, panel off at 1.9 s and phone button shown at 2.2 s.
  co_await Wait(1);
  SetActive(blackPanel, false);
  Log::Info("\u2705 Vehicle switched with panel: Old=" + std::to_string(oldIndex) +
            ", New=" + std::to_string(newIndex));
}

Sequence VehicleSwitcher::ForNewPlayer(Ref<GameObject> newPlayer, int newIndex) {
  co_await Wait(0.3);
  // Checked again because either object may have gone during the wait.
  if (!newPlayer || !gameManager) co_return;
  if (auto* rb = newPlayer->GetComponent<Rigidbody>()) {
    rb->isKinematic = false;
    rb->interpolation = Interpolation::Interpolate;
  }
  auto* controller = newPlayer->GetComponent<VehicleController>();
  if (!controller) Log::Warning("Player vehicle " + std::to_string(newIndex) + " has no vehicle controller");
  VehicleKit::SetActivePlayerVehicle(controller);
  if (vehicleCamera) vehicleCamera->SetFollowed(controller);
  if (controller) {
    // Reverses the three steps SwitchWithPanel applies to a vehicle being left: disabled, engine
    // off, no control.
    controller->SetEnabled(true);
    controller->StartEngine();
    controller->canControl = true;
  }
  SetActive(At(gameManager->Drivers, newIndex), true);
  gameManager->SetActivePlayer(newIndex);
  if (navigationDisplay) navigationDisplay->SetPlayer(newPlayer.get());
  if (vehicleCamera && controller) {
    vehicleCamera->SetFollowed(controller);
    // Follows the new index: switching to vehicle 1 gives a distance of 7.0 and a height of 2.25.
    ChaseSetting s = ChaseFor(newIndex);
    vehicleCamera->chaseDistance = s.distance;
    vehicleCamera->chaseHeight = s.height;
  }
  co_await Wait(1);
  if (gameManager) SetActive(gameManager->screen.phoneButton, true);
}

Sequence VehicleSwitcher::ResetOldVehicle(Ref<GameObject> oldPlayer, Ref<Rigidbody> oldRb, int oldIndex) {
  co_await Wait(0.1);
  if (oldPlayer && static_cast<size_t>(oldIndex) < initialPositions.size())
    oldPlayer->transform.SetPositionAndRotation(initialPositions[oldIndex], initialRotations[oldIndex]);
  // The body stays kinematic for a further 0.8 s after the move, so gravity and contacts cannot
  // shift it straight away.
  co_await Wait(0.8);
  if (oldRb) oldRb->isKinematic = false;
}

}  // namespace patrol
