// The on-foot character: walks and turns from the move input, stays upright, is stopped by solid things and
// raises the triggers it walks into.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/input.h"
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

// Walking onto a pavement over a 15 cm kerb.
TEST(Character, StepsUpAKerb) {
  WalkFixture f([](Engine& e) { PhysicsFixture::Fixed(e, "pavement", {0, 0.075f, 10}, {20, 0.15f, 10}, false); });
  float standing = f.at().y;
  f.Move(0, 1);
  f.Run(4);
  EXPECT_GT(f.at().z, 9);
  EXPECT_NEAR(f.at().y, standing + 0.15f, 0.05f);
  EXPECT_GT(f.man->transform.up().y, 0.999f);
}

// A car driving into the standing character at 30 km/h shoves it along the ground, never up into the air.
TEST(Character, IsPushedAsideNotLaunchedByACar) {
  GameObject* car = nullptr;
  WalkFixture f([&](Engine& e) {
    car = PhysicsFixture::Body(e, "car", {-0.8f, 0.8f, -10}, ColliderShape::Box, true);
    car->GetComponent<Collider>()->size = {2, 1.5f, 4.6f};
    car->GetComponent<Rigidbody>()->mass = 1500;
  });
  float standing = f.at().y;
  Vector3 start = f.at();
  car->GetComponent<Rigidbody>()->velocity = {0, 0, 30 / 3.6f};
  float highest = standing, fastest = 0;
  for (int i = 0; i < 60 * 3; ++i) {
    f.Run(1.0 / 60);
    highest = std::max(highest, f.at().y);
    fastest = std::max(fastest, f.man->GetComponent<Rigidbody>()->velocity.Magnitude());
  }
  const auto& events = PhysicsFixture::Events(f.man);
  EXPECT_NE(std::find(events.begin(), events.end(), "collide car"), events.end());
  EXPECT_GT(Vector3::Distance(f.at(), start), 1);  // shoved
  EXPECT_LT(highest - standing, 0.3f);
  EXPECT_LT(fastest, 12);
  EXPECT_GT(f.man->transform.up().y, 0.999f);  // still on its feet
}

}  // namespace
}  // namespace patrol::testing
