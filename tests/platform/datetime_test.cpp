/*
 * Checks DateTime where calendars and numbers go wrong: conversion to civil fields and back,
 * strict parsing of the text form, and adding seconds at the ends of the range. Each test compares
 * exactly, since times here are whole milliseconds and need no tolerance.
 */
#include "platform/datetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace patrol {
namespace {

TEST(DateTime, CivilDatesRoundTripAcrossLeapRules) {
  // 1900 is no leap year and 2000 is one, though both divide by 100; the first and last years
  // stand for the ends of the range.
  const CivilTime dates[] = {{1, 1, 1, 0, 0, 0, 0},      {1970, 1, 1, 0, 0, 0, 0},        {2000, 2, 29, 23, 59, 59, 0},
                             {1900, 2, 28, 12, 0, 0, 0}, {2026, 12, 31, 23, 59, 59, 999}, {9999, 12, 31, 0, 0, 0, 0}};
  for (const CivilTime& c : dates) {
    CivilTime back = DateTime::FromCivil(c).ToCivil();
    EXPECT_EQ(std::tie(back.year, back.month, back.day, back.hour, back.minute, back.second, back.millisecond),
              std::tie(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond));
  }
  // 719162 days lie between 0001-01-01 and 1970-01-01.
  EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).Milliseconds(), 719162LL * 86'400'000);
  // Two days, not one, because 29 February 2024 lies between.
  EXPECT_EQ(DateTime::FromCivil(2024, 3, 1).SecondsSince(DateTime::FromCivil(2024, 2, 28)), 2 * 86400.0);
}

TEST(DateTime, ScenarioFormParsesOnlyRealTimes) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"2026-01-01 12:00:00", true},   {"2024-02-29 00:00:00", true},
               {"2023-02-29 00:00:00", false},  {"2026-13-01 00:00:00", false},
               {"2026-01-01 24:00:00", false},  {"2026-01-01", false},
               {"2026-01-01 12:00:00x", false}, {"", false},
               {"0000-01-01 00:00:00", false}};
  for (const Case& k : cases) {
    auto t = DateTime::ParseIso(k.text);
    EXPECT_EQ(t.has_value(), k.ok) << k.text;
    if (t) {
      // What parses must print back as the same text, so a date silently rolled over to another
      // would show.
      EXPECT_EQ(t->ToIso(), k.text);
    }
  }
}

TEST(DateTime, AddingSecondsStaysInsideTheRange) {
  EXPECT_EQ(DateTime::MinValue().AddSeconds(-5), DateTime::MinValue());
  EXPECT_EQ(DateTime::MaxValue().AddSeconds(5), DateTime::MaxValue());
  EXPECT_EQ(DateTime::FromCivil(2026, 1, 1, 23, 59, 59).AddSeconds(1).ToIso(), "2026-01-02 00:00:00");
  DateTime noon = DateTime::FromCivil(2026, 1, 1, 12, 0, 0);
  // NaN has no direction to limit towards, so the time stays as it was.
  EXPECT_EQ(noon.AddSeconds(std::numeric_limits<double>::quiet_NaN()), noon);
  EXPECT_EQ(noon.AddSeconds(std::numeric_limits<double>::infinity()), DateTime::MaxValue());
  EXPECT_EQ(noon.AddSeconds(-std::numeric_limits<double>::infinity()), DateTime::MinValue());
  // Finite, yet far too large for a 64-bit integer: a check for infinity alone would not catch it.
  EXPECT_EQ(noon.AddSeconds(1e300), DateTime::MaxValue());
}

}  // namespace
}  // namespace patrol
