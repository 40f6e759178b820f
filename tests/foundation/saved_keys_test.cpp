/*
 * Runs AddToTotal over pairs of stored total and amount. Sums past either end of int must stop at
 * the limit and log a warning, and the returned value must also be the stored one.
 */
#include "foundation/saved_keys.h"

#include <gtest/gtest.h>

#include <climits>

#include "apps/sim/sim_app.h"
#include "platform/log.h"

namespace patrol {
namespace {

TEST(AddToTotal, AddsAndHoldsInsideTheIntegerRange) {
  Log::SetEcho(false);
  sim::SimApp app;
  app.Start();
  // INT_MAX - 100 plus 100 lands exactly on the limit, which is no overflow and brings no warning.
  struct Case {
    int before, amount, after;
    bool warns;
  } cases[] = {{0, 500, 500, false},
               {INT_MAX - 10, 100, INT_MAX, true},
               {INT_MAX, INT_MAX, INT_MAX, true},
               {INT_MIN + 1, -5, INT_MIN, true},
               {INT_MAX - 100, 100, INT_MAX, false},
               {1000, -300, 700, false}};
  for (const Case& k : cases) {
    app.store().SetInt(keys::Score, k.before);
    size_t lines = Log::Lines().size();
    EXPECT_EQ(AddToTotal(keys::Score, k.amount), k.after) << k.before << " + " << k.amount;
    EXPECT_EQ(app.store().GetInt(keys::Score), k.after);
    EXPECT_EQ(Log::Lines().size() > lines && Log::Lines().back().level == LogLevel::Warning, k.warns)
        << k.before << " + " << k.amount;
  }
  EXPECT_EQ(AddToTotal(keys::TotalCash, 70), 70) << "an absent total counts as 0";
}

}  // namespace
}  // namespace patrol
