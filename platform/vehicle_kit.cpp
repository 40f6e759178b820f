#include "platform/vehicle_kit.h"

#include "platform/engine.h"
#include "platform/main_camera.h"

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

void VehicleCameraRig::NextView() {
  viewMode = (viewMode + 1) % kViewCount;
  fixedPointSet_ = false;
}

namespace {
// Where each close view sits in the vehicle's own frame: at the driver's eyes, and low beside the front wheel.
constexpr Vector3 kDriverEyes{-0.4f, 0.6f, 0.3f};
constexpr Vector3 kBesideFrontWheel{1.3f, -0.3f, 1.2f};
constexpr float kCinematicDistance = 12, kCinematicHeight = 4, kCinematicDegreesPerSecond = 20;
constexpr float kTopHeight = 30;
constexpr Vector3 kFixedOffset{8, 3, 12};
}  // namespace

void VehicleCameraRig::Update() {
  if (!followed) return;
  const Transform& car = followed->transform();
  Vector3 at = car.position();
  switch (viewMode) {
    case Chase:
      transform().SetPosition(at + car.forward() * -chaseDistance + Vector3{0, chaseHeight, 0});
      transform().SetRotation(car.rotation());
      break;
    case FirstPerson:
      transform().SetPositionAndRotation(car.TransformPoint(kDriverEyes), car.rotation());
      break;
    case Wheel:
      transform().SetPositionAndRotation(car.TransformPoint(kBesideFrontWheel), car.rotation());
      break;
    case Fixed:
      if (!fixedPointSet_) {
        fixedPoint_ = at + kFixedOffset;
        fixedPointSet_ = true;
      }
      transform().SetPositionAndRotation(fixedPoint_, LookRotation(at - fixedPoint_));
      break;
    case Cinematic: {
      float angle = static_cast<float>(Engine::Get().time().time) * kCinematicDegreesPerSecond;
      Vector3 around = Quaternion::AngleAxis(angle, {0, 1, 0}) * Vector3{0, 0, -kCinematicDistance};
      Vector3 from = at + around + Vector3{0, kCinematicHeight, 0};
      transform().SetPositionAndRotation(from, LookRotation(at - from));
      break;
    }
    case Top:
      transform().SetPositionAndRotation(at + Vector3{0, kTopHeight, 0}, Quaternion::Euler(90, car.eulerAngles().y, 0));
      break;
    default:
      break;
  }
}

const ClassInfo& VehicleKit::Class() {
  static const ClassInfo info = [] {
    ClassInfo i =
        ClassBuilder<VehicleKit>("VehicleKit").staticField("activePlayerVehicle", &activePlayerVehicle).build();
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
