/*
 * Drives the demo and the autopilot under it through their real entry points and checks what they
 * leave behind. The demo test runs the whole mission once and searches its captured standard
 * output for milestones. The other tests place one object in a started app, hand its transform and
 * a target to the autopilot, and read the answer from the shared Input::State(). That state is
 * global, so the fixture resets it both before and after each test.
 */
#include "apps/sim/demo_autopilot.h"

#include <gtest/gtest.h>

#include <string>

#include "apps/sim/demo.h"
#include "platform/input.h"
#include "platform/log.h"

namespace patrol::sim {
namespace {

// The whole demo drives itself: every milestone in order, the get-in and the ram raised by the physics, and no
// stretch given up.
TEST(Demo, DrivesTheMissionRoadByPhysics) {
  ::testing::internal::CaptureStdout();
  int rc = RunDemo();
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc, 0) << out;
  EXPECT_EQ(out.find("gave up"), std::string::npos) << out;
  size_t at = 0;
  for (const char* milestone :
       {"demo: on foot; walking to the first police car", "Active Player set to: 0", "demo: pressed get in",
        "demo: pressed start engine", "demo: engine running", "demo: speed display",
        "demo: driving into the check point of mission 2", "demo: pressed accept",
        "demo: mission running, skipping the intro", "demo: ramming the target car", "info: i\n",
        "demo: mission complete", "demo: back in free roam", "demo finished", "times real time"}) {
    // The search starts at the last milestone found, so a text that appears only earlier in the
    // output counts as missing and the order is checked as well as the presence.
    size_t found = out.find(milestone, at);
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << milestone << "\n" << out;
    at = found;
  }
}

class AutopilotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    app.Start("Splash");
    Input::Reset();
    object = app.engine()->CreateObject("Probe");
  }
  void TearDown() override { Input::Reset(); }

  SimApp app;
  GameObject* object = nullptr;
};

TEST_F(AutopilotTest, SteersTowardsTheTargetAndHoldsTheSpeed) {
  struct Case {
    const char* name;
    float heading;
    Vector3 target;
    Vector3 velocity;
    // Steering follows the bearing, not the distance: 1 m left at 20 m and 10 m left at 200 m both
    // give -0.114. Throttle grows with the missing speed: 9 of the 10 m/s asked gives 0.4, and 6
    // of a turn's 7.1 gives 0.43.
    float steer, throttle, brake;
  } cases[] = {
      {"ahead, from rest", 0, {0, 0, 30}, {}, 0, 1, 0},
      {"ahead right", 0, {10, 0, 10}, {}, 1, 1, 0},
      {"a little left", 0, {-1, 0, 20}, {}, -0.114f, 1, 0},
      {"behind left", 0, {-1, 0, -20}, {}, -1, 1, 0},
      {"facing east, target south", 90, {0, 0, -10}, {}, 1, 1, 0},
      {"too fast", 0, {0, 0, 30}, {0, 0, 15}, 0, 0, 1},
      {"just under the speed", 0, {0, 0, 30}, {0, 0, 9}, 0, 0.4f, 0},
      // Slower for a turn: a square one into a street (a town corner's circle, sqrt(5 m/s^2 x 10 m) = 7.1 m/s),
      // a gentle one far ahead taken at the speed asked.
      {"square turn at speed", 0, {-100, 0, 0}, {0, 0, 10}, -1, 0, 1},
      {"square turn slow", 0, {-100, 0, 0}, {0, 0, 6}, -1, 0.43f, 0},
      {"gentle turn far ahead", 0, {-10, 0, 200}, {0, 0, 9}, -0.114f, 0.4f, 0},
  };
  for (const Case& c : cases) {
    object->transform.SetPosition({});
    object->transform.SetEulerAngles({0, c.heading, 0});
    // Pulled before each call, so the check below proves that DriveTowards itself lets it go.
    Input::State().handbrake = true;
    Autopilot::DriveTowards(object->transform, c.velocity, c.target, 10);
    const InputState& in = Input::State();
    EXPECT_NEAR(in.steer, c.steer, 0.01f) << c.name;
    EXPECT_NEAR(in.throttle, c.throttle, 0.01f) << c.name;
    EXPECT_NEAR(in.brake, c.brake, 0.01f) << c.name;
    EXPECT_FALSE(in.handbrake) << c.name;
  }
}

TEST_F(AutopilotTest, WalksStraightAtTheTargetAndStopsThere) {
  object->transform.SetPosition({1, 0.9f, 1});
  EXPECT_NEAR(Autopilot::WalkTowards(object->transform, {4, 0, 5}), 5, 1e-4f);  // height does not count
  EXPECT_NEAR(Input::State().moveX, 0.6f, 1e-4f);
  EXPECT_NEAR(Input::State().moveY, 0.8f, 1e-4f);
  // The object was placed at (1, 1), about 0.7 m from this target, which is near enough to count
  // as arrived.
  Autopilot::WalkTowards(object->transform, {1.5f, 0, 1.5f});
  EXPECT_EQ(Input::State().moveX, 0);
  EXPECT_EQ(Input::State().moveY, 0);
}

TEST_F(AutopilotTest, AStretchThatNeverArrivesGivesUpWithALineAndLetsGo) {
  ::testing::internal::CaptureStdout();
  bool arrived;
  {
    Narrator n(app);
    arrived = DriveLeg(
        n, *object,
        [] {
          return Vector3{0, 0, 50};
        },
        10, 1, [] { return false; }, "going nowhere");
  }
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_FALSE(arrived);
  EXPECT_NE(out.find("demo: gave up going nowhere after 1 s"), std::string::npos) << out;
  // A target straight ahead of a car at rest asks for throttle, so zero here means the controls
  // were released on giving up.
  EXPECT_EQ(Input::State().throttle, 0);
  EXPECT_EQ(Input::State().steer, 0);
}

}  // namespace
}  // namespace patrol::sim
