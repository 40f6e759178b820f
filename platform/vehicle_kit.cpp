/*
 * Keeps the engine state of a vehicle, the package-wide active vehicle and steering mode, and the
 * touch controls that depend on both. MobileController reads that shared state in each Update and
 * shows or hides its objects to match, so a change of vehicle or mode appears at its next Update.
 */
#include "platform/vehicle_kit.h"

#include "platform/engine.h"

namespace patrol {

Ref<VehicleController> VehicleKit::activePlayerVehicle;
MobileControllerMode VehicleKit::mobileControllerMode = MobileControllerMode::TouchButtons;

// The counter rises only when the engine goes from off to on: start, start gives 1, while start,
// kill, start gives 2.
void VehicleController::StartEngine() {
  if (engineRunning) return;
  engineRunning = true;
  ++engineStarts_;
}

void VehicleController::KillEngine() { engineRunning = false; }

const ClassInfo& VehicleKit::Class() {
  static const ClassInfo info = [] {
    ClassInfo i =
        ClassBuilder<VehicleKit>("VehicleKit").staticField("activePlayerVehicle", &activePlayerVehicle).build();
    // The controller mode is not a plain value; it goes back to the touch buttons with the vehicle.
    i.fields.back().reset = [] {
      // This reset hangs on the last registered field, so a static field added after
      // activePlayerVehicle would take it over.
      activePlayerVehicle = nullptr;
      mobileControllerMode = MobileControllerMode::TouchButtons;
    };
    return i;
  }();
  return info;
}

bool MobileController::Wanted() const {
  VehicleController* vehicle = VehicleKit::ActivePlayerVehicle();
  if (!vehicle || !vehicle->canControl || !rig || !rig->isActiveAndEnabled() || rig->followed.get() != vehicle)
    return false;
  for (const Ref<GameObject>& panel : hiddenUnder)
    if (ActiveInHierarchy(panel)) return false;
  return true;
}

// Both steering groups follow the mode even while the pad is hidden, so the right one is ready
// when it shows.
void MobileController::Update() {
  bool shown = Wanted();
  if (pad && pad->activeSelf() != shown) pad->SetActive(shown);
  bool wheel = VehicleKit::ControllerMode() == MobileControllerMode::SteeringWheel;
  if (touchButtons && touchButtons->activeSelf() == wheel) touchButtons->SetActive(!wheel);
  if (steeringWheel && steeringWheel->activeSelf() != wheel) steeringWheel->SetActive(wheel);
}

}  // namespace patrol
