// Full-screen slots of the ad manager: reloads on empty shows, overlapping loads, requests that do nothing, and the
// order of a close.
#include <gtest/gtest.h>

#include "tests/ads/ads_app.h"

namespace patrol::testing {
namespace {

using adsdk::AdFormat;

// With the format set not to fill, the rewarded slot stays empty. A show then reports the failure
// before it returns and makes one new request, so pass i expects i failures and before + i
// requests.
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
  // A second passes so that a reward callback arriving late would still be counted.
  a.Wait(1);
  EXPECT_EQ(rewards, 0);
}

TEST(AdSlots, OfTwoOverlappingLoadsTheOneCompletingLastStaysInTheSlot) {
  AdsApp a;
  a.StartLoaded();
  // With a latency of 0.3 s the loads begun at 0 and 0.1 s complete at about 0.3 and 0.4 s. The
  // waits add up to 0.35 s at the first check, between the two, and to 0.5 s at the second, after
  // both.
  a.net().latency = 0.3;
  a.manager().RequestAndLoadInterstitialAd(0);
  a.Wait(0.1);
  a.manager().RequestAndLoadInterstitialAd(0);
  a.Wait(0.25);
  ASSERT_TRUE(a.manager()._interstitialAd[0]) << "the first load has completed";
  // The id is copied as a string because the second load puts another ad into the slot.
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
  // The per-slot vectors grow to three entries, so index 5 below still lies outside them. The
  // interstitial settings are emptied instead, which puts even index 0 out of range.
  m.rewardedInterstitialAdUnit.resize(3);
  m.RewardedInterstitialAdId.resize(3);
  m._rewardedInterstitialAd.resize(3);
  m.interstitialAdUnit.clear();
  size_t lines = Log::Lines().size();
  int ri = m.LoadRequests(AdFormat::RewardedInterstitial, 5);
  int loads = a.sdk().loads(AdFormat::Interstitial);
  m.RequestAndLoadRewardedInterstitialAd(5);
  m.RequestAndLoadInterstitialAd(0);
  EXPECT_EQ(Log::Lines().size(), lines);
  EXPECT_EQ(m.LoadRequests(AdFormat::RewardedInterstitial, 5), ri);
  EXPECT_EQ(a.sdk().loads(AdFormat::Interstitial), loads);
}

// The close hook sees the showing flag cleared for every format; only the interstitial has asked for its next ad by
// then, the rewarded kinds ask after the hook.
TEST(AdSlots, OnlyTheInterstitialRequestsItsNextAdBeforeTheCloseHook) {
  struct Case {
    AdFormat format;
    void (*show)(AdmobManager&);
    int requestsAtHook;  // more than before the close
  };
  const Case cases[] = {
      {AdFormat::Interstitial, [](AdmobManager& m) { m.ShowInterstitialAd(0); }, 1},
      {AdFormat::Rewarded, [](AdmobManager& m) { m.ShowRewardedAd(0, nullptr, nullptr); }, 0},
      {AdFormat::RewardedInterstitial, [](AdmobManager& m) { m.ShowRewardedInterstitalAd(0, nullptr, nullptr); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(adsdk::Index(c.format));
    AdsApp a;
    a.StartLoaded();
    // Without automatic play the ad stays up until CloseAd, so the request count can be read while
    // it is still showing.
    a.net().autoPlay = false;
    c.show(a.manager());
    ASSERT_EQ(a.onScreen(), c.format);
    const int before = a.requests(c.format);
    // Both starting values fail the checks below if the hook is not called: -1 is no possible
    // count, and the flag starts as showing.
    int atHook = -1;
    bool showingAtHook = true;
    a.manager().FullScreenAd_Closed += [&] {
      atHook = a.requests(c.format);
      showingAtHook = a.manager().AnyFullScreenAdShowing();
    };
    ASSERT_TRUE(a.sdk().CloseAd());
    a.Wait(0.05);
    EXPECT_EQ(atHook, before + c.requestsAtHook);
    EXPECT_FALSE(showingAtHook);
    // For the interstitial the hook and this line both see before + 1. For the rewarded kinds the
    // hook sees before and this line before + 1, so one close makes one request in either order.
    EXPECT_EQ(a.requests(c.format), before + 1);
  }
}

}  // namespace
}  // namespace patrol::testing
