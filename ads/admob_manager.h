#pragma once
// The ad manager: loads and shows every ad format through the mobile ads SDK, keeps the slots of each format and
// tracks which full-screen ad is up. It lives for the whole run.
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads_sdk/ads.h"
#include "platform/datetime.h"
#include "platform/reflect.h"

namespace patrol {

class AdsConsentController;

enum class BannerAdSize {
  Banner = 0,
  MediumRectangle,
  IABBanner,
  Leaderboard,
  adaptiveSize,
  adaptiveCustomSize_500,
  collapsible
};

// Unit settings of one banner slot.
struct _bannerAd {
  _bannerAd() = default;
  _bannerAd(std::string android, std::string ios, adsdk::AdPosition position, BannerAdSize size)
      : ANDROID(std::move(android)), IOS(std::move(ios)), adPosition(position), adSize(size) {}

  std::string ANDROID;
  std::string IOS;
  adsdk::AdPosition adPosition = adsdk::AdPosition::Top;
  BannerAdSize adSize = BannerAdSize::Banner;
  // Works the SDK size out from `adSize` (adaptive sizes for the orientation of this moment) and keeps it.
  adsdk::AdSize sdkAdSize();

 private:
  adsdk::AdSize _adsize;
};

// Unit settings of one full-screen slot, and of the app-open ad.
struct interstitialAd {
  std::string ANDROID, IOS;
};
struct rewardedAd {
  std::string ANDROID, IOS;
};
struct rewardedInterstitialAd {
  std::string ANDROID, IOS;
};
struct _appOpen {
  std::string ANDROID, IOS;
};

// The ad network's published test unit ids.
namespace test_ids {
inline constexpr const char* Banner = "ca-app-pub-3940256099942544/6300978111";
inline constexpr const char* Interstitial = "ca-app-pub-3940256099942544/1033173712";
inline constexpr const char* Rewarded = "ca-app-pub-3940256099942544/5224354917";
inline constexpr const char* RewardedInterstitial = "ca-app-pub-3940256099942544/5354046379";
inline constexpr const char* AppOpen = "ca-app-pub-3940256099942544/9257395921";
}  // namespace test_ids

// The row of traits of one full-screen format (admob_fullscreen.cpp).
template <class Ad, class Unit>
struct FullScreenFormat;

class AdmobManager : public Behaviour {
  PATROL_CLASS(AdmobManager)
 public:
  using Callback = std::function<void()>;

  static Ref<AdmobManager> instance;
  adsdk::Event<> FullScreenAd_Shown;
  adsdk::Event<> FullScreenAd_Closed;
  bool testMode = true;
  bool lowRam = false;
  bool useMediation = false;
  std::map<std::string, std::string> tempdict;
  int bannerInc = 0;
  static bool DictUpdated;

  // --- Start-up ---
  static std::optional<bool> _isInitialized;
  Ref<AdsConsentController> _consentController;
  bool useRemoteConfig = false;
  bool StopShowingAdsOnLowEndDevices = false;
  int minRamSize_GB = 1;
  float deviceRam = 0;

  // --- Banners ---
  std::vector<_bannerAd> bannerAdUnit;
  std::vector<std::string> bannerAdId;
  std::vector<std::shared_ptr<adsdk::BannerView>> _bannerViews;
  std::vector<bool> _bannerLoaded;
  std::vector<bool> _bannerShowing;
  std::vector<bool> _bannerShowingForAllADs;
  bool HideBannerWhenShowingFullScreenAd = false;

  // --- Full-screen slots ---
  std::vector<interstitialAd> interstitialAdUnit;
  std::vector<std::string> InterstitialAdId;
  std::vector<std::shared_ptr<adsdk::InterstitialAd>> _interstitialAd;
  bool isShowingInterstitial = false;
  std::vector<rewardedAd> rewardedAdUnit;
  std::vector<std::string> RewardedAdId;
  std::vector<std::shared_ptr<adsdk::RewardedAd>> _rewardedAd;
  bool isShowingRewarded = false;
  std::vector<rewardedInterstitialAd> rewardedInterstitialAdUnit;
  std::vector<std::string> RewardedInterstitialAdId;
  std::vector<std::shared_ptr<adsdk::RewardedInterstitialAd>> _rewardedInterstitialAd;
  bool isShowingRewardedInterstitial = false;

  // --- App-open ad ---
  _appOpen appOpenAdUnit;
  std::string appOpenAdId;
  std::shared_ptr<adsdk::AppOpenAd> _appOpenAd;
  static constexpr std::chrono::hours TIMEOUT{4};
  DateTime _expireTime = DateTime::MinValue();
  bool isShowingAppOpen = false;
  bool CanShowAppOpen = true;
  bool CanShowAppOpenAtStartup = true;
  bool HideTopBannersWhenShowingAppOpen = false;
  bool firstrun = false;

  void OnEnable() override;
  void OnDestroy() override;
  void PrintStatus(const std::string& text, bool isError);

  // Banners
  void ShowBannerAd(int slot);
  void HideBannerAd(int slot);
  void HideActiveBanners();
  void ShowActiveBanners();
  void HideActiveBannersForAppOpen();
  void ShowActiveBannersForAppOpen();
  void DestroyBannerAd(int slot);

  // Full-screen slots
  void RequestAndLoadRewardedAd(int slot);
  void ShowRewardedAd(int slot, Callback onReward, Callback onFail);
  void DestroyRewardedAd(int slot);
  void RequestAndLoadInterstitialAd(int slot);
  void ShowInterstitialAd(int slot);
  void DestroyInterstitialAd(int slot);
  void RequestAndLoadRewardedInterstitialAd(int slot);
  void ShowRewardedInterstitalAd(int slot, Callback onReward, Callback onFail);
  void DestroyRewardedInterstitialAd(int slot);
  bool AnyFullScreenAdShowing() const;
  bool AnyFullScreenAdShowing_Admob() const { return AnyFullScreenAdShowing(); }

  // App-open ad
  void LoadAppOpenAd();
  void ShowAppOpenAdIfAvailable();
  void DestroyAppOpenAd();

  // Start-up
  void StartFunctions();
  void RemoteConfigUpdate();
  void JsonDataUpdate();

  // Loads this manager has asked the SDK for, per format and slot (the app-open ad is slot 0).
  int LoadRequests(adsdk::AdFormat format, int slot) const;

 private:
  // Banners
  std::shared_ptr<adsdk::BannerView> RequestBanner(int slot);
  adsdk::AdRequest CreateAdRequest() const { return {}; }
  void OnBannerAdLoaded(int slot);
  void OnBannerAdLoadFailed(const adsdk::AdError& error, int slot);
  bool BannerSlotOk(int slot, const char* operation) const;
  // Full-screen slots
  // One slot type serves the three formats; a format's row of traits gives its fields, texts and close order.
  template <class Ad, class Unit>
  void RequestSlot(const FullScreenFormat<Ad, Unit>& format, int slot);
  template <class Ad, class Unit>
  void AttachSlot(const FullScreenFormat<Ad, Unit>& format, const std::shared_ptr<Ad>& ad, int slot);
  template <class Ad, class Unit>
  bool ShowAllowed(const FullScreenFormat<Ad, Unit>& format);
  template <class Ad, class Unit, class Present>
  bool PresentIfReady(const FullScreenFormat<Ad, Unit>& format, int slot, Present present);
  template <class Ad, class Unit>
  void DestroySlot(const FullScreenFormat<Ad, Unit>& format, int slot);
  static std::function<void(adsdk::Reward)> RewardOnce(Callback onReward);
  // App-open ad
  void OnAppOpenLoaded(const std::shared_ptr<adsdk::AppOpenAd>& ad);
  void OnAppStateChanged(adsdk::AppState state);
  void RegisterEventHandlers(const std::shared_ptr<adsdk::AppOpenAd>& ad);
  void SetBackdrop(bool shown);
  // Start-up
  void StartStuff();
  void InitiliazeStuff();
  void Start_UserConsent();
  void InitializeAdsConsent();
  void OnConsentGathered(std::optional<std::string> error);
  void InitializeAdsSdk();
  void OnSdkInitialized(std::optional<adsdk::InitStatus> status);
  Sequence InitiliazeAdUnits();
  void AssignRemoteConfigValues();
  bool CanRequestAds() const;
  // The analytics record of one paid impression.
  void PaidEvent(const std::optional<adsdk::AdValue>& value, const std::string& formatText, const std::string& unitId);
  void CountLoad(adsdk::AdFormat format, int slot);

  int appStateToken_ = 0;
  std::array<std::vector<int>, adsdk::kFormatCount> loadRequests_;
};

}  // namespace patrol
