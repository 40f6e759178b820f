// The simulated ads SDK: completion after the latency in unscaled time, delivery only inside the frame loop, the
// order of a show's events, banners, consent kept in its file, and app-state notifications.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads_sdk/sdk.h"
#include "platform/log.h"
#include "tests/platform/engine_fixture.h"

namespace patrol::adsdk {
namespace {

// Runs the SDK on a test engine with a network whose settings each test changes. The network
// outlives a launch, so settings and stored consent carry over from one launch to the next, as
// they would between runs of an app.
class SdkTest : public ::testing::Test {
 protected:
  // The folder carries the test's name, so tests running side by side do not share a consent file,
  // and it is emptied first in case an earlier run stopped halfway. A latency of 0.5 is five
  // frames of 0.1, which is why the tests wait six frames for an answer.
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("patrol-sdk-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
    network = std::make_unique<Network>(folder);
    network->latency = 0.5;
  }
  void TearDown() override {
    // Members are destroyed in reverse order, so without this reset the network would go before
    // the engine that owns an SDK built on it.
    fx.engine.reset();
    std::filesystem::remove_all(folder);
  }
  // Launches the app with a fresh SDK of the network.
  Sdk& Launch() {
    // The previous app ends before the next one is built, so two SDKs never exist on the network
    // together.
    fx.engine.reset();
    Engine& e = fx.Launch();
    auto sdk = std::make_unique<Sdk>(e, *network);
    // Taken before the move, because the engine owns the SDK afterwards. The returned reference is
    // good until the next launch or engine reset.
    Sdk* raw = sdk.get();
    e.AddSystem(std::move(sdk));
    return *raw;
  }
  void Frames(int n) { fx.Frames(n, 0.1); }
  // Shows the first rewarded ad that loads; returns it.
  std::shared_ptr<RewardedAd> LoadedRewarded() {
    std::shared_ptr<RewardedAd> ad;
    RewardedAd::Load("unit", {}, [&](std::shared_ptr<RewardedAd> a, std::optional<AdError>) { ad = a; });
    // Six frames pass the latency, so the callback, which writes to a local by reference, has run
    // before the return. The result is null if the load failed.
    Frames(6);
    return ad;
  }
  // Writes each event into one shared list, so a test can compare contents and order in a single
  // check. Only events raised after this call are seen.
  void Record(FullScreenAd& ad) {
    ad.onOpened += [this] { events.push_back("opened"); };
    ad.onPaid += [this](std::optional<AdValue> v) {
      events.push_back(v ? "paid " + std::to_string(v->valueMicros) : "paid none");
    };
    ad.onClosed += [this] { events.push_back("closed"); };
    ad.onFailedToOpen += [this](const AdError& e) { events.push_back("failed " + e.message); };
  }

  testing::EngineFixture fx;
  std::filesystem::path folder;
  std::unique_ptr<Network> network;
  std::vector<std::string> events;
};

TEST_F(SdkTest, LoadCompletesAfterTheLatencyInUnscaledTimeAndOnlyInAFrame) {
  Launch();
  // Scaled time stands still from here, so a latency counted in it would never run out.
  fx.engine->SetTimeScale(0);
  int done = 0;
  InterstitialAd::Load("unit", {}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
    EXPECT_TRUE(ad && !e);
    ++done;
  });
  EXPECT_EQ(done, 0) << "a load never completes inside the call";
  // Together with the two frames below this brackets the latency: 0.4 is too early and 0.6 is past
  // 0.5.
  Frames(4);  // 0.4 s of real time
  EXPECT_EQ(done, 0);
  Frames(2);
  EXPECT_EQ(done, 1) << "the latency runs in unscaled time, so a paused game does not hold it";
  Frames(10);
  EXPECT_EQ(done, 1) << "a load completes once";
}

TEST_F(SdkTest, LoadErrorsComeFromFillAndInternet) {
  struct Case {
    bool fill;
    bool internet;
    int code;  // -1: an ad
    const char* message;
  } cases[] = {
      {true, true, -1, ""}, {false, true, kNoFill, "No fill."}, {true, false, kNetworkError, "Network error."}};
  for (const Case& c : cases) {
    network->fill[Index(AdFormat::Rewarded)] = c.fill;
    // Both switches are set before the launch. The last case leaves fill on, so its error can come
    // only from the missing connection.
    fx.host.device.internetReachable = c.internet;
    Launch();
    std::shared_ptr<RewardedAd> ad;
    std::optional<AdError> error;
    bool called = false;
    RewardedAd::Load("unit", {}, [&](std::shared_ptr<RewardedAd> a, std::optional<AdError> e) {
      called = true;
      ad = a;
      error = e;
    });
    Frames(6);
    ASSERT_TRUE(called);
    // A negative code marks the case that gets an ad; the error checks below do not apply to it.
    if (c.code < 0) {
      EXPECT_TRUE(ad && !error);
      continue;
    }
    ASSERT_TRUE(error && !ad);
    EXPECT_EQ(error->code, c.code);
    EXPECT_EQ(error->message, c.message);
    EXPECT_NE(error->ToString().find(c.message), std::string::npos);
  }
}

TEST_F(SdkTest, ShowRaisesOpenedAndPaidNextFrameThenRewardAndCloseOneSecondLater) {
  // More than 32 bits can hold, so the check on the paid event also shows that the SDK passes the
  // amount on unshortened.
  network->paid = AdValue{"EUR", 3000000000LL};
  Sdk& sdk = Launch();
  auto ad = LoadedRewarded();
  ASSERT_TRUE(ad && ad->CanShowAd());
  Record(*ad);
  ad->Show([this](Reward) { events.push_back("reward"); });
  EXPECT_TRUE(events.empty()) << "nothing is raised inside the show call";
  EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
  EXPECT_EQ(sdk.onScreen(), ad.get());
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "paid 3000000000"}));
  // Ten frames of 0.1 are the one second the ad stays up. The reward has to come before the close.
  Frames(10);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "paid 3000000000", "reward", "closed"}));
  EXPECT_EQ(sdk.onScreen(), nullptr);
  EXPECT_EQ(sdk.shown(AdFormat::Rewarded), 1);
}

TEST_F(SdkTest, WithoutAutoPlayTheRewardCanArriveAfterTheClose) {
  network->autoPlay = false;
  network->paid.reset();
  Sdk& sdk = Launch();
  auto ad = LoadedRewarded();
  Record(*ad);
  ad->Show([this](Reward) { events.push_back("reward"); });
  // Three seconds, well past the one second after which an ad closes itself with autoPlay on.
  Frames(30);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "paid none"})) << "it stays up until closed";
  EXPECT_TRUE(sdk.CloseAd());
  // The screen is free as soon as CloseAd returns, while the closed event still waits for the next
  // frame.
  EXPECT_EQ(sdk.onScreen(), nullptr);
  Frames(1);
  ad->Destroy();  // the manager reloads, destroying the closed ad, before the late reward
  // The reward is accepted although the ad is both closed and destroyed, and its callback still
  // runs in the next frame.
  EXPECT_TRUE(sdk.EarnReward());
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "paid none", "closed", "reward"}));
  EXPECT_FALSE(sdk.CloseAd()) << "nothing left on screen";
}

// A reward reported in the frame the app ends (a restart) cannot be paid any more; the log says it was lost.
TEST_F(SdkTest, RewardReportedAsTheAppEndsIsLoggedAsLost) {
  network->autoPlay = false;
  Sdk& sdk = Launch();
  auto ad = LoadedRewarded();
  bool paid = false;
  ad->Show([&](Reward) { paid = true; });
  Frames(2);
  // The report is accepted but not yet delivered, because no frame runs between it and the end of
  // the engine.
  ASSERT_TRUE(sdk.EarnReward());
  std::size_t lines = Log::Lines().size();
  fx.engine.reset();
  EXPECT_FALSE(paid);
  // Exactly one new line, so ending the app logs the loss and nothing else.
  ASSERT_EQ(Log::Lines().size(), lines + 1);
  EXPECT_NE(Log::Lines().back().text.find("a reward the network reported was lost"), std::string::npos);
}

TEST_F(SdkTest, ShowsThatCannotOpenRaiseOnlyTheFailure) {
  Sdk& sdk = Launch();
  // Keeps the first ad on screen until CloseAd, so the second show is sure to meet it.
  network->autoPlay = false;
  auto first = LoadedRewarded();
  auto second = LoadedRewarded();
  auto third = LoadedRewarded();
  first->Show(nullptr);
  // Only the second ad is recorded here, so the first one's opening does not appear in the list.
  Record(*second);
  second->Show(nullptr);  // another ad is up
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"failed Another full-screen ad is already showing."}));
  sdk.CloseAd();
  Frames(1);
  events.clear();
  // Recorded only now, after its close was delivered, so the list holds just the failure of its
  // second show.
  Record(*first);
  first->Show(nullptr);  // already shown once
  network->failNextOpen[Index(AdFormat::Rewarded)] = true;
  Record(*third);
  third->Show(nullptr);
  Frames(1);
  EXPECT_EQ(events,
            (std::vector<std::string>{"failed The ad has already been shown.", "failed The ad failed to show."}));
  // Of the four shows only the first opened, and refused ones are not counted.
  EXPECT_EQ(sdk.shown(AdFormat::Rewarded), 1);
  EXPECT_FALSE(network->failNextOpen[Index(AdFormat::Rewarded)]) << "a failure to open is for the next show only";
}

TEST_F(SdkTest, BannerAppearsWhenItsAdLoadsEvenIfHiddenWhileLoading) {
  Sdk& sdk = Launch();
  auto view = BannerView::Create("unit", AdSize::MediumRectangle(), AdPosition::BottomLeft);
  int loaded = 0;
  view->onLoaded += [&] {
    ++loaded;
    EXPECT_TRUE(view->visible()) << "the view is on screen when its loaded event is raised";
  };
  view->LoadAd({});
  // Hides the view while its load is under way: it is still hidden after 0.4 seconds, and the load
  // finishing at 0.5 makes it visible all the same.
  view->Hide();
  Frames(4);
  EXPECT_FALSE(view->visible());
  Frames(2);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(view->visible());
  EXPECT_EQ(view->widthInPixels(), 300 * network->density);
  EXPECT_EQ(view->heightInPixels(), 250 * network->density);
  ASSERT_TRUE(view->responseInfo());
  view->Hide();
  EXPECT_FALSE(view->visible());
  view->Show();
  // Counted once when the load put the banner on screen and once more for the Show after the Hide.
  EXPECT_EQ(sdk.shown(AdFormat::Banner), 2);
  view->Destroy();
  EXPECT_TRUE(sdk.banners().empty());
}

// Where consent is required, an unknown status becomes required and one already obtained is kept.
// Where it is not, the stored status gives way to NotRequired, even if consent had been obtained.
TEST_F(SdkTest, ConsentUpdateFollowsTheRegionAndIsKeptInTheFile) {
  struct Case {
    ConsentStatus stored;
    bool requiredHere;
    ConsentStatus after;
  } cases[] = {
      {ConsentStatus::Unknown, true, ConsentStatus::Required},
      {ConsentStatus::Obtained, true, ConsentStatus::Obtained},
      {ConsentStatus::Required, false, ConsentStatus::NotRequired},
      {ConsentStatus::Obtained, false, ConsentStatus::NotRequired},
  };
  for (const Case& c : cases) {
    // Stored before the launch, because the SDK is expected to start with the status found in the
    // network's file.
    network->StoreConsent(c.stored);
    network->consentRequiredHere = c.requiredHere;
    Sdk& sdk = Launch();
    EXPECT_EQ(sdk.consentStatus(), c.stored) << "the status stored at launch";
    bool answered = false;
    sdk.UpdateConsentInfo({}, [&](std::optional<FormError> e) { answered = !e; });
    Frames(6);
    EXPECT_TRUE(answered);
    EXPECT_EQ(sdk.consentStatus(), c.after);
    // A second Network on the same folder has only the file to go by, so this checks what was
    // written and not what is held in memory.
    EXPECT_EQ(Network(folder).StoredConsent(), c.after) << "a new run reads it back from the file";
  }
}

// A write that fails (here a file size limit, as on a full disk) keeps the stored status and says so once.
TEST_F(SdkTest, ConsentThatCannotBeWrittenKeepsTheOldFile) {
  network->StoreConsent(ConsentStatus::Obtained);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored, it
  // leaves the write to fail with an error that the code can handle.
  void (*handler)(int) = ::signal(SIGXFSZ, SIG_IGN);
  rlimit none = saved;
  // Only the soft limit is lowered; the hard limit stays, so the process may raise it again. It
  // applies to every file the process writes, so it is in force just for the one call.
  none.rlim_cur = 0;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
  std::size_t lines = Log::Lines().size();
  network->StoreConsent(ConsentStatus::Required);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, handler);
  EXPECT_EQ(Network(folder).StoredConsent(), ConsentStatus::Obtained);
  int warnings = 0;
  for (std::size_t i = lines; i < Log::Lines().size(); ++i) warnings += Log::Lines()[i].level == LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
  // The failed attempt must not leave its temporary file behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "ads_consent.txt.tmp"));
}

TEST_F(SdkTest, ConsentErrorLeavesTheStatusAndTheFormObtainsConsent) {
  network->consentError = "Form unavailable";
  Sdk& sdk = Launch();
  std::optional<FormError> error;
  sdk.UpdateConsentInfo({}, [&](std::optional<FormError> e) { error = e; });
  Frames(6);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message, "Form unavailable");
  EXPECT_EQ(sdk.consentStatus(), ConsentStatus::Unknown);

  // With the error gone a second update in the same app can succeed, and the form needs that
  // update first. Without autoPlay the form then stays open until the test answers it.
  network->consentError.reset();
  network->autoPlay = false;
  sdk.UpdateConsentInfo({}, [](std::optional<FormError>) {});
  Frames(6);
  bool formDone = false;
  sdk.LoadAndShowConsentFormIfRequired([&](std::optional<FormError> e) { formDone = !e; });
  Frames(6);
  EXPECT_TRUE(sdk.consentFormShowing());
  EXPECT_FALSE(formDone);
  sdk.AnswerConsentForm(true);
  // No frame runs after the answer, so the form's callback is called inside AnswerConsentForm,
  // unlike an ad's events, which wait for a frame.
  EXPECT_TRUE(formDone);
  EXPECT_TRUE(sdk.CanRequestAds());
  EXPECT_EQ(network->StoredConsent(), ConsentStatus::Obtained);
}

TEST_F(SdkTest, InitialisationFailsOnceWhenAskedAndAppStateReachesSubscribersNextFrame) {
  // Applies to one attempt: the first Initialize reports no status and the second, in the same
  // app, succeeds.
  network->failNextInit = true;
  Sdk& sdk = Launch();
  std::vector<bool> reports;
  auto init = [&] { sdk.Initialize([&](std::optional<InitStatus> s) { reports.push_back(s.has_value()); }); };
  init();
  Frames(6);
  init();
  Frames(6);
  EXPECT_EQ(reports, (std::vector<bool>{false, true}));
  EXPECT_TRUE(sdk.initialized());

  std::vector<AppState> states;
  int token = sdk.SubscribeAppState([&](AppState s) { states.push_back(s); });
  auto ad = LoadedRewarded();
  ad->Show(nullptr);
  Frames(15);  // a full-screen ad opening and closing is no app-state change
  EXPECT_TRUE(states.empty());
  sdk.RaiseAppState(AppState::Background);
  // Raising a state only queues it; the subscriber hears of it in the next frame.
  EXPECT_TRUE(states.empty());
  Frames(1);
  EXPECT_EQ(states, (std::vector<AppState>{AppState::Background}));
  // Unsubscribed before the second change is raised, so the count below must stay at one.
  sdk.UnsubscribeAppState(token);
  sdk.RaiseAppState(AppState::Foreground);
  Frames(1);
  EXPECT_EQ(states.size(), 1u);
}

// An ad closing and app-state changes raised in the same frame: the close comes first, then the changes in order,
// whether the close was the player's or the ad's own timer running out.
TEST_F(SdkTest, AppStateRaisedInTheFrameAnAdClosesFollowsTheClose) {
  Sdk& sdk = Launch();
  network->autoPlay = true;
  // Writes into the same list as Record, so the order between the ad's events and the app's states
  // can be compared.
  sdk.SubscribeAppState([&](AppState s) { events.push_back(s == AppState::Background ? "background" : "foreground"); });
  for (bool byPlayer : {true, false}) {
    double shownAt = -1;
    InterstitialAd::Load("unit", {}, [&](std::shared_ptr<InterstitialAd> a, std::optional<AdError>) {
      Record(*a);
      a->Show();
      // Shown inside the load callback, so this is the time of the frame in which the ad's one
      // second begins.
      shownAt = fx.engine->time().unscaledTime;
    });
    Frames(7);
    ASSERT_GE(shownAt, 0);
    if (byPlayer) {
      // Raised ahead of the close on purpose: the closed event must still be delivered first.
      sdk.RaiseAppState(AppState::Background);
      sdk.CloseAd();
    } else {
      // Up to the frame before the one in which the ad's own timer closes it.
      while (fx.engine->time().unscaledTime + 0.1 < shownAt + 1.0 - 1e-9) Frames(1);
      sdk.RaiseAppState(AppState::Background);
    }
    sdk.RaiseAppState(AppState::Foreground);
    // Drops the opening and paid events already delivered; the changes raised above are still
    // queued and arrive in the frame below.
    events.clear();
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"closed", "background", "foreground"}))
        << (byPlayer ? "player" : "timer");
    EXPECT_EQ(sdk.onScreen(), nullptr);
  }
}

}  // namespace
}  // namespace patrol::adsdk
