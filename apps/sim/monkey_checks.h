#pragma once
// The invariants a monkey run checks after every frame: totals that only grow, progress and calendar in range, one
// full-screen ad at a time, a completion's reward doubled at most once, and only known log lines.
#include <map>
#include <optional>
#include <string>

#include "apps/sim/sim_app.h"
#include "level/game_manager.h"
#include "platform/ref.h"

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
  std::optional<std::string> Ads(SimApp& app);
  std::optional<std::string> DoubleReward(SimApp& app);
  std::optional<std::string> LogLines();
  std::optional<std::string> Waits(SimApp& app);

  bool started_ = false;
  int score_ = 0;
  int cash_ = 0;
  int checkedDay_ = -1;
  // The app run (its launch number) and the full-screen ads its SDK had shown after the last frame; a new run may put
  // its SDK where the old one was, so runs are told apart by number.
  int launch_ = -1;
  int fullScreenShown_ = 0;
  // The level controller seen after the last frame (held weakly: a reload may put a new one at the old address), its
  // last reward, and the reward a doubling may still pay.
  Ref<GameManager> manager_;
  int lastReward_ = 0;
  int doublable_ = 0;
  int rewardScore_ = 0;
  int completions_ = 0;
  int doublings_ = 0;
  std::map<std::string, int> warnings_;
};

}  // namespace patrol::sim
