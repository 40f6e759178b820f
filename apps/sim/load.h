#pragma once
// `patrol-sim load`: a yardstick of the engine's own cost per behaviour and frame, on a scene of many small actors.
#include <memory>

#include "platform/engine.h"

namespace patrol::sim {

// One actor: every frame `counter += delta; if (flag && target) counter += 1;`, and a sequence that flips `flag`
// forever, every 1 + ((index x 0.37) mod 2) seconds of scaled time.
class LoadActor : public Behaviour {
 public:
  int index = 0;
  double counter = 0;
  bool flag = false;
  int flips = 0;
  Ref<GameObject> target;

  void Start() override;
  void Update() override;
  double Period() const;

 private:
  Sequence Flip();
};

// An engine running a scene of `actors` plain objects, each carrying a LoadActor whose target is the next object.
class LoadWorld {
 public:
  explicit LoadWorld(int actors);
  ~LoadWorld();
  LoadWorld(const LoadWorld&) = delete;
  LoadWorld& operator=(const LoadWorld&) = delete;

  static constexpr double kStep = 1.0 / 60.0;
  void Frame() { engine_->Frame(kStep); }
  Engine& engine() { return *engine_; }

 private:
  Host host_;
  std::unique_ptr<Engine> engine_;
};

// Parses `load --actors N --frames F`, runs the frames and prints the one result line; the exit code.
int RunLoad(int argc, char** argv);

}  // namespace patrol::sim
