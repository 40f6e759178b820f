// The ad facade and the ad manager behind it: which ad a rewarded request shows, the reward callback's guarantee,
// refusals, the paid-event record and the mended faults.
#include <gtest/gtest.h>

#include "tests/ads/ads_app.h"

namespace patrol::testing {
namespace {

using adsdk::AdFormat;

TEST(AdsFacade, RewardedRequestFallsBackToARewardedInterstitial) {
  AdsApp a;
  // Must be off before the start, because the rewarded slot is loaded during start-up and has to
  // end up empty.
  a.net().fill[adsdk::Index(AdFormat::Rewarded)] = false;
  a.StartLoaded();
  ASSERT_FALSE(a.manager()._rewardedAd[0]);
  ASSERT_TRUE(a.manager()._rewardedInterstitialAd[0]);
  // Start-up makes requests of its own, so the count is compared with this baseline.
  int rewardedBefore = a.requests(AdFormat::Rewarded);
  int rewards = 0;
  a.facade().ShowRewardedAd_Admob([&] { ++rewards; });
  EXPECT_EQ(a.onScreen(), AdFormat::RewardedInterstitial);
  EXPECT_EQ(a.requests(AdFormat::Rewarded), rewardedBefore + 1) << "a fresh rewarded ad is asked for next time";
  EXPECT_TRUE(a.manager().isShowingRewardedInterstitial);
  EXPECT_EQ(rewards, 0);
  // The simulated ad pays its reward and closes one second after opening; 1.2 seconds covers that
  // and the opening frame.
  a.Wait(1.2);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(a.manager().AnyFullScreenAdShowing());
  auto events = a.analytics();
  EXPECT_NE(std::find(events.begin(), events.end(),
                      AnalyticsEvent{"Ad Action = Show", ", Ad Type = Rewarded Interstitial",
                                     ", RewardedInterstitial Ad Id = " + std::string(test_ids::RewardedInterstitial)}),
            events.end());
}

TEST(AdsFacade, RewardedRequestWithNothingLoadedShowsNothingAndAsksForARewardedInterstitial) {
  AdsApp a;
  // No format gets an ad, so the fallback slot is empty as well and the request has nothing to
  // show.
  a.net().fill.fill(false);
  a.StartLoaded();
  int before = a.requests(AdFormat::RewardedInterstitial);
  int rewards = 0, failures = 0;
  a.facade().ShowRewardedAd_Admob([&] { ++rewards; }, [&] { ++failures; });
  // No frame has run since the call, so the failure callback must run inside it, unlike the
  // reward, which waits for the frame loop.
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(a.sdk().onScreen(), nullptr);
  EXPECT_EQ(a.requests(AdFormat::RewardedInterstitial), before + 1);
  // Leaves time for the new request to be answered and for a late reward to turn up.
  a.Wait(2);
  EXPECT_EQ(rewards, 0);
}

// Whatever the SDK reports and in whatever order, the callback runs at most once, and only on a reward.
TEST(AdsFacade, RewardCallbackRunsAtMostOncePerShowInAnyEventOrder) {
  // The second case is the telling one: a reward reported after the close still pays, and the
  // repeat after it does not. Each case gets its own app, so no state of an earlier show carries
  // over.
  struct Case {
    std::vector<const char*> script;
    int rewards;
  } cases[] = {
      {{"earn", "earn", "close"}, 1},
      {{"close", "earn", "earn"}, 1},
      {{"close"}, 0},
      {{"earn", "close", "earn"}, 1},
  };
  for (const Case& c : cases) {
    AdsApp a;
    a.StartLoaded();
    // From here the ad neither pays nor closes by itself, so the script alone decides the order of
    // events.
    a.net().autoPlay = false;
    int rewards = 0;
    a.facade().ShowRewardedAd_Admob([&] { ++rewards; });
    ASSERT_EQ(a.onScreen(), AdFormat::Rewarded);
    // Lets the opening be delivered before the script's first step.
    a.Wait(0.1);
    for (const char* step : c.script) {
      int before = rewards;
      if (std::string(step) == "earn")
        a.sdk().EarnReward();
      else
        a.sdk().CloseAd();
      EXPECT_EQ(rewards, before) << "nothing reaches the game outside the frame loop";
      a.Wait(0.1);
    }
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_FALSE(a.manager().isShowingRewarded);
  }
}

TEST(AdsFacade, ShowWhileAnotherFullScreenAdIsUpIsRefused) {
  AdsApp a;
  // Set before the start, since the refusal is checked through a diagnostic line that is written
  // only in debug mode.
  PersistentAds().debugMode = true;
  a.StartLoaded();
  a.net().autoPlay = false;
  a.facade().ShowInterstitialAd_Admob();
  ASSERT_EQ(a.onScreen(), AdFormat::Interstitial);
  EXPECT_TRUE(a.facade().BlackBackgroundImage->activeSelf());
  int before = a.requests(AdFormat::Rewarded);
  // The count proves that the last line read below was written by the refused call and is not left
  // from earlier.
  size_t lines = Log::Lines().size();
  int rewards = 0, failures = 0;
  a.facade().ShowRewardedAd_Admob([&] { ++rewards; }, [&] { ++failures; });
  EXPECT_EQ(a.onScreen(), AdFormat::Interstitial);
  EXPECT_EQ(a.requests(AdFormat::Rewarded), before) << "nothing is requested";
  EXPECT_EQ(rewards + failures, 0) << "neither callback runs";
  ASSERT_GT(Log::Lines().size(), lines);
  EXPECT_EQ(Log::Lines().back().text, "AnyFullScreenAdShowing == true");
  a.sdk().CloseAd();
  a.Wait(0.1);
  EXPECT_FALSE(a.facade().BlackBackgroundImage->activeSelf());
  EXPECT_EQ(a.requests(AdFormat::Interstitial), 3) << "twice at start-up in test mode, once after the close";
}

// The first two amounts fit in 32 bits and are written unchanged. 3000000000 wraps to 3000000000 -
// 4294967296 = -1294967296, and 4294967301 is 5 above 2 to the 32nd, so it becomes 5.
TEST(AdsFacade, PaidRecordWritesTheAmountsLow32BitsAsASignedNumber) {
  struct Case {
    long long micros;
    const char* written;
  } cases[] = {{12000, "12000"}, {2147483647, "2147483647"}, {3000000000LL, "-1294967296"}, {4294967301LL, "5"}};
  for (const Case& c : cases) {
    AdsApp a;
    a.net().paid = adsdk::AdValue{"USD", c.micros};
    a.StartLoaded();
    a.facade().ShowInterstitialAd_Admob();
    a.Wait(0.1);
    auto events = a.analytics();
    AnalyticsEvent want{"adValue.CurrencyCode = USD", std::string(", adValue.Value = ") + c.written,
                        ", Formate = Interstitial, Interstitial Ad Id = " + std::string(test_ids::Interstitial)};
    EXPECT_NE(std::find(events.begin(), events.end(), want), events.end()) << c.micros;
  }
}

TEST(AdsFacade, PaidEventWithoutAValueWritesOnlyTheDiagnosticLine) {
  AdsApp a;
  PersistentAds().debugMode = true;
  a.net().paid.reset();
  a.StartLoaded();
  // Counted after loading, so only records written by the show itself could change it.
  size_t before = a.analytics().size();
  a.facade().ShowInterstitialAd_Admob();
  a.Wait(0.1);
  EXPECT_EQ(a.analytics().size(), before);
  EXPECT_TRUE(AdsApp::Logged("AdValue is null in OnAdPaid callback."));
}

TEST(AdsFacade, DebugModeOffWritesNoDiagnosticLine) {
  AdsApp a;
  // Drops lines logged before this app's start; the loop below accepts just the two consent lines.
  Log::Clear();
  a.StartLoaded();
  a.facade().ShowInterstitialAd_Admob();
  a.Wait(1.5);
  for (const LogLine& l : Log::Lines())
    EXPECT_TRUE(l.text == "Gathering consent." || l.text == "Consent information updated.") << l.text;
}

TEST(AdsFacade, UnsetReferencesAndBadSlotsWarnAndChangeNothing) {
  AdsApp a;
  a.StartLoaded();
  // Cleared after loading, so the warnings found below come from the calls that follow.
  Log::Clear();
  a.facade().ShowBannerAd_Admob(5);
  a.manager().DestroyBannerAd(1);  // never shown: no view
  a.manager().DestroyRewardedAd(7);
  EXPECT_TRUE(AdsApp::Logged("Show_BannerAd: banner slot 5 is not in the unit settings", LogLevel::Warning));
  EXPECT_TRUE(AdsApp::Logged("Destroy_BannerAd: banner slot 1 holds no view", LogLevel::Warning));
  EXPECT_TRUE(AdsApp::Logged("DestroyRewardedlAd: rewarded slot 7 is out of range", LogLevel::Warning));

  // A facade with no manager and a manager with no consent controller.
  Engine& e = *a.app.engine();
  GameObject* loose = e.CreateObject("LooseFacade");
  auto* facade = loose->AddComponent<AdsController>();
  GameObject* bare = e.CreateObject("BareManager");
  auto* manager = bare->AddComponent<AdmobManager>();
  manager->testMode = true;
  // This state is static and was set by the first manager's start. Clearing it lets the last check
  // tell whether the bare manager started the SDK.
  AdmobManager::_isInitialized.reset();
  manager->StartFunctions();
  facade->ShowRewardedAd_Admob([] {});
  facade->HideAllBanners_Admob();
  EXPECT_TRUE(
      AdsApp::Logged("AdsController.ShowRewardedAd_Admob: _admobManager is not set; skipped", LogLevel::Warning));
  EXPECT_TRUE(AdsApp::Logged("AdmobManager: _consentController is not set; ads are not requested", LogLevel::Warning));
  EXPECT_FALSE(AdmobManager::_isInitialized.has_value()) << "without consent the SDK is not started";
  // Runs frames with both half-wired objects alive, so their updates must cope with the unset
  // references too.
  a.Wait(0.5);
}

TEST(AdsFacade, ASecondFacadeDestroysItselfYetStartsItsManagerAgain) {
  AdsApp a;
  a.StartLoaded();
  AdsController* first = &a.facade();
  GameObject* again = a.app.engine()->CreateObject("AdsController (again)");
  {
    // The results are checked with no frame in between, so the second facade has to act when the
    // batch ends, after both of its fields are set.
    Engine::BuildBatch batch(*a.app.engine());
    auto* second = again->AddComponent<AdsController>();
    second->TestMode = false;
    second->_admobManager = &a.manager();
  }
  EXPECT_EQ(AdsController::Instance.get(), first);
  EXPECT_FALSE(a.manager().testMode);
  EXPECT_EQ(a.manager().InterstitialAdId[0], "ca-app-pub-0000000000000000/2000000000");
  // The reference turns false once the object is destroyed, where the raw pointer could no longer
  // be used.
  Ref<GameObject> gone = again;
  a.Wait(0.1);
  EXPECT_FALSE(gone);
}

}  // namespace
}  // namespace patrol::testing
