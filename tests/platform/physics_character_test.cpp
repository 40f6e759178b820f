// The on-foot character: walks and turns from the move input, stays upright, is stopped by solid things and
// raises the triggers it walks into.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/vehicle_kit.h"
#include "tests/platform/physics_fixture.h"

namespace patrol::testing {
namespace {

struct WalkFixture : PhysicsFixture {
  GameObject* man = nullptr;
  explicit WalkFixture(std::function<void(Engine&)> extra = [](Engine&) {}) {
    Input::Reset();
    Launch([this, extra](Engine& e) {
      PhysicsFixture::Fixed(e, "ground", {0, -0.5f, 0}, {200, 1, 200}, false);
      man = PhysicsFixture::Body(e, "man", {0, 1, 0}, ColliderShape::Capsule, true);
      man->tag = "Player";
      man->GetComponent<Rigidbody>()->mass = 80;
      extra(e);
    });
    Run(0.5);
  }
  ~WalkFixture() { Input::Reset(); }
  void Move(float x, float y) { Input::State().moveX = x, Input::State().moveY = y; }
  Vector3 at() const { return man->transform.position(); }
};

TEST(Character, WalksAndTurnsTowardsTheStickUpright) {
  WalkFixture f;
  Rigidbody& rb = *f.man->GetComponent<Rigidbody>();
  f.Run(1);
  EXPECT_NEAR(f.at().z, 0, 0.01);  // stands still without input
  f.Move(0, 1);
  f.Run(2);
  EXPECT_NEAR(rb.velocity.z, 3, 0.01);  // walking pace within half a second
  EXPECT_GT(f.at().z, 5.2f);
  EXPECT_NEAR(f.at().x, 0, 0.01);
  EXPECT_GT(f.man->transform.forward().z, 0.999f);
  f.Move(1, 0);  // east: turns to face it, and walks there
  f.Run(1);
  EXPECT_NEAR(rb.velocity.x, 3, 0.01);
  EXPECT_NEAR(rb.velocity.z, 0, 0.01);
  EXPECT_GT(f.man->transform.forward().x, 0.999f);
  EXPECT_GT(f.man->transform.up().y, 0.999f);
  f.Move(0.3f, 0);  // a little stick, a slower walk
  f.Run(1);
  EXPECT_NEAR(rb.velocity.x, 0.9, 0.01);
  f.Move(0, 0);
  f.Run(1);
  float stopped = f.at().x;
  f.Run(1);
  EXPECT_NEAR(f.at().x, stopped, 0.01);
}

TEST(Character, CannotWalkThroughWallsOrVehicles) {
  for (bool vehicle : {false, true}) {
    WalkFixture f([vehicle](Engine& e) {
      if (vehicle) {
        GameObject* car = PhysicsFixture::Body(e, "car", {0, 0.75f, 6}, ColliderShape::Box, true);
        car->GetComponent<Collider>()->size = {4.6f, 1.5f, 2};
        car->GetComponent<Rigidbody>()->mass = 1500;
      } else {
        PhysicsFixture::Fixed(e, "wall", {0, 2, 6}, {10, 4, 2}, false);
      }
    });
    f.Move(0, 1);
    f.Run(4);
    EXPECT_LT(f.at().z, 4.6f) << vehicle;  // the capsule's radius short of the near face at z = 5
    EXPECT_GT(f.at().z, 4.2f) << vehicle;
  }
}

TEST(Character, WalkingIntoAVolumeRaisesItsTrigger) {
  GameObject* volume = nullptr;
  WalkFixture f([&](Engine& e) { volume = PhysicsFixture::Fixed(e, "volume", {0, 1, 5}, {2, 2, 3}, true); });
  f.Move(0, 1);
  f.Run(1.6);  // inside it now
  EXPECT_EQ(PhysicsFixture::Events(volume), std::vector<std::string>{"enter man"});
  EXPECT_EQ(PhysicsFixture::Events(f.man), (std::vector<std::string>{"collide ground", "enter volume"}));
}

// Walking north past the corner of a block it would clip: it slides round the corner instead of sticking on it.
TEST(Character, WalksRoundACornerItBrushes) {
  WalkFixture f([](Engine& e) { PhysicsFixture::Fixed(e, "block", {2.2f, 1, 5}, {4, 2, 4}, false); });
  f.Move(0, 1);
  f.Run(5);
  EXPECT_GT(f.at().z, 12);      // 15 m of walking: not held at the corner
  EXPECT_LT(f.at().x, -0.05f);  // pushed a little aside by it
}

// Walking with the stick half into the long side of a block: it slides along the wall at the stick's pace
// along it, and round the far corner once the wall ends, instead of sticking to it.
TEST(Character, SlidesAlongAWallAndRoundItsCorner) {
  WalkFixture f([](Engine& e) { PhysicsFixture::Fixed(e, "block", {3, 1, 5}, {4, 2, 10}, false); });  // x 1..5
  f.Move(0.7071f, 0.7071f);
  f.Run(3);
  const Vector3 sliding = f.man->GetComponent<Rigidbody>()->velocity;
  RecordProperty("along_wall_ms", std::to_string(sliding.z));
  EXPECT_NEAR(sliding.z, 3 * 0.7071f, 0.15f);
  EXPECT_NEAR(sliding.x, 0, 0.05f);  // held off by the wall, not through it
  EXPECT_LT(f.at().x, 0.55f);
  f.Run(5);
  RecordProperty("x_after_8s", std::to_string(f.at().x));
  RecordProperty("z_after_8s", std::to_string(f.at().z));
  EXPECT_GT(f.at().z, 12);  // past the block's far end at z = 10
  EXPECT_GT(f.at().x, 2);   // and round its corner
}

// Walking onto a pavement over a kerb, square on and at an angle.
TEST(Character, StepsUpAKerb) {
  struct Case {
    float height, degrees;
  };
  for (const Case c : {Case{0.1f, 0}, Case{0.15f, 0}, Case{0.15f, 45}}) {
    WalkFixture f([c](Engine& e) {
      GameObject* pavement = PhysicsFixture::Fixed(e, "pavement", {0, c.height / 2, 10}, {20, c.height, 10}, false);
      pavement->transform.SetEulerAngles({0, c.degrees, 0});
    });
    float standing = f.at().y;
    f.Move(0, 1);
    f.Run(4);
    EXPECT_GT(f.at().z, 9) << c.height << " m at " << c.degrees;
    EXPECT_NEAR(f.at().y, standing + c.height, 0.05f) << c.height << " m at " << c.degrees;
    EXPECT_GT(f.man->transform.up().y, 0.999f);
  }
}

// Cars driving into the standing character, which they meet off their centre line: a box sliding in at 30 km/h,
// and a car on its wheels whose driver holds 30 or 50 km/h through the contact. Each shoves the character aside
// along the ground, never up into the air or away faster than the car drives.
struct PushCase {
  const char* name;
  bool onWheels;
  float kmh;
};

class CharacterHitByACar : public ::testing::TestWithParam<PushCase> {};

TEST_P(CharacterHitByACar, IsPushedAsideNotLaunched) {
  const PushCase& c = GetParam();
  GameObject* car = nullptr;
  WalkFixture f([&](Engine& e) {
    car = PhysicsFixture::Body(e, "car", {-0.8f, 0.8f, c.onWheels ? -30.0f : -4.0f}, ColliderShape::Box, true);
    car->GetComponent<Collider>()->size = {2, 1.5f, 4.6f};
    car->GetComponent<Rigidbody>()->mass = 1500;
    if (c.onWheels) car->AddComponent<VehicleController>();
  });
  Rigidbody& body = *car->GetComponent<Rigidbody>();
  auto* driver = car->GetComponent<VehicleController>();
  if (driver) driver->StartEngine();
  const float standing = f.at().y;
  const Vector3 start = f.at();
  if (!driver) body.velocity = {0, 0, c.kmh / 3.6f};
  float highest = standing, fastest = 0, hitAt = 0;
  for (int i = 0; i < 60 * 6; ++i) {
    if (driver) driver->throttleInput = body.velocity.z * 3.6f < c.kmh ? 1.0f : 0.0f;
    f.Run(1.0 / 60);
    highest = std::max(highest, f.at().y);
    fastest = std::max(fastest, f.man->GetComponent<Rigidbody>()->velocity.Magnitude());
    if (hitAt == 0 && Vector3::Distance(f.at(), start) > 0.05f) hitAt = body.velocity.Magnitude() * 3.6f;
  }
  const auto& events = PhysicsFixture::Events(f.man);
  RecordProperty("car_kmh_at_contact", std::to_string(hitAt));
  RecordProperty("lift_m", std::to_string(highest - standing));
  RecordProperty("top_speed_ms", std::to_string(fastest));
  RecordProperty("aside_m", std::to_string(std::fabs(f.at().x - start.x)));
  RecordProperty("carried_m", std::to_string(f.at().z - start.z));
  EXPECT_NE(std::find(events.begin(), events.end(), "collide car"), events.end());
  EXPECT_GT(hitAt, c.kmh - 5);                     // it was met at about the speed named
  EXPECT_GT(Vector3::Distance(f.at(), start), 1);  // shoved
  EXPECT_GT(f.at().x - start.x, 0.5f);             // aside, away from the car's centre line
  EXPECT_LT(highest - standing, 0.3f);
  EXPECT_LT(fastest, 1.5f * c.kmh / 3.6f);
  EXPECT_GT(f.man->transform.up().y, 0.999f);  // still on its feet
}

INSTANTIATE_TEST_SUITE_P(Cars, CharacterHitByACar,
                         ::testing::Values(PushCase{"box30kmh", false, 30}, PushCase{"driven30kmh", true, 30},
                                           PushCase{"driven50kmh", true, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace patrol::testing
