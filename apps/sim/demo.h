#pragma once
// The scripted road through the game that `patrol-sim demo` plays, printed with game-time stamps.
#include <functional>
#include <string>

#include "apps/sim/sim_app.h"

namespace patrol::sim {

// Prints log lines, scene loads and coin payments as the demo's frames run.
class Narrator {
 public:
  explicit Narrator(SimApp& app);
  ~Narrator();

  void Say(const std::string& what) const;
  // Nothing is printed while set (a run that only watches the screens).
  static inline bool quiet = false;
  // Runs frames until `done` holds or `seconds` of real time have passed; false when `done` never held.
  bool RunUntil(double seconds, const std::function<bool()>& done);
  // Runs frames for `seconds` of real time.
  void Run(double seconds) { RunUntil(seconds, nullptr); }
  void Observe();
  bool InScene(const char* scene) const { return app_.engine()->activeSceneName() == scene; }
  SimApp& app() { return app_; }

  // Game and wall seconds the driving stretches took, for the figures printed at the end.
  struct Clock {
    double game = 0;
    double wall = 0;
  } driving;

 private:
  // A log line that repeats frame after frame is printed once, with its count when something else comes.
  void Print(const std::string& line, double time) const;
  void FlushRepeats() const;

  SimApp& app_;
  mutable std::string last_;
  mutable int repeats_ = 0;
  std::string scene_;
  int score_ = 0;
  int adsShown_[5] = {};
};

// The stretches of the road, each owned by the subsystem it shows; each returns false when the road broke off.
bool DemoMenu(Narrator& n);
bool DemoGameplay(Narrator& n);
bool DemoMission(Narrator& n);

// `prepare` sets up the phone before the app starts.
int RunDemo(const std::function<void(SimApp&)>& prepare = nullptr);

}  // namespace patrol::sim
