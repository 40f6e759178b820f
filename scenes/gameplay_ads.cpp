/*
 * Builds the countdown display first and then the manager that refers to it, handing over the
 * panels and cutscenes to watch.
 */
#include "scenes/gameplay_ads.h"

#include "ads/interstitial_ad_manager.h"
#include "platform/ui.h"

namespace patrol {

GameObject* AddInterstitialAdManager(Engine& engine, Ref<GameObject> completepanel, Ref<GameObject> pausepanel,
                                     Ref<GameObject> LoadingPanel, Ref<GameObject> mobilePanel,
                                     const std::vector<Ref<GameObject>>& cutscenes) {
  GameObject* timer = engine.CreateObject("AdTimer");
  timer->AddComponent<UiRect>(1040.f, 20.f, 220.f, 60.f);
  timer->AddComponent<Image>("ad-timer");
  GameObject* label = engine.CreateObject("countdownText", timer);
  label->AddComponent<UiRect>(0.f, 0.f, 220.f, 60.f);
  Text* text = label->AddComponent<Text>("");
  // The display starts hidden, together with the label under it.
  timer->SetActive(false);

  GameObject* holder = engine.CreateObject("InterstitialAdManager");
  auto* m = holder->AddComponent<InterstitialAdManager>();
  m->timerImage = timer;
  m->countdownText = text;
  // The four panels keep the first four places and the cutscenes follow; an empty cutscene list
  // adds nothing.
  m->monitoredObjects = {completepanel, pausepanel, LoadingPanel, mobilePanel};
  m->monitoredObjects.insert(m->monitoredObjects.end(), cutscenes.begin(), cutscenes.end());
  return holder;
}

}  // namespace patrol
