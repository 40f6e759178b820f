#include "scenes/game.h"

#include "ads/admob_manager.h"
#include "ads/ads_controller.h"
#include "foundation/scene_load.h"
#include "foundation/splash.h"
#include "frontend/main_menu.h"
#include "level/game_manager.h"
#include "platform/reflect.h"

namespace patrol {

EngineConfig GameConfig() {
  RegisterGameClasses();
  EngineConfig config;
  config.buildList = {
      {"Splash", BuildSplashScene},
      {"Mainmenu", BuildMainmenuScene},
      {"Gameplay", BuildGameplayScene},
  };
  config.buildPersistent = BuildPersistentObjects;
  return config;
}

void RegisterGameClasses() {
  for (const ClassInfo* info : {&splash::Class(), &SceneLoad::Class(), &MainMenu::Class(), &GameManager::Class(),
                                &AdsController::Class(), &AdmobManager::Class()})
    Registry::Add(*info);
}

// The ad facade and manager join here once the simulated ads SDK exists; until then ad requests are skipped.
void BuildPersistentObjects(Engine&) {}

}  // namespace patrol
