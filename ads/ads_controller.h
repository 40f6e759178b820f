#pragma once
// The ad facade: the one object through which every scene asks for ads. It lives for the whole run, starts the ad
// manager when it wakes and puts a black backdrop behind full-screen ads.
#include <functional>

#include "platform/reflect.h"

namespace patrol {

class AdmobManager;

// Settings of a countdown-before-ad variant the game does not use; only its timer panel is hidden at start.
struct LoadingAdStuff {
  Ref<GameObject> timerPanel;
};

class AdsController : public Behaviour {
  PATROL_CLASS(AdsController)
 public:
  using Callback = std::function<void()>;

  static Ref<AdsController> Instance;
  static bool DebugMode;
  bool TestMode = true;
  Ref<AdmobManager> _admobManager;
  Ref<GameObject> BlackBackgroundImage;
  LoadingAdStuff loadingAdStuff;

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  void ShowBannerAd_Admob(int slot);
  void HideBannerAd_Admob(int slot);
  void HideAllBanners_Admob();
  void ShowInterstitialAd_Admob();
  void ShowInterstitial_Admob(int slot);
  void ShowRewardedAd_Admob(Callback onReward);
  void ShowRewardedAd_Admob(Callback onReward, Callback onFail);
  void ShowRewardedAd_Admob(int slot, Callback onReward, Callback onFail);
  void HideActiveBanners_All();
  void ShowActiveBanners_All();
  void PrintStatus(const std::string& text, bool isError);

 private:
  // The manager, or null after a warning naming the operation that needed it.
  AdmobManager* Manager(const char* operation) const;
};

}  // namespace patrol
