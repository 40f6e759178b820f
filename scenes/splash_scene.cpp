/*
 * Builds the splash screen: the persistent objects come first, then a canvas with a logo and a
 * loading panel that starts hidden, and last the splash component, which is handed both.
 */
#include "foundation/splash.h"
#include "platform/ui.h"
#include "scenes/game.h"

namespace patrol {

void BuildSplashScene(Engine& engine) {
  BuildPersistentObjects(engine);

  GameObject* canvas = engine.CreateObject("Canvas");
  GameObject* logo = engine.CreateObject("logo", canvas);
  logo->AddComponent<Image>("logo");
  GameObject* loading = engine.CreateObject("loadingpnl", canvas);
  loading->AddComponent<Image>("loading-background");
  engine.CreateObject("LoadingText", loading)->AddComponent<Text>("Loading...");
  loading->SetActive(false);

  auto* s = engine.CreateObject("splash")->AddComponent<splash>();
  s->loadingpnl = loading;
  s->logo = logo;
}

}  // namespace patrol
