#pragma once
// Spins its object about its own chosen axes at a steady rate.
#include "platform/reflect.h"

namespace patrol {

class Rotation : public Behaviour {
  PATROL_CLASS(Rotation)
 public:
  bool x = false;
  bool y = false;
  bool z = false;
  float speed = 0;  // degrees per second for every chosen axis

  void Update() override;

 private:
  // This frame's turn about one of its own axes (0, 1, 2: x, y, z) by `step` degrees, worked out again only when the
  // step changes: a steady frame rate gives the same step every frame.
  const Quaternion& TurnAbout(int axis, float step);
  struct Turn {
    bool known = false;
    float step = 0;
    Quaternion turn;
  };
  Turn turns_[3];
};

}  // namespace patrol
