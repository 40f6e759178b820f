#include "level/game_manager.h"

namespace patrol {

Ref<GameManager> GameManager::instance;
int GameManager::activePlayerIndex = -1;

const ClassInfo& GameManager::Class() {
  static const ClassInfo info = ClassBuilder<GameManager>("GameManager")
                                    .staticField("instance", &GameManager::instance)
                                    .staticField("activePlayerIndex", &GameManager::activePlayerIndex, -1)
                                    .build();
  return info;
}

void GameManager::Awake() { instance = this; }

}  // namespace patrol
