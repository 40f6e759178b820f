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

// A stand-in's front wheels turn into the curve it is moved along, by the angle that takes a car of its wheelbase
// round that curve, whichever way and forwards or back; along a straight and while it stands they keep straight or
// as they were; the rear ones never turn.
TEST(WheelVisualOfAStandIn, SteersIntoTheCurveItIsMovedAlong) {
  EngineFixture f;
  GameObject* body = nullptr;
  WheelVisual *front = nullptr, *rear = nullptr;
  f.buildA = [&](Engine& e) {
    body = e.CreateObject("MissionCar1StandIn");
    GameObject* pivot = e.CreateObject("FrontWheel", body);
    pivot->transform.localPosition = {0.8f, -0.4f, 1.35f};  // a wheelbase of 2.7 m
    front = pivot->AddComponent<WheelVisual>();
    front->steers = true;
    front->maxSteerDegrees = 30;
    GameObject* back = e.CreateObject("RearWheel", body);
    back->transform.localPosition = {0.8f, -0.4f, -1.35f};
    rear = back->AddComponent<WheelVisual>();
  };
  f.Launch();
  Draw(f);
  // Moved a small step along a circle of radius `r` (right-handed: turning towards +x for `side` 1), `steps` times.
  auto alongCircle = [&](float r, float side, float metres, int steps) {
    Vector3 start = body->transform.position();
    float heading0 = body->transform.eulerAngles().y * kDegToRad;
    Vector3 ahead{std::sin(heading0), 0, std::cos(heading0)}, right{ahead.z, 0, -ahead.x};
    Vector3 centre = start + right * (side * r);
    for (int k = 1; k <= steps; ++k) {
      float a = metres / r * static_cast<float>(k) / static_cast<float>(steps);
      Vector3 at = centre - right * (side * r * std::cos(a)) + ahead * (r * std::sin(a));
      body->transform.SetPosition(at);
      body->transform.SetEulerAngles({0, (heading0 + side * a) * kRadToDeg, 0});
      f.Frames(1);
      Draw(f);
    }
  };
  const float kWheelbase = 2.7f;
  struct Case {
    const char* what;
    float radius, side, metres;
    float steer;
  } cases[] = {
      {"a right-hand curve of 8 m", 8, 1, 4, std::atan(kWheelbase / 8) * kRadToDeg},
      {"a left-hand curve of 20 m", 20, -1, 4, -std::atan(kWheelbase / 20) * kRadToDeg},
      {"backing round a right-hand curve of 8 m", 8, 1, -4, std::atan(kWheelbase / 8) * kRadToDeg},
      {"a tight turn: the wheels' lock", 2, 1, 2, 30},
      {"a straight", 1e6f, 1, 4, 0},
  };
  for (const Case& c : cases) {
    alongCircle(c.radius, c.side, c.metres, 8);
    EXPECT_NEAR(front->steerDegrees(), c.steer, 0.3f) << c.what;
    EXPECT_EQ(rear->steerDegrees(), 0) << c.what;
  }
  alongCircle(8, 1, 4, 8);
  float steered = front->steerDegrees();
  f.Frames(10);
  Draw(f);
  EXPECT_FLOAT_EQ(front->steerDegrees(), steered) << "standing, it keeps its wheels as they are";
}

}  // namespace
}  // namespace patrol::testing
