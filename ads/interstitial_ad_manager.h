#pragma once
// The recurring ad countdown of a scene: a small timer during the last five seconds of every 90, pushed back while a
// watched panel is open, and an interstitial through the facade at the end of each countdown.
#include <vector>

#include "platform/reflect.h"
#include "platform/ui.h"

namespace patrol {

class InterstitialAdManager : public Behaviour {
  PATROL_CLASS(InterstitialAdManager)
 public:
  Ref<GameObject> timerImage;
  Ref<Text> countdownText;
  std::vector<Ref<GameObject>> monitoredObjects;
  float interval = 90;
  float countdownTime = 90;

  void Start() override;
  void Update() override;
  bool CheckForActiveObjects();
  void ShowInterstitialAd();

 private:
  Sequence AdCountdown();
  void EndCountdown();

  bool adCountdownActive = false;
  bool warnedUnset_ = false;
};

}  // namespace patrol
