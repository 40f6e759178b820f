// The input state's ranges and how the on-screen steering is read in each controller mode.
#include <gtest/gtest.h>

#include "platform/input.h"

namespace patrol {
namespace {

TEST(InputState, ClampedKeepsEveryAxisInItsRange) {
  InputState in{-3, 0.5f, 2, -1, 1.5f, true};
  InputState c = in.Clamped();
  EXPECT_EQ(c.moveX, -1);
  EXPECT_EQ(c.moveY, 0.5f);
  EXPECT_EQ(c.throttle, 1);
  EXPECT_EQ(c.brake, 0);
  EXPECT_EQ(c.steer, 1);
  EXPECT_TRUE(c.handbrake);
}

TEST(InputState, OnScreenSteeringFollowsTheControllerMode) {
  struct Case {
    MobileControllerMode mode;
    TouchSteering touch;
    float steer;
  };
  const Case cases[] = {
      {MobileControllerMode::TouchButtons, {true, false, 90}, -1},  // the wheel's angle means nothing here
      {MobileControllerMode::TouchButtons, {false, true, 0}, 1},
      {MobileControllerMode::TouchButtons, {true, true, 0}, 0},
      {MobileControllerMode::SteeringWheel, {true, false, 90}, 0.5f},  // the buttons mean nothing here
      {MobileControllerMode::SteeringWheel, {false, false, -360}, -1},
      {MobileControllerMode::SteeringWheel, {false, false, 0}, 0},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(SteerFromTouch(c.mode, c.touch), c.steer);
}

}  // namespace
}  // namespace patrol
