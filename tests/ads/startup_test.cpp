// Start-up of the ad manager: the request configuration only outside test mode, and the remote-configuration gate
// that leaves the manager unprepared without breaking the facade.
#include <gtest/gtest.h>

#include "ads/ads_consent_controller.h"
#include "tests/ads/ads_app.h"

namespace patrol::testing {
namespace {

TEST(AdsStartup, RequestConfigurationIsSetOnlyOutsideTestModeOnceAdsMayBeRequested) {
  struct Case {
    bool testMode;
    adsdk::ConsentStatus stored;
    bool configured;
  } cases[] = {
      {true, adsdk::ConsentStatus::Obtained, false},
      {false, adsdk::ConsentStatus::Obtained, true},
      {false, adsdk::ConsentStatus::NotRequired, true},
  };
  for (const Case& c : cases) {
    AdsApp a;
    // Test mode, the stored answer and the region are set before Start, because the configuration
    // is decided during start-up.
    PersistentAds().testMode = c.testMode;
    a.net().StoreConsent(c.stored);
    // The region agrees with the stored status: consent is required in the Obtained rows and not
    // in the NotRequired row, which shows that ads may also be requested where no answer is
    // needed.
    a.net().consentRequiredHere = c.stored != adsdk::ConsentStatus::NotRequired;
    a.Start();
    const auto& config = a.sdk().requestConfiguration();
    ASSERT_EQ(config.has_value(), c.configured) << c.testMode;
    // In the test-mode row the optional is empty, so its fields must not be read.
    if (!config) continue;
    EXPECT_EQ(config->tagForChildDirectedTreatment, 0);
    EXPECT_EQ(config->tagForUnderAgeOfConsent, 0);
    EXPECT_TRUE(config->publisherFirstPartyIdEnabled);
    EXPECT_TRUE(a.sdk().appPauseOnBackground());
    EXPECT_TRUE(a.sdk().eventsOnMainThread());
  }
}

TEST(AdsStartup, RemoteConfigurationGateLeavesTheManagerUnpreparedAndTheFacadeSafe) {
  AdsApp a;
  a.StartLoaded();
  Engine& e = *a.app.engine();
  GameObject* o = e.CreateObject("RemoteManager");
  auto* m = o->AddComponent<AdmobManager>();
  m->_consentController = o->AddComponent<AdsConsentController>();
  // The second manager gets the unit settings of the running one, so its slot vectors stay empty
  // because of the gate and not for want of units.
  m->bannerAdUnit = a.manager().bannerAdUnit;
  m->interstitialAdUnit = a.manager().interstitialAdUnit;
  m->rewardedAdUnit = a.manager().rewardedAdUnit;
  m->useRemoteConfig = true;
  m->testMode = false;
  // The count is taken once the first manager has loaded, so a rise would come from the start of
  // the second.
  int loadsBefore = a.sdk().loads(adsdk::AdFormat::AppOpen);
  m->StartFunctions();
  EXPECT_TRUE(m->_bannerShowing.empty());
  EXPECT_TRUE(m->_interstitialAd.empty());
  EXPECT_EQ(a.sdk().loads(adsdk::AdFormat::AppOpen), loadsBefore) << "not even the app-open load";

  // From here the facade's calls reach the unprepared manager, whose settings list units while its
  // slot vectors are empty. They must return without a reward or an ad on screen.
  a.facade()._admobManager = m;
  int rewards = 0;
  a.facade().ShowBannerAd_Admob(0);
  a.facade().ShowInterstitialAd_Admob();
  a.facade().ShowRewardedAd_Admob([&] { ++rewards; });
  a.facade().HideAllBanners_Admob();
  a.Wait(1);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(a.sdk().onScreen(), nullptr);
  EXPECT_TRUE(AdsApp::Logged("Show_BannerAd: banner slot 0 is not in the unit settings", LogLevel::Warning));
}

}  // namespace
}  // namespace patrol::testing

namespace patrol::testing {
namespace {

// The addresses noted before the reload must still be the current ones afterwards. The count over
// the engine's objects also catches an extra manager that did not become the registered instance.
TEST(AdsStartup, LoadingTheSplashAgainMakesNoSecondSetOfAdObjects) {
  AdsApp a;
  a.StartLoaded();
  AdsController* facade = &a.facade();
  AdmobManager* manager = &a.manager();
  adsdk::Sdk* sdk = &a.sdk();
  a.app.engine()->LoadScene(0);
  a.Wait(0.5);
  EXPECT_EQ(AdsController::Instance.get(), facade);
  EXPECT_EQ(AdmobManager::instance.get(), manager);
  EXPECT_EQ(adsdk::Sdk::Current(), sdk);
  int managers = 0;
  a.app.engine()->ForEachObject([&](GameObject& o) { managers += o.GetComponent<AdmobManager>() ? 1 : 0; });
  EXPECT_EQ(managers, 1);
}

}  // namespace
}  // namespace patrol::testing
