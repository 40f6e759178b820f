#pragma once
// A boot helper: as soon as its scene starts it loads the scene at build index 1.
#include "platform/reflect.h"

namespace patrol {

class SceneLoad : public Behaviour {
  PATROL_CLASS(SceneLoad)
 public:
  void Start() override;
};

}  // namespace patrol
