#pragma once
// The main menu scene's controller.
#include "platform/reflect.h"

namespace patrol {

class MainMenu : public Behaviour {
  PATROL_CLASS(MainMenu)
 public:
  static Ref<MainMenu> Instance;
  // Level counter of the current run, raised by each next-level step of the gameplay scene, up to 4.
  static int levelno;

  void Awake() override;
};

}  // namespace patrol
