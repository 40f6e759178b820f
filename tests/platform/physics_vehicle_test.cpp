// Vehicle controllers on their wheels: the engine flag, can-control, top speed, brakes, steering
// narrowing with speed, and drag stopping a car.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/input.h"
#include "platform/physics/vehicle_physics.h"
#include "tests/platform/physics_fixture.h"

namespace patrol::testing {
namespace {

using V = std::vector<std::string>;

struct CarFixture : CarOnGroundFixture {
  using CarOnGroundFixture::CarOnGroundFixture;
  float kmh() const { return car->GetComponent<Rigidbody>()->velocity.Magnitude() * 3.6f; }
  float steering() const { return float(physics->vehicles().WheelsOf(*vc)->steering); }
  void Throttle(float v) { Input::State().throttle = v; }
};

TEST(Vehicle, RestsOnItsWheelsAndReachesTheTownsTopSpeed) {
  CarFixture f;
  EXPECT_NE(f.physics->vehicles().WheelsOf(*f.vc), nullptr);
  float restY = f.car->transform.position().y;
  EXPECT_GT(restY, 0.75f);  // held up by the springs, the chassis clear of the ground
  EXPECT_LT(restY, 1.2f);
  EXPECT_TRUE(PhysicsFixture::Events(f.car).empty());  // the chassis never touched the ground
  f.Throttle(1);
  f.Run(4);
  float early = f.kmh();
  EXPECT_GT(early, 30);
  f.Run(12);
  EXPECT_NEAR(f.kmh(), 80, 4);
  Vector3 at = f.car->transform.position();
  EXPECT_GT(at.z, 150);  // straight ahead, along its forward
  EXPECT_LT(std::fabs(at.x), at.z * 0.03f);
}

// Who steers: the input state drives the active player vehicle only while it may be controlled, and a stopped
// engine pulls nothing.
struct ControlCase {
  const char* name;
  bool engine, canControl, active;
  bool moves;
};

class VehicleControl : public ::testing::TestWithParam<ControlCase> {};

TEST_P(VehicleControl, InputsReachOnlyTheControlledRunningVehicle) {
  const ControlCase& c = GetParam();
  CarFixture f;
  if (!c.engine) f.vc->KillEngine();
  f.vc->canControl = c.canControl;
  if (!c.active) VehicleKit::SetActivePlayerVehicle(nullptr);
  f.Throttle(1);
  f.Run(2);
  if (c.moves) {
    EXPECT_GT(f.kmh(), 15);
  } else {
    EXPECT_LT(f.kmh(), 0.5f);
    EXPECT_NEAR(f.car->transform.position().z, 0, 0.05);
  }
  EXPECT_EQ(f.vc->throttleInput, c.canControl && c.active ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, VehicleControl,
                         ::testing::Values(ControlCase{"driven", true, true, true, true},
                                           ControlCase{"engineOff", false, true, true, false},
                                           ControlCase{"noControl", true, false, true, false},
                                           ControlCase{"notActive", true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Vehicle, TheVehicleLeftBehindLetsGoOfThePedals) {
  CarFixture f;
  f.Throttle(1);
  f.Run(0.5);
  EXPECT_EQ(f.vc->throttleInput, 1);
  VehicleKit::SetActivePlayerVehicle(nullptr);
  f.Run(0.1);
  EXPECT_EQ(f.vc->throttleInput, 0);
}

TEST(Vehicle, DragStopsACarOrBarelySlowsIt) {
  struct Case {
    float drag;
    double seconds;
    float lowest, highest;  // of the speed kept, as a share of the speed before
  };
  for (Case c : {Case{2, 3, 0, 0.03f}, Case{10, 1, 0, 0.03f}, Case{0.01f, 3, 0.85f, 1}}) {
    CarFixture f;
    f.Throttle(1);
    f.Run(7);
    float before = f.kmh();
    ASSERT_GT(before, 50);
    f.Throttle(0);
    f.rb().drag = c.drag;
    f.Run(c.seconds);
    EXPECT_LE(f.kmh() / before, c.highest) << c.drag;
    EXPECT_GE(f.kmh() / before, c.lowest) << c.drag;
  }
}

TEST(Vehicle, BrakesStopItAndHeldAtAStandstillBackItUp) {
  CarFixture f;
  f.Throttle(1);
  f.Run(7);
  ASSERT_GT(f.rb().velocity.z, 14);
  f.Throttle(0);
  Input::State().brake = 1;
  double stopping = 0;
  while (f.rb().velocity.z > 0.3f && stopping < 10) {
    f.engine->Frame(1.0 / 60);
    stopping += 1.0 / 60;
  }
  EXPECT_LT(stopping, 3.5);  // from over 50 km/h
  float stopZ = f.car->transform.position().z;
  f.Run(5);  // still held: now backwards, no faster than the reverse top speed
  EXPECT_LT(f.car->transform.position().z, stopZ - 5);
  EXPECT_LT(f.rb().velocity.z, -2);
  EXPECT_LT(f.kmh(), 22);

  Input::State().brake = 0;
  Input::State().handbrake = true;
  f.Run(2);
  EXPECT_LT(std::fabs(f.rb().velocity.z), 0.2f);
}

TEST(Vehicle, SteeringTurnsItAndNarrowsWithSpeed) {
  CarFixture f;
  Input::State().steer = 1;
  f.Run(1);
  float atRest = std::fabs(f.steering());
  EXPECT_NEAR(atRest, 35 * kDegToRad, 0.01);
  EXPECT_EQ(f.vc->steerInput, 1);
  f.Throttle(0.6f);
  f.Run(3);
  EXPECT_GT(f.car->transform.position().x, 2);  // steering right turns towards +x from heading +z
  Input::State().steer = 0;
  f.Throttle(1);
  f.Run(10);
  Input::State().steer = 1;
  f.Run(1);
  EXPECT_LT(std::fabs(f.steering()), atRest / 2);
  // The player's steering itself is narrowed at speed (so the drawn wheels show it), to a turn its tyres hold.
  EXPECT_LT(f.vc->steerInput, 0.7f);
  EXPECT_GT(f.vc->steerInput, 0.3f);
  EXPECT_GT(f.car->transform.up().y, 0.9f);  // still upright
}

TEST(Vehicle, AKinematicCarIsFrozenWhereverTheGamePutsIt) {
  CarFixture f;
  f.Throttle(1);
  f.Run(3);
  f.rb().isKinematic = true;
  f.car->transform.SetPosition({10, 0.9f, 40});
  f.Run(3);
  EXPECT_EQ(f.car->transform.position(), (Vector3{10, 0.9f, 40}));
  EXPECT_EQ(f.kmh(), 0);
  f.rb().isKinematic = false;  // released: it drives off again from there
  f.Run(2);
  EXPECT_GT(f.car->transform.position().z, 45);
}

// A parked car sleeps (no wheel work, no pair tests), yet its driver's throttle, a ball rolling into its trigger
// and a car running into it all count at once.
TEST(Vehicle, AParkedCarSleepsAndWakesForItsDriverOrAKnock) {
  GameObject *ball = nullptr, *zone = nullptr;
  CarFixture f([&](Engine& e) {
    ball = PhysicsFixture::Body(e, "ball", {6, 0.5f, 0});
    zone = e.CreateObject("zone", e.FindByName("car"));
    zone->transform.localPosition = {0, 0.6f, 0};  // clear of the ground
    zone->AddComponent<Collider>(ColliderShape::Box, true)->size = {4, 2, 6};
    zone->AddComponent<ContactLog>();
  });
  const btRigidBody* body = f.physics->BodyOf(f.rb());
  ASSERT_NE(body, nullptr);
  f.Run(3);
  EXPECT_FALSE(body->isActive());
  const Vector3 parked = f.car->transform.position();
  f.Run(2);
  EXPECT_EQ(f.car->transform.position(), parked);  // asleep on its springs, not sinking or creeping

  PhysicsFixture::Rb(ball).velocity = {-3, 0, 0};  // rolls into the zone round the sleeping car
  f.Run(1.2);
  EXPECT_EQ(PhysicsFixture::Events(zone), V{"enter ball"});
  PhysicsFixture::Rb(ball).velocity = {};
  ball->transform.SetPosition({30, 0.5f, 0});
  f.Run(3);
  ASSERT_FALSE(body->isActive());

  f.Throttle(1);  // the driver's pedal wakes it
  f.Run(1);
  EXPECT_TRUE(body->isActive());
  EXPECT_GT(f.car->transform.position().z, parked.z + 1);
  f.Throttle(0);
  Input::State().handbrake = true;
  f.Run(3);
  Input::State().handbrake = false;
  f.Run(3);
  ASSERT_FALSE(body->isActive());

  // A heavy box sliding into its side knocks it awake and shoves it.
  const Vector3 stopped = f.car->transform.position();
  GameObject* ram = PhysicsFixture::Body(*f.engine, "ram", stopped + Vector3{-8, 0, 0}, ColliderShape::Box);
  ram->GetComponent<Collider>()->size = {2, 1, 2};
  PhysicsFixture::Rb(ram).mass = 2000;
  PhysicsFixture::Rb(ram).velocity = {8, 0, 0};
  f.Run(2);
  EXPECT_GT(f.car->transform.position().x, stopped.x + 0.5f);
  EXPECT_GT(f.car->transform.up().y, 0.8f);
}

// The wheels keep what they found of the fixed world round a car from step to step; a fixed plate the game moves
// under a car standing with its wheels turned, hides or shows again lifts it or lets it down all the same.
TEST(Vehicle, ItsWheelsMeetAFixedPlateMovedUnderItHiddenAndShown) {
  GameObject* plate = nullptr;
  CarFixture f([&](Engine& e) { plate = PhysicsFixture::Fixed(e, "plate", {12, 0.05f, 0}, {4, 0.1f, 8}, false); });
  Input::State().steer = 1;  // awake, going nowhere
  f.Run(1);
  const float ground = f.car->transform.position().y;
  struct Change {
    const char* what;
    std::function<void()> make;
    float rise;  // of the car, metres
  };
  const Change changes[] = {
      {"moved under it",
       [&] {
         plate->transform.SetPosition({0, 0.05f, 0});
       },
       0.1f},
      {"hidden", [&] { plate->SetActive(false); }, 0},
      {"shown again", [&] { plate->SetActive(true); }, 0.1f},
      {"moved away",
       [&] {
         plate->transform.SetPosition({-12, 0.05f, 0});
       },
       0},
  };
  for (const Change& c : changes) {
    c.make();
    f.Run(1.5);
    EXPECT_NEAR(f.car->transform.position().y - ground, c.rise, 0.02f) << c.what;
    EXPECT_NEAR(f.car->transform.position().z, 0, 0.05f) << c.what;
  }
  EXPECT_TRUE(PhysicsFixture::Events(f.car).empty());  // on its wheels all along, the chassis never touched
}

// A body is on wheels while it has a vehicle controller and a solid collider: a controller given to a box later
// puts it on wheels, a car whose only collider is made a trigger loses them and gets them back made solid again.
TEST(Vehicle, ABodyIsOnWheelsWhileItHasAControllerAndASolidCollider) {
  GameObject* box = nullptr;
  CarFixture f([&](Engine& e) {
    box = PhysicsFixture::Body(e, "box", {10, 0.8f, 0}, ColliderShape::Box, true);
    box->GetComponent<Collider>()->size = {2, 1.5f, 4.6f};
  });
  const physics::VehiclePhysics& wheels = f.physics->vehicles();
  ASSERT_NE(wheels.WheelsOf(*f.vc), nullptr);
  f.Run(1);
  EXPECT_LT(box->transform.position().y, 0.8f);  // a plain box, lying on the ground

  auto* boxCar = box->AddComponent<VehicleController>();
  f.Run(1.5);
  ASSERT_NE(wheels.WheelsOf(*boxCar), nullptr);
  EXPECT_GT(box->transform.position().y, 0.8f);  // lifted onto its springs

  Collider& body = *f.car->GetComponent<Collider>();
  body.isTrigger = true;
  f.Run(0.1);
  EXPECT_EQ(wheels.WheelsOf(*f.vc), nullptr);
  body.isTrigger = false;
  f.Run(1.5);
  ASSERT_NE(wheels.WheelsOf(*f.vc), nullptr);
  EXPECT_GT(f.car->transform.position().y, 0.75f);
  EXPECT_NE(wheels.WheelsOf(*boxCar), nullptr);
}

}  // namespace
}  // namespace patrol::testing
