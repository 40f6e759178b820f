// Full-screen slots of the ad manager: reloads on empty shows, overlapping loads, and requests that do nothing.
#include <gtest/gtest.h>

#include "tests/ads/ads_app.h"

namespace patrol::testing {
namespace {

using adsdk::AdFormat;

TEST(AdSlots, EmptyRewardedSlotFailsAndRequestsAgainOnEveryShow) {
  AdsApp a;
  a.net().fill[adsdk::Index(AdFormat::Rewarded)] = false;
  a.StartLoaded();
  int before = a.requests(AdFormat::Rewarded);
  int failures = 0, rewards = 0;
  for (int i = 1; i <= 2; ++i) {
    a.manager().ShowRewardedAd(
        0, [&] { ++rewards; }, [&] { ++failures; });
    EXPECT_EQ(failures, i);
    EXPECT_EQ(a.requests(AdFormat::Rewarded), before + i) << "a show right after finds it still loading";
  }
  a.Wait(1);
  EXPECT_EQ(rewards, 0);
}

TEST(AdSlots, OfTwoOverlappingLoadsTheOneCompletingLastStaysInTheSlot) {
  AdsApp a;
  a.StartLoaded();
  a.net().latency = 0.3;
  a.manager().RequestAndLoadInterstitialAd(0);
  a.Wait(0.1);
  a.manager().RequestAndLoadInterstitialAd(0);
  a.Wait(0.25);
  ASSERT_TRUE(a.manager()._interstitialAd[0]) << "the first load has completed";
  std::string first = a.manager()._interstitialAd[0]->responseInfo().responseId;
  a.Wait(0.15);
  ASSERT_TRUE(a.manager()._interstitialAd[0]);
  EXPECT_NE(a.manager()._interstitialAd[0]->responseInfo().responseId, first);
}

TEST(AdSlots, RequestsOutsideTheUnitSettingsDoNothingAndLogNothing) {
  AdsApp a;
  PersistentAds().debugMode = true;
  a.StartLoaded();
  AdmobManager& m = a.manager();
  m._RewardedInterstitalAdUnit.resize(3);
  m.RewardedInterstitialAdId.resize(3);
  m._rewardedInterstitialAd.resize(3);
  m._InterstitialAdUnit.clear();
  size_t lines = Log::Lines().size();
  int ri = m.LoadRequests(AdFormat::RewardedInterstitial, 5);
  int loads = a.sdk().loads(AdFormat::Interstitial);
  m.RequestAndLoadRewarded_InterstitalAd(5);
  m.RequestAndLoadInterstitialAd(0);
  EXPECT_EQ(Log::Lines().size(), lines);
  EXPECT_EQ(m.LoadRequests(AdFormat::RewardedInterstitial, 5), ri);
  EXPECT_EQ(a.sdk().loads(AdFormat::Interstitial), loads);
}

}  // namespace
}  // namespace patrol::testing
