/*
 * Plays the scripted demo and prints what happens. RunDemo starts an app with physics on and
 * passes one Narrator through the menu, gameplay and mission stretches, stopping at the first that
 * fails. The Narrator receives log lines through a listener and, after each frame it runs,
 * compares scene, ad counts and score with the last ones seen to report changes.
 */
#include "apps/sim/demo.h"

#include <chrono>
#include <cstdio>

#include "foundation/saved_keys.h"
#include "platform/ads_sdk/sdk.h"
#include "platform/log.h"

namespace patrol::sim {

Narrator::Narrator(SimApp& app) : app_(app) {
  Log::SetEcho(false);
  Log::SetListener([this](const LogLine& l) { Say(std::string(ToString(l.level)) + ": " + l.text); });
}

// The listener captures this object, so it must be removed before the object is gone. Flushing
// first keeps the count of a final repeated line.
Narrator::~Narrator() {
  FlushRepeats();
  Log::SetListener(nullptr);
}

// Prints a message at once and only counts equal ones that follow: A, A, A, B gives A, "2 more
// times", B. Before an engine exists the stamp is 0.
void Narrator::Say(const std::string& what) const {
  double t = app_.engine() ? app_.engine()->time().time : 0.0;
  if (what == last_) {
    ++repeats_;
    return;
  }
  FlushRepeats();
  last_ = what;
  Print(what, t);
}

void Narrator::Print(const std::string& line, double time) const {
  if (!quiet) std::printf("[%8.3f] %s\n", time, line.c_str());
}

void Narrator::FlushRepeats() const {
  if (repeats_ > 0 && !quiet) std::printf("           (the line above %d more times)\n", repeats_);
  repeats_ = 0;
}

// Time is counted in frame steps, not by the wall clock. `done` is asked after each frame, and
// without one the full run returns true.
bool Narrator::RunUntil(double seconds, const std::function<bool()>& done) {
  for (double t = 0; t < seconds; t += app_.step) {
    app_.Frame();
    Observe();
    if (done && done()) return true;
  }
  return !done;
}

void Narrator::Observe() {
  Engine* e = app_.engine();
  if (e->activeSceneName() != scene_) {
    scene_ = e->activeSceneName();
    Say("scene loaded: \"" + scene_ + "\" (build index " + std::to_string(e->activeSceneIndex()) + ")");
  }
  if (adsdk::Sdk* sdk = adsdk::Sdk::Current()) {
    for (int f = 0; f < adsdk::kFormatCount; ++f) {
      auto format = static_cast<adsdk::AdFormat>(f);
      if (sdk->shown(format) > adsShown_[f]) Say(std::string("ad shown: ") + adsdk::FormatName(format));
      adsShown_[f] = sdk->shown(format);
    }
  }
  int score = app_.store().GetInt(keys::Score, 0);
  if (score != score_) {
    Say("coins paid: " + std::to_string(score - score_) + " (Score " + std::to_string(score) + ")");
    score_ = score;
  }
}

namespace {

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// How fast the drive ran against real time, and the whole demo's wall time.
void SayFigures(const Narrator& n, double demoWall) {
  char line[160];
  std::snprintf(line, sizeof line,
                "demo: driving took %.1f s of game time in %.1f ms (%.0f times real time); the "
                "whole demo %.0f ms",
                n.driving.game, n.driving.wall * 1000, n.driving.wall > 0 ? n.driving.game / n.driving.wall : 0.0,
                demoWall * 1000);
  n.Say(line);
}

}  // namespace

int RunDemo(const std::function<void(SimApp&)>& prepare) {
  const double began = WallSeconds();
  SimApp app;
  app.physics = true;  // the demo drives for real
  if (prepare) prepare(app);
  // Declared after the app, so it is destroyed first and its reference stays valid.
  Narrator n(app);
  n.Say("app start: device memory " + std::to_string(app.host().device.systemMemoryMB) + " MB");
  app.Start();
  n.Observe();
  n.Say("quality level " + std::to_string(app.engine()->qualityLevel()));
  if (!n.RunUntil(6, [&] { return n.InScene("Mainmenu"); })) return 1;
  if (!DemoMenu(n) || !DemoGameplay(n) || !DemoMission(n)) {
    n.Say("demo broke off");
    return 1;
  }
  n.Say("demo finished");
  SayFigures(n, WallSeconds() - began);
  return 0;
}

}  // namespace patrol::sim
