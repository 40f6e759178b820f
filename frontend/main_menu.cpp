#include "frontend/main_menu.h"

namespace patrol {

Ref<MainMenu> MainMenu::Instance;
int MainMenu::levelno = 0;

const ClassInfo& MainMenu::Class() {
  static const ClassInfo info = ClassBuilder<MainMenu>("MainMenu")
                                    .staticField("Instance", &MainMenu::Instance)
                                    .staticField("levelno", &MainMenu::levelno, 0)
                                    .build();
  return info;
}

void MainMenu::Awake() { Instance = this; }

}  // namespace patrol
