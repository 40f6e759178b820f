#pragma once
// The invariants a monkey run checks after every frame: totals that only grow, progress and calendar in range, one
// full-screen ad at a time, a completion's reward doubled at most once, and only known log lines.
#include <map>
#include <optional>
#include <string>

#include "apps/sim/sim_app.h"

namespace patrol::sim {

struct Violation {
  long frame = 0;
  std::string what;
};

// A text with every run of digits (and a sign before it) as '#', so that lines differing only in numbers match.
std::string LineShape(const std::string& text);

// Whether an information line is one of the game's own texts (fixed, or built from a fixed prefix and values).
bool KnownLogText(const std::string& text);

class Checker {
 public:
  // Checks the app after a frame; the first broken invariant, if any.
  std::optional<std::string> AfterFrame(SimApp& app);
  // Takes the game as it is now as the new starting point (after a broken invariant, to play on).
  void Rebase() { started_ = false, manager_ = nullptr, checkedDay_ = -1; }
  // The warning and error lines seen so far (their numbers as '#'), with how often each was written.
  const std::map<std::string, int>& warnings() const { return warnings_; }
  // Mission rewards paid in the gameplay scene, and how many of them were doubled.
  int completions() const { return completions_; }
  int doublings() const { return doublings_; }

 private:
  std::optional<std::string> Totals(SimApp& app);
  std::optional<std::string> Progress(SimApp& app);
  std::optional<std::string> Ads();
  std::optional<std::string> DoubleReward(SimApp& app);
  std::optional<std::string> LogLines();
  std::optional<std::string> Waits(SimApp& app);

  bool started_ = false;
  int score_ = 0;
  int cash_ = 0;
  int checkedDay_ = -1;
  // The SDK of the app run and the full-screen ads it had shown after the last frame.
  const void* sdk_ = nullptr;
  int fullScreenShown_ = 0;
  // The level controller seen after the last frame, its last reward, and the reward a doubling may still pay.
  const void* manager_ = nullptr;
  int lastReward_ = 0;
  int doublable_ = 0;
  int rewardScore_ = 0;
  int completions_ = 0;
  int doublings_ = 0;
  std::map<std::string, int> warnings_;
};

}  // namespace patrol::sim
