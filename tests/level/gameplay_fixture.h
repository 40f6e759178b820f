#pragma once
// The gameplay scene running headless, with helpers to reach its controller and to look for log lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "apps/sim/sim_app.h"
#include "level/game_manager.h"
#include "platform/log.h"

namespace patrol::testing {

class GameplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    app.Start("Gameplay");
    mark = Log::Lines().size();
  }

  GameManager& gm() { return *GameManager::instance; }
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += app.step) app.Frame();
  }
  // Whether a line with this text and level was written since the test began.
  bool Logged(LogLevel level, const std::string& text) const {
    const auto& lines = Log::Lines();
    return std::any_of(lines.begin() + static_cast<long>(mark), lines.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
  }

  sim::SimApp app;
  size_t mark = 0;
};

}  // namespace patrol::testing
