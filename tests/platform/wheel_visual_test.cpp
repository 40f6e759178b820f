#include "platform/wheel_visual.h"

#include <gtest/gtest.h>

#include "platform/colliders.h"
#include "tests/platform/engine_fixture.h"

namespace patrol::testing {
namespace {

// A car driving along +z at 2 m/s with half steering, and its two wheels on one side.
struct WheelTest : ::testing::Test {
  EngineFixture f;
  WheelVisual* front = nullptr;
  WheelVisual* rear = nullptr;
  VehicleController* car = nullptr;
  void SetUp() override {
    f.buildA = [this](Engine& e) {
      GameObject* body = e.CreateObject("car");
      body->AddComponent<Rigidbody>()->velocity = {0, 0, 2};
      car = body->AddComponent<VehicleController>();
      car->steerInput = 0.5f;
      for (bool steers : {true, false}) {
        auto* w = e.CreateObject(steers ? "front" : "rear", body)->AddComponent<WheelVisual>();
        w->vehicle = car;
        w->steers = steers;
        w->radius = 0.5f;
        (steers ? front : rear) = w;
      }
    };
    f.Launch();
  }
};

// The client's picture: the wheels catch up with the time since the last one.
void Draw(EngineFixture& f) { WheelVisual::AnimateAll(*f.engine); }

TEST_F(WheelTest, WheelsRollWithTheCarAndOnlyTheFrontOnesSteer) {
  Draw(f);
  f.Frames(15);  // a quarter second: 0.5 m rolled, one radian of the wheel
  Draw(f);
  EXPECT_NEAR(rear->spinDegrees(), 57.2958f, 0.05f);
  EXPECT_NEAR(front->spinDegrees(), rear->spinDegrees(), 1e-4f);
  // The rear wheel turns only about its axle; the front one is also turned by the steering.
  EXPECT_NEAR(rear->transform().forward().x, 0, 1e-4);
  EXPECT_NEAR(front->transform().localRotation.EulerAngles().y, 15, 0.01);
  // Drawn at every frame instead, they reach the same place.
  float once = rear->spinDegrees();
  for (int i = 0; i < 15; ++i) {
    f.Frames(1);
    Draw(f);
  }
  EXPECT_NEAR(rear->spinDegrees(), 2 * once, 0.05f);
}

TEST_F(WheelTest, TheGamesFrameLeavesTheWheelsToTheScreen) {
  f.Frames(30);
  EXPECT_EQ(rear->spinDegrees(), 0);
  EXPECT_EQ(front->transform().localRotation.EulerAngles().y, 0);
  // A wheel hidden and shown again does not spin for the time it was away.
  Draw(f);
  rear->gameObject().SetActive(false);
  f.Frames(30);
  rear->gameObject().SetActive(true);
  Draw(f);
  EXPECT_EQ(rear->spinDegrees(), 0);
  EXPECT_NEAR(front->spinDegrees(), 57.2958f * 2, 0.1f);
}

TEST_F(WheelTest, ReversingRollsBackAndAStandingCarDoesNotRoll) {
  car->gameObject().GetComponent<Rigidbody>()->velocity = {0, 0, -2};
  Draw(f);
  f.Frames(15);
  Draw(f);
  EXPECT_NEAR(rear->spinDegrees(), -57.2958f, 0.05f);
  car->gameObject().GetComponent<Rigidbody>()->velocity = {};
  float before = rear->spinDegrees();
  f.Frames(30);
  Draw(f);
  EXPECT_EQ(rear->spinDegrees(), before);
}

// A stand-in of a car without a vehicle (moved by a cut-scene): its wheels roll as far as it is moved, forwards or
// back, and not while it stands.
TEST(WheelVisualOfAStandIn, RollsAsFarAsItsCarIsMoved) {
  EngineFixture f;
  GameObject* body = nullptr;
  WheelVisual* wheel = nullptr;
  f.buildA = [&](Engine& e) {
    body = e.CreateObject("MissionCar1StandIn");
    wheel = e.CreateObject("RearWheel", body)->AddComponent<WheelVisual>();
    wheel->radius = 0.5f;
  };
  f.Launch();
  Draw(f);
  f.Frames(15);
  body->transform.SetPosition({0, 0, 0.5f});  // half a metre ahead: one radian
  Draw(f);
  EXPECT_NEAR(wheel->spinDegrees(), 57.2958f, 0.05f);
  f.Frames(15);
  Draw(f);
  EXPECT_NEAR(wheel->spinDegrees(), 57.2958f, 0.05f) << "standing";
  body->transform.SetPosition({0, 0, 0});
  f.Frames(15);
  Draw(f);
  EXPECT_NEAR(wheel->spinDegrees(), 0, 0.05f) << "back again";
}

}  // namespace
}  // namespace patrol::testing
