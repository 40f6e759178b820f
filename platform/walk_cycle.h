#pragma once
// A figure's walk: while its object moves over the ground, its legs and arms (child objects that turn about their
// own x axis, at the hips and shoulders) swing back and forth, the left and right sides and the arms against the
// legs in opposite phase; standing, they come to rest.
#include <vector>

#include "platform/behaviour.h"
#include "platform/ref.h"

namespace patrol {

class WalkCycle : public Behaviour {
 public:
  std::vector<Ref<GameObject>> legs;  // left, right
  std::vector<Ref<GameObject>> arms;  // left, right
  float strideDegrees = 32;           // the legs' swing either way at full pace
  float cycleLength = 1.4f;           // metres walked per full cycle (two steps)
  float fullPace = 3;                 // metres per second at which the swing is widest

  // How wide the legs swing now, in degrees either way.
  float swing() const { return swing_; }

  void Update() override;

 private:
  Vector3 last_;
  bool placed_ = false;
  float phase_ = 0;  // radians
  float swing_ = 0;
};

}  // namespace patrol
