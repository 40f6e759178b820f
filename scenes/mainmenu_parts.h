#pragma once
// The parts of the "Mainmenu" scene, each built into the menu controller's references.
#include "frontend/main_menu.h"

namespace patrol::menu_scene {

// The first-run profile set-up (both pages) under `canvas`; returns the set-up's container.
GameObject* BuildProfileSetup(Engine& e, GameObject* canvas);
// The daily reward calendar under `canvas`; returns its panel.
GameObject* BuildDailyRewards(Engine& e, GameObject* canvas, MainMenu* m, Canvas* mainCanvas, GameObject* camera);
// The prize wheel on its own canvas, hidden as built; returns that canvas.
GameObject* BuildPrizeWheel(Engine& e, GameObject* menuCanvas);

}  // namespace patrol::menu_scene
