/*
 * Checks the functions that turn keys, sticks and held on-screen controls into an InputState,
 * combine two such states, and clear the state while something covers the game. They are called
 * directly with made-up readings, so no window or device is needed.
 */
#include "apps/desktop/controls.h"

#include <gtest/gtest.h>

namespace patrol::desktop {
namespace {

TEST(Controls, DeadZoneCutsSmallReadingsAndKeepsTheFullRange) {
  struct Case {
    float value, zone, expected;
  };
  // What lies beyond the zone is stretched to the full range: 0.575 with a zone of 0.15 gives
  // 0.425 / 0.85 = 0.5. Readings past 1 are capped, and a zone of 1 gives 0 although nothing is
  // left to divide by.
  const Case cases[] = {
      {0.1f, 0.15f, 0},      {-0.15f, 0.15f, 0},      {1, 0.15f, 1},    {-1, 0.15f, -1},
      {0.575f, 0.15f, 0.5f}, {-0.575f, 0.15f, -0.5f}, {1.2f, 0.15f, 1}, {0.5f, 1, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(DeadZone(c.value, c.zone), c.expected, 1e-5) << c.value << " " << c.zone;
}

InputState State(float moveX, float moveY, float throttle, float brake, float steer, bool handbrake) {
  InputState s;
  s.moveX = moveX;
  s.moveY = moveY;
  s.throttle = throttle;
  s.brake = brake;
  s.steer = steer;
  s.handbrake = handbrake;
  return s;
}

TEST(Controls, KeysStickAndHeldControlsCombineToTheStrongerReading) {
  InputState keys = State(-1, 1, 1, 0, -1, false), stick = State(0.3f, -0.5f, 0.4f, 0.7f, 0.3f, true);
  // The larger magnitude wins with its sign, field by field: steering -1 beats 0.3, and the brake
  // takes the stick's 0.7 over the keys' 0. The handbrake is on if either source holds it.
  EXPECT_EQ(Combine(keys, stick), State(-1, 1, 1, 0.7f, -1, true));
  EXPECT_EQ(Combine(InputState{}, InputState{}), InputState{});
}

TEST(Controls, HeldInputIsLetGoWhileSomethingCoversTheGame) {
  const InputState held[] = {State(0, 0, 1, 0, -1, false), State(0, 0, 0, 1, 0, true), State(0.5f, 1, 0, 0, 0, false)};
  for (const InputState& in : held) {
    EXPECT_EQ(GameInput(in, false), in);
    EXPECT_EQ(GameInput(in, true), InputState{});
  }
}

TEST(Controls, KeyboardWalksAndDrives) {
  Uint8 keys[SDL_NUM_SCANCODES] = {};
  EXPECT_EQ(FromKeys(keys), InputState{});
  keys[SDL_SCANCODE_W] = 1;
  keys[SDL_SCANCODE_LEFT] = 1;
  keys[SDL_SCANCODE_D] = 1;  // left and right at once cancel
  keys[SDL_SCANCODE_SPACE] = 1;
  // W sets both the walking and the throttle field, since the same keys serve on foot and in the
  // car.
  EXPECT_EQ(FromKeys(keys), State(0, 1, 1, 0, 0, true));
  keys[SDL_SCANCODE_D] = 0;
  keys[SDL_SCANCODE_DOWN] = 1;
  // Up and down cancel for walking (1 - 1 = 0), but throttle and brake are separate fields and
  // both stay at 1.
  EXPECT_EQ(FromKeys(keys), State(-1, 0, 1, 1, -1, true));
}

TEST(Controls, HeldOnScreenControlsInBothSteeringModes) {
  using M = MobileControllerMode;
  struct Case {
    const char* held;
    float wheel;
    M mode;
    InputState expected;
  };
  // The wheel angle is in degrees with full steering at 180: 90 gives 0.5, and -270 is capped at
  // -1. The angle counts only in wheel mode, the steering buttons only in button mode, while the
  // pedals and the handbrake need no particular steering control.
  const Case cases[] = {
      {"SteerLeft", 0, M::TouchButtons, State(0, 0, 0, 0, -1, false)},
      {"SteerRight", 0, M::TouchButtons, State(0, 0, 0, 0, 1, false)},
      {"SteerRight", 0, M::SteeringWheel, State(0, 0, 0, 0, 0, false)},  // no buttons in wheel mode
      {"SteeringWheel", 90, M::SteeringWheel, State(0, 0, 0, 0, 0.5f, false)},
      {"SteeringWheel", -270, M::SteeringWheel, State(0, 0, 0, 0, -1, false)},
      {"SteeringWheel", 90, M::TouchButtons, State(0, 0, 0, 0, 0, false)},
      {"Accelerate", 0, M::TouchButtons, State(0, 0, 1, 0, 0, false)},
      {"BrakeBtn", 0, M::SteeringWheel, State(0, 0, 0, 1, 0, false)},
      {"Handbrake", 0, M::TouchButtons, State(0, 0, 0, 0, 0, true)},
      {"", 0, M::TouchButtons, State(0, 0, 0, 0, 0, false)},
  };
  for (const Case& c : cases) EXPECT_EQ(FromTouch({c.held}, c.wheel, c.mode), c.expected) << c.held << " " << c.wheel;
}

}  // namespace
}  // namespace patrol::desktop
