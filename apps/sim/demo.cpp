#include "apps/sim/demo.h"

#include <cstdio>
#include <functional>
#include <string>

#include "apps/sim/sim_app.h"
#include "foundation/saved_keys.h"
#include "platform/log.h"

namespace patrol::sim {
namespace {

// Prints log lines, scene loads and coin payments as the demo's frames run.
class Narrator {
 public:
  explicit Narrator(SimApp& app) : app_(app) {
    Log::SetEcho(false);
    Log::SetListener([this](const LogLine& l) { Say(std::string(ToString(l.level)) + ": " + l.text); });
  }
  ~Narrator() { Log::SetListener(nullptr); }

  void Say(const std::string& what) const {
    double t = app_.engine() ? app_.engine()->time().time : 0.0;
    std::printf("[%8.3f] %s\n", t, what.c_str());
  }

  // Runs frames until `done` holds or `seconds` of real time have passed; reports scenes and coins on the way.
  bool RunUntil(double seconds, const std::function<bool()>& done) {
    for (double t = 0; t < seconds; t += app_.step) {
      app_.Frame();
      Observe();
      if (done && done()) return true;
    }
    return !done;
  }

  void Observe() {
    Engine* e = app_.engine();
    if (e->activeSceneName() != scene_) {
      scene_ = e->activeSceneName();
      Say("scene loaded: \"" + scene_ + "\" (build index " + std::to_string(e->activeSceneIndex()) + ")");
    }
    int score = app_.store().GetInt(keys::Score, 0);
    if (score != score_) {
      Say("coins paid: " + std::to_string(score - score_) + " (Score " + std::to_string(score) + ")");
      score_ = score;
    }
  }

 private:
  SimApp& app_;
  std::string scene_;
  int score_ = 0;
};

}  // namespace

int RunDemo() {
  SimApp app;
  Narrator n(app);
  n.Say("app start: device memory " + std::to_string(app.host().device.systemMemoryMB) + " MB");
  app.Start();
  n.Observe();
  n.Say("quality level " + std::to_string(app.engine()->qualityLevel()));
  auto in = [&](const char* scene) { return [&app, scene] { return app.engine()->activeSceneName() == scene; }; };
  if (!n.RunUntil(6, in("Mainmenu"))) return 1;
  // The menu's level selection leads on from here once the front end exists; until then the demo walks on itself.
  n.Say("demo: on to the gameplay scene");
  app.engine()->LoadScene("Gameplay");
  if (!n.RunUntil(1, in("Gameplay"))) return 1;
  n.RunUntil(2, nullptr);
  n.Say("demo finished");
  return 0;
}

}  // namespace patrol::sim
