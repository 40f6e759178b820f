#pragma once
// A small engine with scenes made by the test, and a behaviour that records the hooks it receives.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace patrol::testing {

// Every hook as "<name>.<hook>" in the order received.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class Recorder : public Behaviour {
 public:
  std::string id;
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onStart;
  explicit Recorder(std::string i) : id(std::move(i)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnTriggerEnter(Collider&) override { Note("TriggerEnter"); }
  void OnTriggerExit(Collider&) override { Note("TriggerExit"); }
  void OnCollisionEnter(const Collision&) override { Note("CollisionEnter"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* hook) { Journal().push_back(id + "." + hook); }
};

// Engine with two scenes, "A" (index 0) and "B" (index 1), built by functions the test sets.
struct EngineFixture {
  Host host;
  std::function<void(Engine&)> buildA = [](Engine&) {};
  std::function<void(Engine&)> buildB = [](Engine&) {};
  std::unique_ptr<Engine> engine;

  Engine& Launch() {
    Journal().clear();
    EngineConfig config;
    config.buildList = {{"A", [this](Engine& e) { buildA(e); }}, {"B", [this](Engine& e) { buildB(e); }}};
    engine = std::make_unique<Engine>(config, host);
    engine->Launch();
    return *engine;
  }
  void Frames(int n, double step = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine->Frame(step);
  }
  // The journal entries that mention `what`, in order.
  static std::vector<std::string> Only(const std::string& what) {
    std::vector<std::string> out;
    for (auto& j : Journal())
      if (j.find(what) != std::string::npos) out.push_back(j);
    return out;
  }
};

}  // namespace patrol::testing
