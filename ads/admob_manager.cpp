/*
 * Holds the state and the common helpers that the banner, full-screen and app-open code relies on.
 * Enabling a manager publishes it as the singleton, and destroying it ends its app-state
 * subscription. Every load is tallied here just before the SDK is asked, and paid impressions of
 * the full-screen and app-open ads end up here on their way to the analytics recorder. The class
 * table exposes fields and operations by name, and banner requests take their SDK size from the
 * settings conversion at the end.
 */
#include "ads/admob_manager.h"

#include <cstdint>

#include "ads/ads_consent_controller.h"
#include "ads/ads_controller.h"
#include "ads/analytics_handler.h"
#include "platform/ads_sdk/sdk.h"
#include "platform/log.h"

namespace patrol {

Ref<AdmobManager> AdmobManager::instance;
bool AdmobManager::DictUpdated = false;
std::optional<bool> AdmobManager::_isInitialized;

namespace {
// The tri-state `_isInitialized` as text: "unset", "false" or "true".
FieldInfo InitializedField() {
  FieldInfo f;
  f.name = "_isInitialized";
  f.kind = FieldKind::String;
  f.isStatic = true;
  // The field is static, so both the getter and the setter ignore the object they are handed.
  f.get = [](const Behaviour*) -> std::string {
    const auto& v = AdmobManager::_isInitialized;
    return !v ? "unset" : (*v ? "true" : "false");
  };
  // Accepts exactly the three texts the getter produces. Anything else, "True" for instance,
  // returns false and leaves the value unchanged.
  f.set = [](Behaviour*, std::string_view s) {
    if (s == "unset")
      AdmobManager::_isInitialized.reset();
    else if (s == "true" || s == "false")
      AdmobManager::_isInitialized = (s == "true");
    else
      return false;
    return true;
  };
  f.reset = [] { AdmobManager::_isInitialized.reset(); };
  return f;
}
}  // namespace

const ClassInfo& AdmobManager::Class() {
  using M = AdmobManager;
  // Built on the first call and kept, so every caller gets a reference to the same table. The
  // names in it are independent of the C++ ones: `testMode` is listed as "_TestMode", so renaming
  // a member does not rename its entry.
  static const ClassInfo info = [] {
    ClassInfo i = ClassBuilder<M>("AdmobManager")
                      .staticField("instance", &M::instance)
                      .staticField("DictUpdated", &M::DictUpdated, false)
                      .field("_TestMode", &M::testMode)
                      .field("lowRam", &M::lowRam)
                      .field("_UseMediation", &M::useMediation)
                      .field("bannerInc", &M::bannerInc)
                      .field("_consentController", &M::_consentController)
                      .field("_UseRemoteConfig", &M::useRemoteConfig)
                      .field("StopShowingAdsOnLowEndDevices", &M::StopShowingAdsOnLowEndDevices)
                      .field("minRamSize_GB", &M::minRamSize_GB)
                      .field("deviceRam", &M::deviceRam)
                      .field("HideBannerWhenShowingFullScreenAd", &M::HideBannerWhenShowingFullScreenAd)
                      .field("isShowingInterstitial", &M::isShowingInterstitial)
                      .field("isShowingRewarded", &M::isShowingRewarded)
                      .field("isShowingRewardedInterstitial", &M::isShowingRewardedInterstitial)
                      .field("_AppOpenAdId", &M::appOpenAdId)
                      .field("isShowingAppopen", &M::isShowingAppOpen)
                      .field("CanShowAppOpen", &M::CanShowAppOpen)
                      .field("CanShowAppOpenAtStartup", &M::CanShowAppOpenAtStartup)
                      .field("HideTopBannersWhenShowingAppOpen", &M::HideTopBannersWhenShowingAppOpen)
                      .field("firstrun", &M::firstrun)
                      .op("Show_BannerAd", &M::ShowBannerAd)
                      .op("Hide_BannerAd", &M::HideBannerAd)
                      .op("HideActiveBanners", &M::HideActiveBanners)
                      .op("ShowActiveBanners", &M::ShowActiveBanners)
                      .op("HideActiveBannersForAppOpen", &M::HideActiveBannersForAppOpen)
                      .op("ShowActiveBannersForAppOpen", &M::ShowActiveBannersForAppOpen)
                      .op("Destroy_BannerAd", &M::DestroyBannerAd)
                      .op("RequestAndLoadRewardedAd", &M::RequestAndLoadRewardedAd)
                      .op("DestroyRewardedlAd", &M::DestroyRewardedAd)
                      .op("RequestAndLoadInterstitialAd", &M::RequestAndLoadInterstitialAd)
                      .op("ShowInterstitialAd", &M::ShowInterstitialAd)
                      .op("DestroyInterstitialAd", &M::DestroyInterstitialAd)
                      .op("RequestAndLoadRewarded_InterstitalAd", &M::RequestAndLoadRewardedInterstitialAd)
                      .op("DestroyRewarded_InterstitalAd", &M::DestroyRewardedInterstitialAd)
                      .op("LoadAppOpenAd", &M::LoadAppOpenAd)
                      .op("ShowAppOpenAdIfAvailable", &M::ShowAppOpenAdIfAvailable)
                      .op("DestroyAppOpenAd", &M::DestroyAppOpenAd)
                      .op("StartFunctions", &M::StartFunctions)
                      .op("RemoteConfigUpdate", &M::RemoteConfigUpdate)
                      .op("JsonDataUpdate", &M::JsonDataUpdate)
                      .build();
    // Added by hand after the builder has finished, because this field brings its own conversion
    // to and from text.
    i.fields.push_back(InitializedField());
    return i;
  }();
  return info;
}

// The manager enabled last wins; an earlier one is replaced without notice.
void AdmobManager::OnEnable() { instance = this; }

void AdmobManager::OnDestroy() {
  // Token 0 stands for "not subscribed". The SDK may already be gone, so it is tested as well, and
  // clearing the token afterwards makes a second call do nothing.
  if (adsdk::Sdk* sdk = adsdk::Sdk::Current(); sdk && appStateToken_) sdk->UnsubscribeAppState(appStateToken_);
  appStateToken_ = 0;
}

// The error flag is ignored: failures and ordinary progress are both written at info level, and
// neither appears unless a facade exists and its debug mode is on.
void AdmobManager::PrintStatus(const std::string& text, bool) {
  if (AdsController::Instance && AdsController::DebugMode) Log::Info(text);
}

void AdmobManager::PaidEvent(const std::optional<adsdk::AdValue>& value, const std::string& formatText,
                             const std::string& unitId) {
  // A payment without a value leaves only a status line; no analytics record is made for it.
  if (!value) {
    PrintStatus("AdValue is null in OnAdPaid callback.", false);
    return;
  }
  AnalyticsHandler* recorder = AnalyticsHandler::Instance.get();
  if (!recorder) {
    Log::Warning("Paid event not recorded: there is no analytics recorder");
    return;
  }
  // The amount goes out as its low 32 bits read as a signed 32-bit integer.
  auto amount = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value->valueMicros)));
  // An amount of 2,500,000 micros is sent unchanged, while 3,000,000,000 exceeds the signed 32-bit
  // range and goes out as -1,294,967,296.
  recorder->LogAnalyticsEvent("adValue.CurrencyCode = " + value->currencyCode,
                              ", adValue.Value = " + std::to_string(amount), formatText + unitId);
}

void AdmobManager::CountLoad(adsdk::AdFormat format, int slot) {
  auto& counts = loadRequests_[adsdk::Index(format)];
  if (slot < 0) return;
  // The list grows on demand and fills the gap with zeros: a first load for slot 2 turns an empty
  // list into 0, 0 and then 1 after the increment.
  if (counts.size() <= static_cast<size_t>(slot)) counts.resize(slot + 1, 0);
  ++counts[slot];
}

// Reading does not grow the list; a negative slot or one that was never requested gives 0.
int AdmobManager::LoadRequests(adsdk::AdFormat format, int slot) const {
  const auto& counts = loadRequests_[adsdk::Index(format)];
  return slot >= 0 && static_cast<size_t>(slot) < counts.size() ? counts[slot] : 0;
}

// Worked out anew on each call, so an adaptive size follows the orientation at the time of the
// request. A value outside the enum matches no case and returns the size kept from before.
adsdk::AdSize _bannerAd::sdkAdSize() {
  using S = adsdk::AdSize;
  switch (adSize) {
    case BannerAdSize::Banner:
      _adsize = S::Banner();
      break;
    case BannerAdSize::MediumRectangle:
      _adsize = S::MediumRectangle();
      break;
    case BannerAdSize::IABBanner:
      _adsize = S::IABBanner();
      break;
    case BannerAdSize::Leaderboard:
      _adsize = S::Leaderboard();
      break;
    case BannerAdSize::adaptiveSize:
      _adsize = S::AnchoredAdaptive(S::kFullWidth);
      break;
    case BannerAdSize::adaptiveCustomSize_500:
      _adsize = S::AnchoredAdaptive(500);
      break;
    // Same size as Banner; what makes it collapsible is the extra that RequestBanner adds to the
    // request.
    case BannerAdSize::collapsible:
      _adsize = S::Banner();
      break;
  }
  return _adsize;
}

}  // namespace patrol
