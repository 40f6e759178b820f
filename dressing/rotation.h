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
};

}  // namespace patrol
