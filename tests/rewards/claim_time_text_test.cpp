/*
 * Checks the text form of the last claim time, first as a plain conversion and then through the
 * running game's store. The first two tests call DateTime alone. The third writes to the store and
 * reads with ReadClaimTime, where an absent key and unreadable text both give DateTime::MinValue.
 */
#include <gtest/gtest.h>

#include "apps/sim/sim_app.h"
#include "foundation/saved_keys.h"
#include "platform/datetime.h"
#include "platform/log.h"
#include "rewards/daily_reward_police.h"

namespace patrol {
namespace {

TEST(ClaimTimeText, WritesMonthDayYearOnA24HourClockAndReadsItBack) {
  struct Case {
    CivilTime at;
    const char* text;
  } cases[] = {{{1, 1, 1, 0, 0, 0, 0}, "01/01/0001 00:00:00"},
               {{2026, 12, 31, 23, 59, 59, 999}, "12/31/2026 23:59:59"},
               {{2024, 2, 29, 13, 5, 9, 0}, "02/29/2024 13:05:09"},
               {{9999, 12, 31, 0, 0, 0, 0}, "12/31/9999 00:00:00"}};
  for (const Case& k : cases) {
    DateTime t = DateTime::FromCivil(k.at);
    EXPECT_EQ(t.ToText(), k.text);
    // Stops here on failure, because the next check dereferences the optional. For the 999 ms case
    // the text ends in 23:59:59, so the value read back is 999 ms below t.
    auto back = DateTime::ParseText(k.text);
    ASSERT_TRUE(back.has_value()) << k.text;
    // The text keeps whole seconds.
    EXPECT_EQ(back->Milliseconds(), t.Milliseconds() - k.at.millisecond) << k.text;
  }
  EXPECT_EQ(DateTime::MinValue().ToText(), "01/01/0001 00:00:00");
}

TEST(ClaimTimeText, RefusesEveryOtherForm) {
  // Some entries have the right shape but name no real moment, such as 02/30; others differ by one
  // character, such as a trailing space or a plus sign.
  const char* bad[] = {"2026-01-01 12:00:00",  "1/1/2026 12:00:00",   "01/01/2026 12:00",    "01/01/2026 1:00:00 PM",
                       "13/01/2026 12:00:00",  "02/30/2026 12:00:00", "01/01/2026 24:00:00", "01/01/0000 00:00:00",
                       "01/01/2026 12:00:00 ", "01-01-2026 12:00:00", "+1/01/2026 12:00:00", ""};
  for (const char* text : bad) EXPECT_FALSE(DateTime::ParseText(text).has_value()) << text;
}

TEST(ClaimTimeText, SavedTextThatDoesNotParseCountsAsNoClaim) {
  Log::SetEcho(false);
  sim::SimApp app;
  app.Start();
  EXPECT_EQ(ReadClaimTime(), DateTime::MinValue()) << "absent key";
  app.store().SetString(keys::LastClaimTime, "03/04/2026 05:06:07");
  EXPECT_EQ(ReadClaimTime(), DateTime::FromCivil(2026, 3, 4, 5, 6, 7));
  // Counted just before the bad read, so lines logged earlier don't matter.
  size_t before = Log::Lines().size();
  app.store().SetString(keys::LastClaimTime, "4.3.2026 05:06:07");
  EXPECT_EQ(ReadClaimTime(), DateTime::MinValue());
  ASSERT_EQ(Log::Lines().size(), before + 1);
  EXPECT_EQ(Log::Lines().back().level, LogLevel::Warning);
}

}  // namespace
}  // namespace patrol
