// Start-up of the ad manager: the remote-configuration gate, the slots of every format, the low-RAM gate, user
// consent, the one SDK initialisation and the first loads, one full-screen slot per real-time second.
#include <algorithm>
#include <cctype>

#include "ads/admob_manager.h"
#include "ads/ads_consent_controller.h"
#include "platform/ads_sdk/sdk.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace patrol {

namespace {

// Searches from both ends: base() of the reverse search lies one past the last non-space, so " id
// " yields "id". With only spaces, b is at the end and e at the start, and the b < e test makes
// that an empty string.
std::string Trim(const std::string& s) {
  // The parameter is unsigned because std::isspace is undefined for the negative values a plain
  // char may hold.
  auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  auto b = std::find_if_not(s.begin(), s.end(), space);
  auto e = std::find_if_not(s.rbegin(), s.rend(), space).base();
  return b < e ? std::string(b, e) : std::string();
}

// Gives one id per unit even in test mode, where the same test id is repeated, so an index names
// the same slot in the unit list and the id list: three units give three ids.
template <class Unit>
std::vector<std::string> UnitIds(const std::vector<Unit>& units, bool testMode, const char* testId) {
  std::vector<std::string> ids;
  for (const Unit& u : units) ids.push_back(testMode ? testId : Trim(u.ANDROID));
  return ids;
}

}  // namespace

void AdmobManager::StartFunctions() {
  if (adsdk::Sdk* sdk = adsdk::Sdk::Current()) {
    sdk->SetAppPauseOnBackground(true);
    sdk->SetEventsOnMainThread(true);
  }
  // With remote configuration on and test mode off, start-up ends here: no slots are prepared and
  // no consent is gathered.
  if (useRemoteConfig && !testMode) {
    PrintStatus("Remote Config package must be imported to use remote configuration.", true);
    return;
  }
  // Slots come first, because the loads that InitiliazeStuff leads to address them by index.
  StartStuff();
  InitiliazeStuff();
}

void AdmobManager::StartStuff() {
  bannerAdId = UnitIds(bannerAdUnit, testMode, test_ids::Banner);
  const size_t banners = bannerAdId.size();
  _bannerViews.assign(banners, nullptr);
  _bannerLoaded.assign(banners, false);
  _bannerShowing.assign(banners, false);
  _bannerShowingForAllADs.assign(banners, false);

  InterstitialAdId = UnitIds(interstitialAdUnit, testMode, test_ids::Interstitial);
  _interstitialAd.assign(InterstitialAdId.size(), nullptr);
  RewardedAdId = UnitIds(rewardedAdUnit, testMode, test_ids::Rewarded);
  _rewardedAd.assign(RewardedAdId.size(), nullptr);
  RewardedInterstitialAdId = UnitIds(rewardedInterstitialAdUnit, testMode, test_ids::RewardedInterstitial);
  _rewardedInterstitialAd.assign(RewardedInterstitialAdId.size(), nullptr);

  appOpenAdId = testMode ? test_ids::AppOpen : Trim(appOpenAdUnit.ANDROID);
  LoadAppOpenAd();
}

void AdmobManager::InitiliazeStuff() {
  deviceRam = static_cast<float>(Engine::Get().device().systemMemoryMB);
  // The shift turns gigabytes into megabytes: a minimum of 2 becomes 2048, so 1900 MB stops here
  // and exactly 2048 passes. Stopping skips consent and with it the SDK initialisation.
  if (StopShowingAdsOnLowEndDevices && deviceRam < static_cast<float>(minRamSize_GB << 10)) {
    lowRam = true;
    return;
  }
  Start_UserConsent();
}

bool AdmobManager::CanRequestAds() const {
  // A missing controller counts as no consent, so the consent path does not go on to initialise
  // the SDK.
  if (!_consentController) {
    Log::Warning("AdmobManager: _consentController is not set; ads are not requested");
    return false;
  }
  return _consentController->CanRequestAds();
}

void AdmobManager::Start_UserConsent() {
  // Consent that already holds starts the SDK without waiting for the gathering below. When that
  // completes, OnConsentGathered asks again, and the guard in InitializeAdsSdk turns the second
  // request into a no-op.
  if (CanRequestAds()) InitializeAdsSdk();
  InitializeAdsConsent();
}

void AdmobManager::InitializeAdsConsent() {
  PrintStatus("Starting to gather user consent.", false);
  if (!_consentController) {
    Log::Warning("AdmobManager: _consentController is not set; consent is not gathered");
    return;
  }
  Ref<AdmobManager> self = this;
  _consentController->GatherConsent([self](std::optional<std::string> error) {
    if (self) self->OnConsentGathered(std::move(error));
  });
}

void AdmobManager::OnConsentGathered(std::optional<std::string> error) {
  if (error)
    PrintStatus("Failed to gather consent with error: " + *error, true);
  else
    PrintStatus("User consent updated.", false);
  // Checked after an error too: a failed update does not by itself forbid ads, only CanRequestAds
  // decides.
  if (CanRequestAds()) InitializeAdsSdk();
}

void AdmobManager::InitializeAdsSdk() {
  // The optional has three states: empty before the first attempt or after a failed one, false
  // while the SDK is starting, true once it is ready. It becomes false before Initialize is
  // called, so a second request in the meantime returns here.
  if (_isInitialized.has_value()) return;
  _isInitialized = false;
  PrintStatus("Initializing the Mobile Ads SDK.", false);
  adsdk::Sdk* sdk = adsdk::Sdk::Current();
  if (!sdk) {
    Log::Warning("AdmobManager: no ads SDK is running; it cannot be initialised");
    return;
  }
  Ref<AdmobManager> self = this;
  sdk->Initialize([self](std::optional<adsdk::InitStatus> status) {
    if (self) self->OnSdkInitialized(std::move(status));
  });
  if (testMode) {
    StartSequence("InitiliazeAdUnits", InitiliazeAdUnits());
  } else if (CanRequestAds()) {
    adsdk::RequestConfiguration config;
    config.tagForChildDirectedTreatment = 0;
    config.tagForUnderAgeOfConsent = 0;
    config.publisherFirstPartyIdEnabled = true;
    sdk->SetRequestConfiguration(config);
  }
}

void AdmobManager::OnSdkInitialized(std::optional<adsdk::InitStatus> status) {
  if (status) {
    _isInitialized = true;
    PrintStatus("Mobile Ads SDK initialization complete.", false);
  } else {
    // Emptied rather than set to false, since false would make InitializeAdsSdk refuse another
    // attempt.
    _isInitialized.reset();
    PrintStatus("Mobile Ads SDK initialization failed.", true);
  }
  StartSequence("InitiliazeAdUnits", InitiliazeAdUnits());
  if (adsdk::Sdk* sdk = adsdk::Sdk::Current()) {
    // The previous subscription goes first, otherwise a second initialisation would have each app
    // state change handled twice.
    if (appStateToken_) sdk->UnsubscribeAppState(appStateToken_);
    Ref<AdmobManager> self = this;
    appStateToken_ = sdk->SubscribeAppState([self](adsdk::AppState s) {
      if (self) self->OnAppStateChanged(s);
    });
  }
  LoadAppOpenAd();
}

// Waits before every request, the first included, and takes the formats in turn. Two interstitial
// units, one rewarded and one rewarded interstitial are requested about 1, 2, 3 and 4 seconds
// after the start.
Sequence AdmobManager::InitiliazeAdUnits() {
  for (size_t i = 0; i < interstitialAdUnit.size(); ++i) {
    co_await WaitRealtime(1);
    RequestAndLoadInterstitialAd(static_cast<int>(i));
  }
  for (size_t i = 0; i < rewardedAdUnit.size(); ++i) {
    co_await WaitRealtime(1);
    RequestAndLoadRewardedAd(static_cast<int>(i));
  }
  for (size_t i = 0; i < rewardedInterstitialAdUnit.size(); ++i) {
    co_await WaitRealtime(1);
    RequestAndLoadRewardedInterstitialAd(static_cast<int>(i));
  }
  co_await NextFrame();
}

void AdmobManager::RemoteConfigUpdate() {
  if (useRemoteConfig && !testMode)
    PrintStatus("Remote Config package must be imported, or look at the test mode.", true);
}

// Changes no setting, like its two neighbours: all three only report.
void AdmobManager::JsonDataUpdate() { Log::Error("Remote Config package must be imported to update JSON data."); }

void AdmobManager::AssignRemoteConfigValues() { PrintStatus("Remote Config AssignRemoteConfigValues assigned", false); }

}  // namespace patrol
