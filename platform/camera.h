#pragma once
// Cameras: what the player sees through, up to the far clip distance.
#include "platform/behaviour.h"

namespace patrol {

class Camera : public Behaviour {
 public:
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  Camera() { wantsUpdate_ = false; }
};

}  // namespace patrol
