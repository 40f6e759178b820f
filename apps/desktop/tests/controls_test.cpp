/*
 * Checks how raw stick and key readings become driving input, from plain values and a hand-filled
 * key array, with no window or device.
 */
#include "apps/desktop/controls.h"

#include <gtest/gtest.h>

namespace patrol::desktop {
namespace {

TEST(Controls, DeadZoneCutsSmallReadingsAndKeepsTheFullRange) {
  struct Case {
    float value, zone, expected;
  };
  // Readings beyond the zone are stretched over what is left: (0.575 - 0.15) / (1 - 0.15) = 0.5. A
  // zone of 1 leaves nothing to stretch over and must give 0.
  const Case cases[] = {
      {0.1f, 0.15f, 0},      {-0.15f, 0.15f, 0},     {1, 0.15f, 1},   {-1, 0.15f, -1},
      {0.575f, 0.15f, 0.5f}, {-0.575f, 0.15f, -0.5f}, {1.2f, 0.15f, 1}, {0.5f, 1, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(DeadZone(c.value, c.zone), c.expected, 1e-5) << c.value << " " << c.zone;
}

TEST(Controls, KeysAndStickCombineToTheStrongerReading) {
  // Steering is compared by size, not by sign: -1 beats 0.3.
  DriveInput keys{1, 0, -1, false}, stick{0.4f, 0.7f, 0.3f, true};
  DriveInput both = Combine(keys, stick);
  EXPECT_EQ(both, (DriveInput{1, 0.7f, -1, true}));
  EXPECT_EQ(Combine(DriveInput{}, DriveInput{}), DriveInput{});
}

TEST(Controls, KeyboardDriving) {
  Uint8 keys[SDL_NUM_SCANCODES] = {};
  EXPECT_EQ(DriveFromKeys(keys), DriveInput{});
  keys[SDL_SCANCODE_W] = 1;
  keys[SDL_SCANCODE_LEFT] = 1;
  keys[SDL_SCANCODE_D] = 1;  // left and right at once cancel
  keys[SDL_SCANCODE_SPACE] = 1;
  EXPECT_EQ(DriveFromKeys(keys), (DriveInput{1, 0, 0, true}));
  keys[SDL_SCANCODE_D] = 0;
  // Unlike left and right, throttle and brake do not cancel.
  keys[SDL_SCANCODE_DOWN] = 1;
  EXPECT_EQ(DriveFromKeys(keys), (DriveInput{1, 1, -1, true}));
}

}  // namespace
}  // namespace patrol::desktop
