#pragma once
// `patrol-sim monkey`: plays the game from a fresh install with random, valid player and device actions, checks the
// game's invariants after every frame, and prints the actions that led to the first broken one. Actions are text
// lines ("<frame> <action>"), so a trace can be read, written to a file and replayed exactly.
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/sim/monkey_checks.h"
#include "apps/sim/sim_app.h"

namespace patrol::sim {

struct TraceLine {
  long frame = 0;
  std::string action;
};

// Reads a trace: "<frame> <action>" lines; blank lines and lines starting with '#' are skipped.
std::vector<TraceLine> ParseTrace(const std::string& text, std::string& error);

class MonkeyActions;

class Monkey {
 public:
  // A fresh install on a new simulated phone; the seed chooses every action and the ads' debug mode. With physics
  // (by default on for even seeds) the scene's bodies move and collide and the held controls drive the vehicles.
  explicit Monkey(uint64_t seed, std::optional<bool> physics = std::nullopt);
  ~Monkey();

  // Runs `frames` frames, choosing random actions, or, with a replay, taking the actions from it instead.
  // Stops at the first broken invariant; returns whether the run ended without one.
  bool Run(long frames, const std::vector<TraceLine>* replay = nullptr);

  // Every action line is also written here (a trace file), and kept whole in `trace()` when `keepTrace` is set.
  std::ostream* traceOut = nullptr;
  bool keepTrace = false;
  // Long runs: note each kind of broken invariant once, with the actions before it, and play on.
  bool keepGoing = false;
  static constexpr size_t kRecent = 200;

  struct Finding {
    Violation violation;
    std::deque<TraceLine> before;
    int times = 1;
  };
  const std::vector<Finding>& findings() const { return findings_; }

  const std::vector<TraceLine>& trace() const { return trace_; }
  const std::deque<TraceLine>& recent() const { return recent_; }
  const std::optional<Violation>& violation() const { return violation_; }
  const Checker& checker() const { return checker_; }
  long framesRun() const { return framesRun_; }
  const std::map<std::string, long>& sceneFrames() const { return sceneFrames_; }
  uint64_t seed() const { return seed_; }
  SimApp& app() { return *app_; }

 private:
  bool Act(long frame, const std::string& action);
  void Record(long frame, const std::string& action);
  void Note(const Violation& v);

  uint64_t seed_;
  std::unique_ptr<SimApp> app_;
  std::unique_ptr<MonkeyActions> actions_;
  Checker checker_;
  std::vector<TraceLine> trace_;
  std::deque<TraceLine> recent_;
  std::optional<Violation> violation_;
  std::vector<Finding> findings_;
  long framesRun_ = 0;
  std::map<std::string, long> sceneFrames_;
};

// Parses `monkey --seed S --frames N [--physics on|off] [--trace FILE] [--replay FILE]`, runs it and reports; the
// exit code.
int RunMonkey(int argc, char** argv);

}  // namespace patrol::sim
