#pragma once
// Timeline objects: a cut-scene that plays from its start each time its object becomes active, for its length.
#include <string>

#include "platform/behaviour.h"
#include "platform/engine.h"

namespace patrol {

class Timeline : public Behaviour {
 public:
  std::string asset;    // the cut-scene it plays
  double duration = 0;  // seconds
  double time = 0;      // seconds played since it became active

  Timeline() = default;
  Timeline(std::string a, double length) : asset(std::move(a)), duration(length) {}

  bool playing() const { return isActiveAndEnabled() && time < duration; }
  void OnEnable() override { time = 0; }
  void Update() override {
    if (time < duration) time += Engine::Get().time().deltaTime;
  }
};

}  // namespace patrol
