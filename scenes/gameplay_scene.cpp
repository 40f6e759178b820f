#include "level/game_manager.h"
#include "scenes/game.h"

namespace patrol {

// The map, vehicles and HUD are added with the level; for now the scene holds its controller.
void BuildGameplayScene(Engine& engine) { engine.CreateObject("GameManager")->AddComponent<GameManager>(); }

}  // namespace patrol
