/*
 * Drives a Device directly, without an engine: its clock is set and stepped by hand, and its web
 * pages are opened by address. Results are read back from Now(), the list of opened addresses and
 * the shared log.
 */
#include "platform/device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/log.h"

namespace patrol {
namespace {

TEST(DeviceClock, FramesAddUpToWholeSecondsWithoutDrift) {
  Device d;
  DateTime start = DateTime::FromCivil(2026, 1, 1, 12, 0, 0);
  d.SetClock(start);
  for (int i = 0; i < 60 * 60; ++i) d.AdvanceClock(1.0 / 60);
  // An exact match over 3600 steps: dropping each frame's fraction of a millisecond would give
  // 3600 times 16 ms, or 57.6 s.
  EXPECT_EQ(d.Now().SecondsSince(start), 60.0);
  d.AdvanceClock(-3600);  // a clock set back
  EXPECT_EQ(d.Now().ToIso(), "2026-01-01 11:01:00");
}

TEST(DeviceClock, StepsOfNoFiniteLengthLeaveTheClockWorking) {
  Device d;
  DateTime start = DateTime::FromCivil(2026, 1, 1, 12, 0, 0);
  d.SetClock(start);
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
    d.AdvanceClock(bad);
  }
  EXPECT_EQ(d.Now(), start);
  // A NaN kept in any running remainder would spoil this ordinary step too.
  d.AdvanceClock(90);
  EXPECT_EQ(d.Now().ToIso(), "2026-01-01 12:01:30");
}

TEST(DeviceWebPages, OnlyWebAddressesOpen) {
  Log::SetEcho(false);
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {{"https://example.org/privacy", true}, {"HTTP://example.org", true}, {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},        {"https://", false},          {"", false}};
  for (const Case& k : cases) {
    Device d;
    // The log outlives each Device, so a case looks for growth and reads the last line.
    size_t lines = Log::Lines().size();
    d.OpenURL(k.url);
    EXPECT_EQ(d.openedUrls().size(), k.opens ? 1u : 0u) << k.url;
    ASSERT_GT(Log::Lines().size(), lines);
    EXPECT_EQ(Log::Lines().back().level, k.opens ? LogLevel::Info : LogLevel::Warning) << k.url;
  }
}

}  // namespace
}  // namespace patrol
