/*
 * Assembles what the engine needs to run the game, registering the behaviour classes before
 * handing over the scene builders.
 */
#include "scenes/game.h"

#include "ads/classes.h"
#include "dressing/classes.h"
#include "foundation/classes.h"
#include "frontend/classes.h"
#include "level/classes.h"
#include "missions/classes.h"
#include "rewards/classes.h"

namespace patrol {

EngineConfig GameConfig() {
  RegisterGameClasses();
  EngineConfig config;
  // A scene's position here is its build index, so inserting one earlier shifts those after it.
  config.buildList = {
      {"Splash", BuildSplashScene},
      {"Mainmenu", BuildMainmenuScene},
      {"Gameplay", BuildGameplayScene},
  };
  config.buildPersistent = BuildPersistentObjects;
  return config;
}

void RegisterGameClasses() {
  RegisterFoundationClasses();
  RegisterLevelClasses();
  RegisterMissionClasses();
  RegisterFrontendClasses();
  RegisterRewardsClasses();
  RegisterAdsClasses();
  RegisterDressingClasses();
}

}  // namespace patrol
