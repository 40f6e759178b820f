// The six views of the vehicle camera rig, placed every frame around the followed vehicle.
#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/colliders.h"
#include "platform/engine.h"
#include "platform/main_camera.h"
#include "platform/solid_query.h"
#include "platform/vehicle_kit.h"

namespace patrol {
namespace {

// Where the views sit in the vehicle's own frame, and how they look.
constexpr Vector3 kDriverEyes{-0.4f, 0.6f, 0.3f};
constexpr float kFirstPersonPitch = 6;                 // degrees down, so the bonnet and the road show
constexpr float kWheelOut = 0.8f, kWheelHigh = 0.55f;  // beside the body's side, above its bottom
constexpr float kWheelBehindFront = 2.0f;              // from the body's front: a little behind the front wheel
constexpr float kWheelPitch = 6, kWheelYaw = -10;      // looking a little down and in, at the wheel
constexpr float kLookAhead = 8;  // the chase view looks this far past the nose, at the height of the body's middle
constexpr float kCinematicDistance = 12, kCinematicHeight = 4, kCinematicDegreesPerSecond = 20;
constexpr float kTopHeight = 30, kTopPitch = 75;  // high above, looking down and a little ahead
constexpr float kFixedAhead = 14, kFixedAside = 7, kFixedHeight = 3, kFixedFarthest = 40;
constexpr float kClearance = 0.6f;  // kept between a pulled-in camera and what it was pulled in by

// The vehicle's body as its first solid box collider (centre and half size in its own frame).
struct Body {
  Vector3 centre;
  Vector3 half{1, 0.75f, 2.3f};
};
Body BodyOf(const GameObject& vehicle) {
  for (const auto& component : vehicle.components()) {  // no list made, every frame
    const Collider* c = detail::Kinship<Collider>::Of(component.get());
    if (c && !c->isTrigger && c->shape == ColliderShape::Box) return {c->center, c->size * 0.5f};
  }
  return {};
}

// The heading of a transform on the ground: its forward axis with the slope taken out.
Vector3 Flat(const Vector3& v) {
  Vector3 f{v.x, 0, v.z};
  return f.Magnitude() < 1e-6f ? Vector3{0, 0, 1} : f.Normalized();
}

// The point as far from `pivot` towards `wanted` as the solid colliders let a camera stand, `vehicle` aside.
Vector3 PulledIn(const Vector3& pivot, const Vector3& wanted, const GameObject& vehicle) {
  Vector3 way = wanted - pivot;
  float length = way.Magnitude();
  if (length < 1e-4f) return wanted;
  Vector3 dir = way / length;
  float free = FirstSolidAlong(Engine::Get(), pivot, dir, length + kClearance, &vehicle);
  return pivot + dir * std::clamp(free - kClearance, 0.0f, length);
}

}  // namespace

Camera* VehicleCameraRig::camera() const { return gameObject().GetComponentInChildren<Camera>(); }

void VehicleCameraRig::NextView() {
  viewMode = (viewMode + 1) % kViewCount;
  fixedPointSet_ = false;
}

void VehicleCameraRig::PlaceFixed(const Vector3& at, const Vector3& ahead, const Vector3& right) {
  if (!fixedPointSet_ || Vector3::Distance(fixedPoint_, at) > kFixedFarthest) {
    // Taken where the car can be seen from: a wall or a building on the way to the spot brings it nearer, and the
    // other side of the road is taken when that leaves more room.
    auto spot = [&](float side) {
      return PulledIn(at, at + ahead * kFixedAhead + right * (side * kFixedAside) + Vector3{0, kFixedHeight, 0},
                      followed->gameObject());
    };
    Vector3 onRight = spot(1), onLeft = spot(-1);
    fixedPoint_ = Vector3::Distance(onRight, at) + 0.01f >= Vector3::Distance(onLeft, at) ? onRight : onLeft;
    fixedPointSet_ = true;
  }
  transform().SetPositionAndRotation(fixedPoint_, LookRotation(at - fixedPoint_));
}

void VehicleCameraRig::Update() {
  if (!followed) return;
  const GameObject& vehicle = followed->gameObject();
  const Transform& car = vehicle.transform;
  const Body body = BodyOf(vehicle);
  Vector3 at = car.TransformPoint(body.centre);
  Vector3 ahead = Flat(car.forward()), right = Flat(car.right());
  Vector3 roof = at + Vector3{0, body.half.y, 0};
  switch (viewMode) {
    case Chase: {
      Vector3 wanted = roof - ahead * (body.half.z + chaseDistance) + Vector3{0, chaseHeight, 0};
      Vector3 eye = PulledIn(roof + Vector3{0, 0.3f, 0}, wanted, vehicle);
      Vector3 target = at + ahead * (body.half.z + kLookAhead);
      transform().SetPositionAndRotation(eye, LookRotation(target - eye));
      break;
    }
    case FirstPerson:
      transform().SetPositionAndRotation(car.TransformPoint(body.centre + kDriverEyes),
                                         car.rotation() * Quaternion::Euler(kFirstPersonPitch, 0, 0));
      break;
    case Wheel: {
      Vector3 local =
          body.centre + Vector3{body.half.x + kWheelOut, -body.half.y + kWheelHigh, body.half.z - kWheelBehindFront};
      transform().SetPositionAndRotation(car.TransformPoint(local),
                                         car.rotation() * Quaternion::Euler(kWheelPitch, kWheelYaw, 0));
      break;
    }
    case Fixed:
      PlaceFixed(at, ahead, right);
      break;
    case Cinematic: {
      float angle = static_cast<float>(Engine::Get().time().time) * kCinematicDegreesPerSecond;
      Vector3 around = Quaternion::AngleAxis(angle, {0, 1, 0}) * Vector3{0, 0, -kCinematicDistance};
      // Pulled in along the line it looks down, so nothing stands between it and the car.
      Vector3 eye = PulledIn(at, at + around + Vector3{0, kCinematicHeight, 0}, vehicle);
      transform().SetPositionAndRotation(eye, LookRotation(at - eye));
      break;
    }
    case Top: {
      float back = kTopHeight / std::tan(kTopPitch * kDegToRad);
      transform().SetPositionAndRotation(at - ahead * back + Vector3{0, kTopHeight, 0},
                                         Quaternion::Euler(kTopPitch, car.eulerAngles().y, 0));
      break;
    }
    default:
      break;
  }
}

}  // namespace patrol
