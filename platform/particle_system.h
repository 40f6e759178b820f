#pragma once
// Particle effects (dust, smoke): the desktop client draws them while they play.
#include "platform/behaviour.h"

namespace patrol {

class ParticleSystem : public Behaviour {
 public:
  ParticleSystem() { wantsUpdate_ = false; }
  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_ && isActiveAndEnabled(); }

 private:
  bool playing_ = false;
};

}  // namespace patrol
