#pragma once
// A figure's walk: while its object moves over the ground, its legs and arms (child objects that turn about their
// own x axis, at the hips and shoulders) swing back and forth, the left and right sides and the arms against the
// legs in opposite phase; standing, they come to rest. A figure whose animator says it was hit falls over backwards,
// about its feet, and lies on the ground.
#include <vector>

#include "platform/math.h"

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
  float feet = 0.88f;                 // metres below the object's origin where its feet stand

  // How wide the legs swing now, in degrees either way.
  float swing() const { return swing_; }
  // Degrees the figure has fallen over: 0 standing, 90 lying.
  float fallen() const { return fallen_; }

  void Update() override;

 private:
  struct Rest {
    Ref<GameObject> part;
    Vector3 position;
    Quaternion rotation;
  };
  void Fall(float dt);
  std::vector<Rest> rest_;  // the figure's parts as they stood when it was hit
  float fallen_ = 0;
  Vector3 last_;
  bool placed_ = false;
  float phase_ = 0;  // radians
  float swing_ = 0;
};

}  // namespace patrol
