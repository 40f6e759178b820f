#include "scenes/game.h"

#include "scenes/classes.h"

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
  RegisterFoundationClasses();
  RegisterLevelClasses();
  RegisterMissionClasses();
  RegisterFrontendClasses();
  RegisterRewardsClasses();
  RegisterAdsClasses();
  RegisterDressingClasses();
}

}  // namespace patrol
