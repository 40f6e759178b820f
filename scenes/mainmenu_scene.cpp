#include "frontend/main_menu.h"
#include "scenes/game.h"

namespace patrol {

// The menu's panels and widgets are added with the front end; for now the scene holds its controller.
void BuildMainmenuScene(Engine& engine) { engine.CreateObject("MainMenu")->AddComponent<MainMenu>(); }

}  // namespace patrol
