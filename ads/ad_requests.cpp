/*
 * Passes scene-level ad requests on to the two ad singletons. Showing and hiding go through the
 * facade, while the two load requests go straight to the ad manager and ask for slot 0.
 */
#include "ads/ad_requests.h"

#include "ads/admob_manager.h"
#include "ads/ads_controller.h"
#include "platform/log.h"

namespace patrol::ads {
namespace {
AdsController* Facade() { return AdsController::Instance.get(); }

// Without a facade it returns null before looking for the manager, so the warning is written only
// when a facade exists and the manager does not.
AdmobManager* Manager() {
  if (!Facade()) return nullptr;
  AdmobManager* m = AdmobManager::instance.get();
  if (!m) Log::Warning("Ad request skipped: the ad manager is missing");
  return m;
}
}  // namespace

void ShowBanner(int slot) {
  if (auto* f = Facade()) f->ShowBannerAd_Admob(slot);
}
void HideBanner(int slot) {
  if (auto* f = Facade()) f->HideBannerAd_Admob(slot);
}
void HideAllBanners() {
  if (auto* f = Facade()) f->HideAllBanners_Admob();
}
void ShowInterstitial() {
  if (auto* f = Facade()) f->ShowInterstitialAd_Admob();
}
void ShowRewarded(std::function<void()> onReward) {
  if (auto* f = Facade()) f->ShowRewardedAd_Admob(std::move(onReward));
}
void LoadRewarded() {
  if (auto* m = Manager()) m->RequestAndLoadRewardedAd(0);
}
void LoadInterstitial() {
  if (auto* m = Manager()) m->RequestAndLoadInterstitialAd(0);
}

}  // namespace patrol::ads
