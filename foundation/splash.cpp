/*
 * Start sets the quality first and then starts LOADING, a sequence that carries on over later
 * frames until it loads the menu scene.
 */
#include "foundation/splash.h"

#include "ads/ad_requests.h"
#include "platform/engine.h"

namespace patrol {

const ClassInfo& splash::Class() {
  static const ClassInfo info =
      ClassBuilder<splash>("splash").field("loadingpnl", &splash::loadingpnl).field("logo", &splash::logo).build();
  return info;
}

void ChooseQualityByMemory() {
  Engine& e = Engine::Get();
  // The three ranges meet without overlap or gap, so one level is set: 2048 MB gives 0, 4096 MB
  // gives 1 and 4097 MB gives 2.
  if (e.device().systemMemoryMB <= 2048) e.SetQualityLevel(0);
  if (e.device().systemMemoryMB > 2048 && e.device().systemMemoryMB <= 4096) e.SetQualityLevel(1);
  if (e.device().systemMemoryMB > 4096) e.SetQualityLevel(2);
}

void splash::Start() {
  ChooseQualityByMemory();
  StartSequence("LOADING", LOADING());
}

Sequence splash::LOADING() {
  SetActive(loadingpnl, true);
  ads::ShowBanner(0);
  ads::ShowBanner(2);
  co_await Wait(5);
  Engine::Get().LoadScene("Mainmenu");
}

}  // namespace patrol
