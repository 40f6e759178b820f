// How the player's car handles, in numbers: a straight line held with no input, the stopping distance from
// 80 km/h, the turning circle at 20 and 60 km/h, the roll in a hard turn, a handbrake slide and its recovery, and
// staying on its wheels over a kerb, when rammed from the side and when ramming a car.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input.h"
#include "platform/physics/vehicle_physics.h"
#include "tests/platform/physics_fixture.h"

namespace patrol::testing {
namespace {

struct HandlingFixture : CarOnGroundFixture {
  using CarOnGroundFixture::CarOnGroundFixture;
  float speed() const { return rb().velocity.Magnitude(); }
  // Full throttle in a straight line until `kmh`, then the throttle held to keep it there.
  void ReachSpeed(float kmh) {
    Input::State().throttle = 1;
    for (int i = 0; i < 60 * 30 && speed() * 3.6f < kmh; ++i) Run(1.0 / 60);
    Input::State().throttle = 0;
  }
  // The roll in degrees: how far the car's right side tips up or down from level.
  float RollDegrees() const {
    return std::asin(std::clamp(std::fabs(car->transform.right().y), 0.0f, 1.0f)) * kRadToDeg;
  }
};

TEST(Handling, HoldsAStraightLineWithNoInput) {
  HandlingFixture f;
  f.ReachSpeed(60);
  Vector3 start = f.car->transform.position();
  Input::State().throttle = 0.35f;  // about enough to hold the speed
  while (f.car->transform.position().z - start.z < 200) f.Run(1.0 / 60);
  float drift = std::fabs(f.car->transform.position().x - start.x);
  RecordProperty("drift_m_over_200m", std::to_string(drift));
  EXPECT_LT(drift, 0.5f);
  EXPECT_GT(f.car->transform.forward().z, 0.9995f);  // still pointing the way it set off
}

TEST(Handling, StopsFrom80KmhInAbout30Metres) {
  HandlingFixture f;
  f.ReachSpeed(80);
  Vector3 start = f.car->transform.position();
  Input::State().brake = 1;
  for (int i = 0; i < 60 * 10 && f.speed() > 0.1f; ++i) f.Run(1.0 / 60);
  float distance = Vector3::Distance(f.car->transform.position(), start);
  RecordProperty("stopping_m_from_80", std::to_string(distance));
  EXPECT_GT(distance, 25);
  EXPECT_LT(distance, 35);
  EXPECT_GT(f.car->transform.up().y, 0.99f);  // no nose dive that tips it
}

// Full lock held at a steady speed: the radius of the circle driven, how much wider it is than the circle the
// front wheels point along (above 1: the front tyres slide first, the car runs wide instead of spinning), and how
// far the body rolls. The player's steering narrows with speed; traffic, driven by the same vehicle code, keeps
// its full lock and grip for the town's corners.
struct TurnCase {
  const char* name;
  bool player;
  float kmh;
  float minRadius, maxRadius;
  float minUndersteer, maxUndersteer;
};

class TurningCircle : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurningCircle, FullLockDrivesACircleOfTheRightSizeWithoutRollingOver) {
  const TurnCase& c = GetParam();
  HandlingFixture f;
  if (!c.player) VehicleKit::SetActivePlayerVehicle(nullptr);  // its driver writes the inputs itself
  auto drive = [&](float throttle, float steer) {
    InputState& in = Input::State();
    in.throttle = f.vc->throttleInput = throttle;
    in.steer = f.vc->steerInput = steer;
  };
  for (int i = 0; i < 60 * 30 && f.speed() * 3.6f < c.kmh; ++i) {
    drive(1, 0);
    f.Run(1.0 / 60);
  }
  float roll = 0;
  // A few seconds to settle into the circle, holding the speed, then the circle measured from speed / yaw rate.
  for (int i = 0; i < 60 * 6; ++i) {
    drive(f.speed() * 3.6f < c.kmh ? 0.6f : 0, 1);
    f.Run(1.0 / 60);
    roll = std::max(roll, f.RollDegrees());
  }
  float yaw = std::fabs(f.rb().angularVelocity.y);
  ASSERT_GT(yaw, 0.01f);
  float radius = f.speed() / yaw;
  const physics::CarWheels& wheels = *f.physics->vehicles().WheelsOf(*f.vc);
  const float understeer = radius / (float(wheels.Wheelbase()) / std::tan(std::fabs(float(wheels.steering))));
  RecordProperty("radius_m", std::to_string(radius));
  RecordProperty("understeer", std::to_string(understeer));
  RecordProperty("roll_deg", std::to_string(roll));
  RecordProperty("sideways_g", std::to_string(f.speed() * yaw / 9.81f));
  EXPECT_GT(f.speed() * 3.6f, c.kmh - 5);  // held the speed through the turn
  EXPECT_GT(radius, c.minRadius);
  EXPECT_LT(radius, c.maxRadius);
  EXPECT_GT(understeer, c.minUndersteer);
  EXPECT_LT(understeer, c.maxUndersteer);
  EXPECT_LT(roll, 6);
  EXPECT_GT(f.car->transform.up().y, 0.95f);
}

// The player's car: a town corner at 20 km/h nearly on its wheels' line; at 60 km/h 0.6-0.9 g, a little wide.
INSTANTIATE_TEST_SUITE_P(Speeds, TurningCircle,
                         ::testing::Values(TurnCase{"player20kmh", true, 20, 5, 9, 0.95f, 1.25f},
                                           TurnCase{"player60kmh", true, 60, 28, 50, 1.05f, 1.5f},
                                           TurnCase{"traffic60kmh", false, 60, 10, 17, 0.95f, 1.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The angle in degrees between where the car points and where it goes, on the ground.
float SlipDegrees(const HandlingFixture& f) {
  const Vector3 v = f.rb().velocity, ahead = f.car->transform.forward();
  const float flat = std::sqrt(v.x * v.x + v.z * v.z);
  if (flat < 1) return 0;
  const float cosine = (v.x * ahead.x + v.z * ahead.z) / (flat * std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z));
  return std::acos(std::clamp(cosine, -1.0f, 1.0f)) * kRadToDeg;
}

// At 50 km/h, a little over a second of full lock with and without the handbrake: with it the rear lets go and the car
// slides (it points well away from where it is going); let go of both, it straightens and grips again.
TEST(Handling, SlidesOnTheHandbrakeAndRecovers) {
  float slide[2] = {}, turned[2] = {};
  for (int handbrake = 0; handbrake < 2; ++handbrake) {
    HandlingFixture f;
    f.ReachSpeed(50);
    const float heading = std::atan2(f.car->transform.forward().x, f.car->transform.forward().z);
    Input::State().steer = 1;
    Input::State().handbrake = handbrake == 1;
    for (int i = 0; i < 66; ++i) {
      f.Run(1.0 / 60);
      slide[handbrake] = std::max(slide[handbrake], SlipDegrees(f));
    }
    turned[handbrake] =
        std::fabs(std::atan2(f.car->transform.forward().x, f.car->transform.forward().z) - heading) * kRadToDeg;
    Input::State().steer = 0;
    Input::State().handbrake = false;
    Input::State().throttle = 0.3f;
    f.Run(3);
    const std::string how = handbrake ? "handbrake" : "lock_only";
    RecordProperty("slip_deg_" + how, std::to_string(slide[handbrake]));
    RecordProperty("turned_deg_" + how, std::to_string(turned[handbrake]));
    RecordProperty("slip_deg_after_" + how, std::to_string(SlipDegrees(f)));
    RecordProperty("kmh_after_" + how, std::to_string(f.speed() * 3.6f));
    EXPECT_LT(SlipDegrees(f), 3) << how;  // gripping again
    EXPECT_GT(f.speed(), 3) << how;       // and still driving
    EXPECT_GT(f.car->transform.up().y, 0.98f) << how;
    EXPECT_GT(turned[handbrake], 30) << how;  // it went round the corner either way
  }
  EXPECT_GT(slide[1], 8);  // measured 23 degrees; 1.7 on the lock alone
  EXPECT_GT(slide[1], 1.5f * slide[0]);
}

// Full brakes in a full-lock turn at 60 km/h: the weight moves forward and the car turns in more tightly, its rear
// stepping out a little as it slows, but it does not spin and its rear grips again before it stops. Measured at
// the rear axle (1.55 m behind the centre): the angle between where it points and where that axle goes, from
// one step to the next.
TEST(Handling, BrakingHardInATurnTurnsItInWithoutASpin) {
  HandlingFixture f;
  f.ReachSpeed(60);
  Input::State().steer = 1;
  auto axle = [&] { return f.car->transform.position() - f.car->transform.forward() * 1.55f; };
  Vector3 last = axle();
  auto step = [&] {
    f.Run(1.0 / 60);
    const Vector3 now = axle(), moved{now.x - last.x, 0, now.z - last.z}, ahead = f.car->transform.forward();
    last = now;
    const float flat = std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z);
    const float cosine = (moved.x * ahead.x + moved.z * ahead.z) / (moved.Magnitude() * flat);
    return std::acos(std::clamp(cosine, -1.0f, 1.0f)) * kRadToDeg;
  };
  float turning = 0;
  for (int i = 0; i < 120; ++i) {
    Input::State().throttle = f.speed() * 3.6f < 60 ? 0.6f : 0;
    turning = step();
  }
  Input::State().throttle = 0;
  Input::State().brake = 1;
  float most = 0, slowed = 0;
  for (int i = 0; i < 60 * 4 && f.speed() > 3; ++i) {
    slowed = step();
    most = std::max(most, slowed);
  }
  RecordProperty("rear_slip_deg_turning", std::to_string(turning));
  RecordProperty("rear_slip_deg_braking_most", std::to_string(most));
  RecordProperty("rear_slip_deg_at_11kmh", std::to_string(slowed));
  EXPECT_LT(turning, 3);  // the rear follows the front in the steady turn: the front is what slides
  EXPECT_LT(most, 15);    // measured 10 degrees; 17 with the rear tyres' grip as the front's + 0.2
  EXPECT_LT(slowed, 3);   // gripping again
  EXPECT_GT(f.car->transform.up().y, 0.98f);
}

TEST(Handling, StaysOnItsWheelsOverAKerbAndWhenRammed) {
  GameObject* ram = nullptr;
  HandlingFixture f([&](Engine& e) {
    // A kerb 15 cm high across the road at an angle, 40 m ahead.
    GameObject* kerb = PhysicsFixture::Fixed(e, "kerb", {0, 0.075f, 40}, {30, 0.15f, 0.4f}, false);
    kerb->transform.SetEulerAngles({0, 30, 0});
    // A heavy body waiting to hit the car's side further on.
    ram = PhysicsFixture::Body(e, "ram", {-20, 0.9f, 90}, ColliderShape::Box, true);
    ram->GetComponent<Collider>()->size = {2, 1.5f, 4.6f};
    ram->GetComponent<Rigidbody>()->mass = 2000;
  });
  f.ReachSpeed(50);
  Input::State().throttle = 0.35f;
  float worst = 1;
  for (int i = 0; i < 60 * 4; ++i) {
    f.Run(1.0 / 60);
    worst = std::min(worst, f.car->transform.up().y);
  }
  RecordProperty("kerb_worst_tilt_deg", std::to_string(std::acos(worst) * kRadToDeg));
  EXPECT_GT(f.car->transform.position().z, 45);  // over the kerb
  EXPECT_GT(worst, 0.9f);
  // Rammed square on its side at 40 km/h.
  Input::State().throttle = 0;
  Input::State().brake = 1;
  f.Run(3);
  Vector3 at = f.car->transform.position();
  ram->transform.SetPosition({at.x - 8, 0.9f, at.z});
  ram->GetComponent<Rigidbody>()->velocity = {40 / 3.6f, 0, 0};
  worst = 1;
  for (int i = 0; i < 60 * 4; ++i) {
    f.Run(1.0 / 60);
    worst = std::min(worst, f.car->transform.up().y);
  }
  RecordProperty("rammed_worst_tilt_deg", std::to_string(std::acos(worst) * kRadToDeg));
  EXPECT_FALSE(PhysicsFixture::Events(f.car).empty());  // it was hit
  EXPECT_GT(worst, 0.8f);
  EXPECT_GT(f.car->transform.up().y, 0.98f);  // and back on its wheels
}

// Ramming: flat out into the back corner of a car standing in the road (half its width across the player's
// bonnet), as when stopping a suspect. Neither car tips over, and the player's car drives on.
TEST(Handling, StaysOnItsWheelsRammingACar) {
  GameObject* target = nullptr;
  HandlingFixture f([&](Engine& e) {
    target = e.CreateObject("target");
    target->transform.localPosition = {1, 0.8f, 150};
    target->AddComponent<Rigidbody>()->mass = 1200;
    target->AddComponent<Collider>(ColliderShape::Box)->size = {1.9f, 1.4f, 4.4f};
    target->AddComponent<VehicleController>();
    target->AddComponent<ContactLog>();
  });
  Input::State().throttle = 1;
  float worst = 1, worstTarget = 1, kmh = 0;
  for (int i = 0; i < 60 * 12; ++i) {
    f.Run(1.0 / 60);
    if (PhysicsFixture::Events(f.car).size() < 1) kmh = f.speed() * 3.6f;
    worst = std::min(worst, f.car->transform.up().y);
    worstTarget = std::min(worstTarget, target->transform.up().y);
  }
  RecordProperty("kmh_at_contact", std::to_string(kmh));
  RecordProperty("worst_tilt_deg", std::to_string(std::acos(worst) * kRadToDeg));
  RecordProperty("target_worst_tilt_deg", std::to_string(std::acos(worstTarget) * kRadToDeg));
  EXPECT_GT(kmh, 70);
  EXPECT_NE(PhysicsFixture::Events(target), std::vector<std::string>{});  // it was hit
  EXPECT_GT(worst, 0.8f);
  EXPECT_GT(worstTarget, 0.5f);
  EXPECT_GT(f.car->transform.up().y, 0.98f);
  EXPECT_GT(target->transform.up().y, 0.98f);
  EXPECT_GT(f.speed(), 5);
}

}  // namespace
}  // namespace patrol::testing
