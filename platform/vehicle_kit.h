#pragma once
// The vehicle package: vehicle controllers, AI drivers, the vehicle camera rig, the active player vehicle and the
// touch steering mode. State is plain fields; whoever steers (runner, keyboard, AI, physics) writes the inputs.
#include "platform/behaviour.h"
#include "platform/reflect.h"

namespace patrol {

class Camera;

// Drives one car. The engine flag and the inputs are read by whatever moves the car (the physics system).
class VehicleController : public Behaviour {
 public:
  bool engineRunning = false;
  bool canControl = true;
  float maxEngineSoundVolume = 1;
  // Inputs, -1..1 for steering, 0..1 for the pedals.
  float throttleInput = 0;
  float brakeInput = 0;
  float steerInput = 0;
  bool handbrakeInput = false;

  VehicleController() { wantsUpdate_ = false; }

  // Starts the engine; does nothing while it is already running.
  void StartEngine();
  void KillEngine();
  int engineStarts() const { return engineStarts_; }

 private:
  int engineStarts_ = 0;
};

// Drives an AI car along its route while enabled.
class AiDriver : public Behaviour {
 public:
  float targetSpeed = 10;  // metres per second
  AiDriver() { wantsUpdate_ = false; }
};

// The vehicle camera rig: follows a vehicle in one of six views, with a camera somewhere below it. Chase: behind
// the vehicle's back by the chase distance and above its roof by the chase height, looking over the roof at the road
// ahead; first person: at the driver's eyes; wheel: low beside the right front wheel, outside the body; fixed: a spot
// ahead of the vehicle that it drives past, taken again once it is far off; cinematic: circling it; top: high above
// and a little behind, looking down. The chase and cinematic views are pulled in where a solid collider stands between
// them and the vehicle (views placed in vehicle_camera_rig.cpp).
class VehicleCameraRig : public Behaviour {
 public:
  enum View { Chase = 0, FirstPerson = 1, Wheel = 2, Fixed = 3, Cinematic = 4, Top = 5 };
  static constexpr int kViewCount = 6;

  Ref<VehicleController> followed;
  float chaseDistance = 6;
  float chaseHeight = 2;
  int viewMode = Chase;

  void SetFollowed(VehicleController* vehicle) { followed = vehicle; }
  // The package's own view button: on to the next of the six views.
  void NextView();
  // The first camera on the rig or below it.
  Camera* camera() const;
  // Places the rig for the current view around the followed vehicle.
  void Update() override;

 private:
  void PlaceFixed(const Vector3& at, const Vector3& ahead, const Vector3& right);
  Vector3 fixedPoint_;  // where the fixed view stands, taken when the view is chosen
  bool fixedPointSet_ = false;
};

enum class MobileControllerMode { TouchButtons, SteeringWheel };

// The package's touch controls for the player's vehicle: the pedals (gas, brake, handbrake) and, by the controller
// mode, the steer buttons or the steering wheel. Shown while the active player vehicle can be controlled and the
// rig that follows it is live, unless one of `hiddenUnder` (the game's pause and full-screen panels, set in the
// scene) is on screen.
class MobileController : public Behaviour {
 public:
  Ref<GameObject> pad;            // what shows and hides: the pedals, with both steering groups below it
  Ref<GameObject> touchButtons;   // the steer buttons
  Ref<GameObject> steeringWheel;  // the on-screen wheel
  Ref<VehicleCameraRig> rig;
  std::vector<Ref<GameObject>> hiddenUnder;

  // Whether the pad is to be on screen now.
  bool Wanted() const;
  void Update() override;
};

// Package-wide state, back to its start values at every app start.
class VehicleKit {
 public:
  static VehicleController* ActivePlayerVehicle() { return activePlayerVehicle.get(); }
  static void SetActivePlayerVehicle(VehicleController* vehicle) { activePlayerVehicle = vehicle; }
  static MobileControllerMode ControllerMode() { return mobileControllerMode; }
  static void SetMobileController(MobileControllerMode mode) { mobileControllerMode = mode; }
  // The control-mode toggle of the menus and the driving screen: with `count` set, the steering wheel (and `count`
  // cleared); else the touch buttons (and `count` set).
  static void ToggleMobileController(int& count) {
    SetMobileController(count != 0 ? MobileControllerMode::SteeringWheel : MobileControllerMode::TouchButtons);
    count = count != 0 ? 0 : 1;
  }

  static Ref<VehicleController> activePlayerVehicle;
  static MobileControllerMode mobileControllerMode;

  // Reflection entry, so that the start values come back with every app start.
  static const ClassInfo& Class();
};

}  // namespace patrol
