#pragma once
// The game as the engine runs it: the build list of scenes and every reflected behaviour class.
#include "platform/engine.h"

namespace patrol {

// Build list: 0 "Splash", 1 "Mainmenu", 2 "Gameplay".
EngineConfig GameConfig();
// Makes every behaviour class known to reflection (its fields, operations and process-wide values).
void RegisterGameClasses();

// Scene builders, one per scene.
void BuildSplashScene(Engine& engine);
void BuildMainmenuScene(Engine& engine);
void BuildGameplayScene(Engine& engine);
// The objects that live for the whole run; the splash makes them.
void BuildPersistentObjects(Engine& engine);

}  // namespace patrol
