#pragma once
// Scrolls the main texture of its object's own material at a steady speed.
#include "platform/renderer.h"
#include "platform/reflect.h"

namespace patrol {

class AnimatedUVs : public Behaviour {
  PATROL_CLASS(AnimatedUVs)
 public:
  float speedY = 0.5f;
  float speedx = 0;

  void Start() override;
  void Update() override;

 private:
  float offsety = 0;
  float offsetx = 0;
  Ref<Renderer> rend;
  bool warned_ = false;
};

}  // namespace patrol
