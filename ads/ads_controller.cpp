#include "ads/ads_controller.h"

namespace patrol {

Ref<AdsController> AdsController::Instance;
bool AdsController::DebugMode = false;

const ClassInfo& AdsController::Class() {
  static const ClassInfo info = ClassBuilder<AdsController>("AdsController")
                                    .staticField("Instance", &AdsController::Instance)
                                    .staticField("DebugMode", &AdsController::DebugMode, false)
                                    .op("ShowBannerAd_Admob", &AdsController::ShowBannerAd_Admob)
                                    .op("HideBannerAd_Admob", &AdsController::HideBannerAd_Admob)
                                    .op("HideAllBanners_Admob", &AdsController::HideAllBanners_Admob)
                                    .op("ShowInterstitialAd_Admob", &AdsController::ShowInterstitialAd_Admob)
                                    .build();
  return info;
}

// The facade's answers to the requests come with the ad manager; until then no facade object is created.
void AdsController::ShowBannerAd_Admob(int) {}
void AdsController::HideBannerAd_Admob(int) {}
void AdsController::HideAllBanners_Admob() {}
void AdsController::ShowInterstitialAd_Admob() {}
void AdsController::ShowRewardedAd_Admob(std::function<void()>) {}

}  // namespace patrol
