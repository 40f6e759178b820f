/*
 * Feeds pointer input and clock times to the ad overlay and checks their effect on the ads SDK
 * behind it. The fixture runs the SDK as a system of the engine, on a network without latency or
 * automatic play, so the tests run a frame or two for a load or an answer to arrive. The overlay
 * is not handed the SDK; it acts on the one the fixture has started. HandleInput takes its own
 * time, apart from the engine's frames, which lets a test jump across the countdown.
 */
#include "apps/desktop/ads_overlay.h"

#include <gtest/gtest.h>

#include "tests/apps/desktop/one_scene_engine.h"
#include "platform/ads_sdk/ads.h"
#include "platform/ads_sdk/network.h"
#include "platform/ads_sdk/sdk.h"

namespace patrol::desktop {
namespace {

// An ads SDK whose ads wait for the player, and a rewarded ad loaded and shown on it.
class AdsOverlayTest : public OneSceneEngine {
 protected:
  void SetUp() override {
    OneSceneEngine::SetUp();
    Launch([](Engine&) {});
    folder_ = path_.string() + ".ads";
    std::filesystem::create_directories(folder_);
    // The network comes first because the SDK is built on a reference to it.
    network_ = std::make_unique<adsdk::Network>(folder_);
    network_->autoPlay = false;
    network_->latency = 0;
    auto sdk = std::make_unique<adsdk::Sdk>(*engine_, *network_);
    // The engine takes ownership on the next line, so a plain pointer is kept; it is valid until
    // TearDown resets the engine.
    sdk_ = sdk.get();
    engine_->AddSystem(std::move(sdk));
  }
  void TearDown() override {
    engine_.reset();  // the SDK goes with its engine, before its network
    network_.reset();
    std::filesystem::remove_all(folder_);
    OneSceneEngine::TearDown();
  }
  // Loads an ad, gives the callback two frames to fill ad_, and shows it. The fixture holds the
  // ad, so it outlives this call, and the reward callback counts into rewards_.
  void ShowRewarded() {
    adsdk::RewardedAd::Load("test-unit", {}, [&](std::shared_ptr<adsdk::RewardedAd> ad, auto) { ad_ = ad; });
    Frames(2);
    ASSERT_TRUE(ad_);
    ad_->Show([&](adsdk::Reward) { ++rewards_; });
    ASSERT_NE(sdk_->onScreen(), nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(1.0 / 60);
  }
  // A click at the close control's place on a 1280 x 720 window.
  static Pointer CloseClick() { return {1225, 55, false, false, true}; }

  std::filesystem::path folder_;  // where the SDK keeps the consent answer
  std::unique_ptr<adsdk::Network> network_;
  adsdk::Sdk* sdk_ = nullptr;
  std::shared_ptr<adsdk::RewardedAd> ad_;
  int rewards_ = 0;
};

TEST_F(AdsOverlayTest, ARewardedAdPaysAfterItsCountdownAndThenCloses) {
  ShowRewarded();
  AdsOverlay overlay(nullptr);
  // This first call with the ad on screen starts the countdown at 10.0. The click at 12.0 comes
  // two seconds into it, and payment is due at 10.0 + kRewardCountdown.
  EXPECT_TRUE(overlay.HandleInput({}, 10.0, 1280, 720)) << "the ad covers the game";
  EXPECT_TRUE(AdsOverlay::HidesScreen()) << "nothing of the game shows under it";
  EXPECT_TRUE(overlay.HandleInput(CloseClick(), 12.0, 1280, 720));
  Frames(1);
  EXPECT_NE(sdk_->onScreen(), nullptr) << "no close control during the countdown";
  EXPECT_EQ(rewards_, 0);
  overlay.HandleInput({}, 10.0 + AdsOverlay::kRewardCountdown, 1280, 720);
  Frames(1);
  EXPECT_EQ(rewards_, 1) << "paid when the countdown ends";
  overlay.HandleInput({}, 20.0, 1280, 720);
  Frames(1);
  EXPECT_EQ(rewards_, 1) << "paid once";
  // The same click that did nothing at 12.0 now closes the ad, within the call and without another
  // frame.
  overlay.HandleInput(CloseClick(), 20.0, 1280, 720);
  EXPECT_EQ(sdk_->onScreen(), nullptr);
  EXPECT_FALSE(overlay.HandleInput({}, 20.0, 1280, 720)) << "the game has the screen again";
  EXPECT_FALSE(AdsOverlay::HidesScreen());
}

TEST_F(AdsOverlayTest, TheConsentFormTakesTheAnswer) {
  std::optional<std::optional<adsdk::FormError>> answered;
  // Whether a form is required is known only after this update has come back, hence the frames
  // before the form is asked for.
  sdk_->UpdateConsentInfo({}, [](auto) {});
  Frames(2);
  sdk_->LoadAndShowConsentFormIfRequired([&](std::optional<adsdk::FormError> e) { answered = e; });
  Frames(2);
  ASSERT_TRUE(sdk_->consentFormShowing());
  EXPECT_FALSE(AdsOverlay::HidesScreen()) << "the form dims the game, the game still shows";
  AdsOverlay overlay(nullptr);
  // The overlay reports the click as taken although it hits no button, so it does not pass through
  // to the game.
  EXPECT_TRUE(overlay.HandleInput({100, 100, false, false, true}, 0, 1280, 720)) << "a click beside the buttons";
  EXPECT_TRUE(sdk_->consentFormShowing());
  overlay.HandleInput({500, 460, false, false, true}, 0, 1280, 720);  // on Accept
  Frames(2);
  EXPECT_FALSE(sdk_->consentFormShowing());
  EXPECT_EQ(sdk_->consentStatus(), adsdk::ConsentStatus::Obtained);
}

TEST_F(AdsOverlayTest, TheConsentFormIsAboveTheAppOpenAdAndTakesThePressesFirst) {
  std::shared_ptr<adsdk::AppOpenAd> appOpen;
  adsdk::AppOpenAd::Load("test-unit", {}, [&](std::shared_ptr<adsdk::AppOpenAd> ad, auto) { appOpen = ad; });
  sdk_->UpdateConsentInfo({}, [](auto) {});
  Frames(2);
  ASSERT_TRUE(appOpen);
  // The ad goes up first and the form opens over it; the asserts confirm that both are up before
  // the first click.
  appOpen->Show();
  sdk_->LoadAndShowConsentFormIfRequired([](auto) {});
  Frames(2);
  ASSERT_TRUE(sdk_->consentFormShowing());
  ASSERT_NE(sdk_->onScreen(), nullptr);
  AdsOverlay overlay(nullptr);
  overlay.HandleInput(CloseClick(), 0, 1280, 720);
  Frames(1);
  EXPECT_NE(sdk_->onScreen(), nullptr) << "the ad's close control lies under the form";
  overlay.HandleInput({500, 460, false, false, true}, 0, 1280, 720);  // on Accept
  Frames(2);
  EXPECT_FALSE(sdk_->consentFormShowing());
  EXPECT_EQ(sdk_->consentStatus(), adsdk::ConsentStatus::Obtained);
  // Place and time are those of the click that failed before, so it was the form, and not a
  // countdown, that held the ad open.
  overlay.HandleInput(CloseClick(), 0, 1280, 720);
  Frames(1);
  EXPECT_EQ(sdk_->onScreen(), nullptr) << "then the ad closes as usual";
}

}  // namespace
}  // namespace patrol::desktop
