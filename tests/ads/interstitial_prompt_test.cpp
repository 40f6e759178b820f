// The timed interstitial prompt: its last-five-seconds display, the push-back while a watched panel is open, the
// frozen countdown at time scale 0, the first interval, and the interstitial at the end of each countdown.
#include <gtest/gtest.h>

#include "ads/interstitial_ad_manager.h"
#include "scenes/gameplay_ads.h"
#include "tests/ads/ads_app.h"

namespace patrol::testing {
namespace {

struct Prompt {
  AdsApp a;
  GameObject* panel = nullptr;
  InterstitialAdManager* m = nullptr;

  explicit Prompt(float interval = 90) {
    a.Start();
    Engine& e = *a.app.engine();
    Engine::BuildBatch batch(e);
    panel = e.CreateObject("pausepanel");
    panel->SetActive(false);
    m = AddInterstitialAdManager(e, nullptr, panel, nullptr, nullptr)->GetComponent<InterstitialAdManager>();
    m->interval = interval;
    // Kept across the splash's load of the menu, so the countdown can run past five seconds.
    for (GameObject* o : {panel, &m->gameObject(), m->timerImage.get()}) e.DontDestroyOnLoad(o);
  }
  std::string text() const { return m->countdownText->text; }
  bool timerShown() const { return m->timerImage->activeSelf(); }
};

TEST(InterstitialPrompt, TextShowsTheSecondsLeftRoundedUp) {
  struct Case {
    float left;
    const char* text;
  } cases[] = {{4.2f, "Ad loads in: 5"}, {0.3f, "Ad loads in: 1"}, {5.0f, "Ad loads in: 5"}};
  for (const Case& c : cases) {
    Prompt p;
    p.a.Wait(0.05);
    p.m->countdownTime = c.left;  // the display runs before the countdown's step in a frame
    p.a.app.Frame();
    EXPECT_EQ(p.text(), c.text);
    EXPECT_TRUE(p.timerShown());
  }
}

TEST(InterstitialPrompt, AWatchedPanelPushesTheCountdownBackAndHidesTheTimer) {
  Prompt p;
  p.a.Wait(0.05);
  p.m->countdownTime = 3;
  p.a.app.Frame();
  ASSERT_TRUE(p.timerShown());
  p.panel->SetActive(true);
  p.a.app.Frame();
  EXPECT_NEAR(p.m->countdownTime, 20, 0.1);
  EXPECT_FALSE(p.timerShown());
  for (int i = 0; i < 40; ++i) {
    p.a.Wait(1);
    ASSERT_FALSE(p.timerShown()) << "an open panel keeps the timer away";
    ASSERT_GT(p.m->countdownTime, 4.9f);
  }
  EXPECT_EQ(p.a.sdk().shown(adsdk::AdFormat::Interstitial), 0);
  p.panel->SetActive(false);
  for (int i = 0; i < 21 * 60 && !p.timerShown(); ++i) p.a.app.Frame();
  EXPECT_TRUE(p.timerShown()) << "with the panel closed it shows again in the last five seconds";
  EXPECT_LE(p.m->countdownTime, 5.f);
}

TEST(InterstitialPrompt, CountdownStandsStillAtTimeScaleZero) {
  Prompt p;
  p.a.Wait(1);
  float left = p.m->countdownTime;
  p.a.app.engine()->SetTimeScale(0);
  p.a.Wait(5);
  EXPECT_FLOAT_EQ(p.m->countdownTime, left);
}

TEST(InterstitialPrompt, FirstCountdownUsesTheEditorIntervalAndItsEndShowsAnInterstitial) {
  Prompt p(3);
  p.a.Wait(3.6);  // the first interstitial has loaded by now
  EXPECT_EQ(p.a.sdk().shown(adsdk::AdFormat::Interstitial), 1);
  EXPECT_FALSE(p.timerShown());
  EXPECT_FLOAT_EQ(p.m->interval, 90);
  EXPECT_NEAR(p.m->countdownTime, 90 - 0.6, 0.1) << "every later countdown lasts 90 seconds";
}

}  // namespace
}  // namespace patrol::testing
