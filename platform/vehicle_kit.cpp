#include "platform/vehicle_kit.h"

#include "platform/camera.h"

namespace patrol {

Ref<VehicleController> VehicleKit::activePlayerVehicle;
MobileControllerMode VehicleKit::mobileControllerMode = MobileControllerMode::TouchButtons;

void VehicleController::StartEngine() {
  if (engineRunning) return;
  engineRunning = true;
  ++engineStarts_;
}

void VehicleController::KillEngine() { engineRunning = false; }

Camera* VehicleCameraRig::camera() const { return gameObject().GetComponentInChildren<Camera>(); }

void VehicleCameraRig::Update() {
  if (!followed || viewMode != Chase) return;
  const Transform& car = followed->transform();
  Vector3 back = car.forward() * -chaseDistance;
  transform().SetPosition(car.position() + back + Vector3{0, chaseHeight, 0});
  transform().SetRotation(car.rotation());
}

const ClassInfo& VehicleKit::Class() {
  static const ClassInfo info = [] {
    ClassInfo i = ClassBuilder<VehicleKit>("VehicleKit").staticField("activePlayerVehicle", &activePlayerVehicle).build();
    // The controller mode is not a plain value; it goes back to the touch buttons with the vehicle.
    i.fields.back().reset = [] {
      activePlayerVehicle = nullptr;
      mobileControllerMode = MobileControllerMode::TouchButtons;
    };
    return i;
  }();
  return info;
}

}  // namespace patrol
