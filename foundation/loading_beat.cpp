/*
 * Runs as a coroutine, so its waits, 2 + 3 = 5 seconds in all, do not block the caller's thread.
 */
#include "foundation/loading_beat.h"

#include "ads/ad_requests.h"

namespace patrol {

Sequence LoadingBeat(BeatAd ad, std::function<void()> halfway) {
  ads::ShowBanner(0);
  ads::ShowBanner(2);
  co_await Wait(2);
  if (ad == BeatAd::Interstitial) ads::ShowInterstitial();
  // The default argument is an empty function, and calling an empty std::function throws.
  if (halfway) halfway();
  co_await Wait(3);
}

}  // namespace patrol
