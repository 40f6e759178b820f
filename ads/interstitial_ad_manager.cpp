/*
 * Runs an endless countdown that ends in an interstitial. Start launches the AdCountdown sequence,
 * which lowers countdownTime every frame, while Update reads the same field to draw the timer.
 */
#include "ads/interstitial_ad_manager.h"

#include <cmath>
#include <string>

#include "ads/ad_requests.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/math.h"

namespace patrol {

const ClassInfo& InterstitialAdManager::Class() {
  static const ClassInfo info = ClassBuilder<InterstitialAdManager>("InterstitialAdManager")
                                    .field("timerImage", &InterstitialAdManager::timerImage)
                                    .field("countdownText", &InterstitialAdManager::countdownText)
                                    .field("monitoredObjects", &InterstitialAdManager::monitoredObjects)
                                    .field("interval", &InterstitialAdManager::interval)
                                    .field("countdownTime", &InterstitialAdManager::countdownTime)
                                    .field("adCountdownActive", &InterstitialAdManager::adCountdownActive)
                                    .op("CheckForActiveObjects", &InterstitialAdManager::CheckForActiveObjects)
                                    .op("ShowInterstitialAd", &InterstitialAdManager::ShowInterstitialAd)
                                    .build();
  return info;
}

void InterstitialAdManager::Start() { StartSequence("AdCountdown", AdCountdown()); }

Sequence InterstitialAdManager::AdCountdown() {
  adCountdownActive = true;
  countdownTime = interval;
  for (;;) {
    co_await NextFrame();
    // Tested before the subtraction, so a clock that runs out shows its ad one frame later, after
    // the panel check below has had its chance to push it back.
    if (countdownTime <= 0) EndCountdown();
    countdownTime -= static_cast<float>(Engine::Get().time().deltaTime);
    // With a watched panel open, 4.9 becomes 20 and the timer disappears; about 15 seconds pass
    // before the panels are checked again.
    if (countdownTime <= 5 && CheckForActiveObjects()) {
      countdownTime = 20;
      SetActive(timerImage, false);
    }
  }
}

// The countdown's text promises an ad, so its end shows one through the facade.
void InterstitialAdManager::EndCountdown() {
  adCountdownActive = false;
  SetActive(timerImage, false);
  ads::ShowInterstitial();
  // An interval set in the scene therefore governs only the first countdown; later ones last 90
  // seconds.
  interval = 90;
  adCountdownActive = true;
  countdownTime = interval;
}

void InterstitialAdManager::Update() {
  if (!adCountdownActive || countdownTime > 5) return;
  SetActive(timerImage, true);
  // Rounded up, so 4.2 reads as 5 and 0.3 still reads as 1.
  if (countdownText)
    countdownText->text = "Ad loads in: " + std::to_string(SaturatingInt<int>(std::ceil(countdownTime)));
}

bool InterstitialAdManager::CheckForActiveObjects() {
  for (const Ref<GameObject>& o : monitoredObjects) {
    if (!o) {
      // The check repeats every frame near the end of a countdown, so the flag limits the warning
      // to one per component.
      if (!warnedUnset_) Log::Warning("InterstitialAdManager: a watched object is not set; it is skipped");
      warnedUnset_ = true;
      continue;
    }
    if (o->activeInHierarchy()) return true;
  }
  return false;
}

// Kept for the scene's controls; the countdown shows its interstitial itself.
void InterstitialAdManager::ShowInterstitialAd() {}

}  // namespace patrol
