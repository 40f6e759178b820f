#pragma once
// The ad facade: the one object through which every scene asks for ads. It lives for the whole run.
#include <functional>

#include "platform/reflect.h"

namespace patrol {

class AdsController : public Behaviour {
  PATROL_CLASS(AdsController)
 public:
  static Ref<AdsController> Instance;
  static bool DebugMode;

  void ShowBannerAd_Admob(int slot);
  void HideBannerAd_Admob(int slot);
  void HideAllBanners_Admob();
  void ShowInterstitialAd_Admob();
  void ShowRewardedAd_Admob(std::function<void()> onReward);
};

}  // namespace patrol
