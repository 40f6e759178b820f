#pragma once
// The simulated mobile ads SDK of one app run: it answers loads after the network's latency (unscaled time), plays
// shown full-screen ads, keeps consent, initialises once and forwards app-state changes. Every callback is queued
// and delivered on the main thread, in the frame loop, as a frame system of the engine.
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "platform/ads_sdk/ads.h"
#include "platform/ads_sdk/network.h"
#include "platform/engine.h"

namespace patrol::adsdk {

class Sdk : public FrameSystem {
 public:
  Sdk(Engine& engine, Network& network);
  ~Sdk() override;
  // The SDK of the running app, or null when the app runs without one.
  static Sdk* Current();

  void Step(Engine& engine, double scaledDelta) override;
  // Queues `fn` for the main thread after `delay` unscaled seconds (0: the next frame).
  void Post(double delay, std::function<void()> fn);
  Network& network() { return network_; }
  const Network& network() const { return network_; }

  // --- Options and start-up ---
  void SetAppPauseOnBackground(bool on) { appPauseOnBackground_ = on; }
  void SetEventsOnMainThread(bool on) { eventsOnMainThread_ = on; }
  bool appPauseOnBackground() const { return appPauseOnBackground_; }
  bool eventsOnMainThread() const { return eventsOnMainThread_; }
  void Initialize(std::function<void(std::optional<InitStatus>)> done);
  bool initialized() const { return initialized_; }
  int initializeCalls() const { return initializeCalls_; }
  void SetRequestConfiguration(const RequestConfiguration& c);
  const std::optional<RequestConfiguration>& requestConfiguration() const { return requestConfiguration_; }

  // --- Consent ---
  ConsentStatus consentStatus() const { return consent_; }
  bool CanRequestAds() const { return consent_ == ConsentStatus::Obtained || consent_ == ConsentStatus::NotRequired; }
  void UpdateConsentInfo(const ConsentRequestParameters& params, std::function<void(std::optional<FormError>)> done);
  void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> done);
  bool consentFormShowing() const { return static_cast<bool>(formDone_); }
  // The player answers the consent form on screen.
  void AnswerConsentForm(bool accepted);

  // --- App state ---
  int SubscribeAppState(std::function<void(AppState)> handler);
  void UnsubscribeAppState(int token);
  size_t appStateSubscribers() const { return appState_.size(); }
  // The player leaves or returns to the app; subscribers hear of it in the next frame, after that frame's ad events
  // (an ad closing in the same frame has closed by then), in the order raised.
  void RaiseAppState(AppState state);

  // --- Loads and the screen ---
  template <class Ad>
  void Load(const std::string& unitId, const AdRequest& request, LoadCallback<Ad> done);
  void LoadBanner(const std::shared_ptr<BannerView>& view);
  void Present(FullScreenAd& ad, std::function<void(Reward)> onReward);
  // The full-screen ad on screen, or the last one shown after it closed, reports the reward earned if it has one;
  // false when no full-screen ad has been shown.
  bool EarnReward();
  // Closes the full-screen ad on screen.
  bool CloseAd();
  const FullScreenAd* onScreen() const { return onScreen_ ? onScreen_->ad.get() : nullptr; }
  int loads(AdFormat f) const { return loads_[Index(f)]; }
  int shown(AdFormat f) const { return shown_[Index(f)]; }
  void CountBannerShown() { ++shown_[Index(AdFormat::Banner)]; }
  std::vector<std::shared_ptr<BannerView>> banners() const;

 private:
  struct Pending {
    double due;
    uint64_t order;
    std::function<void()> fn;
    bool appState = false;  // an app-state notification: delivered after the frame's ad events
    bool reward = false;    // a reward the network reported
    bool operator>(const Pending& o) const { return due != o.due ? due > o.due : order > o.order; }
  };
  struct Showing {
    std::shared_ptr<FullScreenAd> ad;
    std::function<void(Reward)> onReward;
    bool closed = false;
  };
  double now() const;
  void Fail(FullScreenAd& ad, AdError error);
  void Close(const std::shared_ptr<Showing>& s);
  template <class Ad>
  void Complete(LoadCallback<Ad> done, const std::string& unitId, AdFormat format);

  Engine& engine_;
  Network& network_;
  std::priority_queue<Pending, std::vector<Pending>, std::greater<Pending>> queue_;
  uint64_t order_ = 0;
  bool appPauseOnBackground_ = false;
  bool eventsOnMainThread_ = false;
  bool initialized_ = false;
  int initializeCalls_ = 0;
  std::optional<RequestConfiguration> requestConfiguration_;
  ConsentStatus consent_;
  std::function<void(std::optional<FormError>)> formDone_;
  std::vector<std::pair<int, std::function<void(AppState)>>> appState_;
  int nextToken_ = 1;
  std::shared_ptr<Showing> onScreen_;
  std::shared_ptr<Showing> lastShown_;
  std::vector<std::weak_ptr<BannerView>> banners_;
  int loads_[kFormatCount] = {};
  int shown_[kFormatCount] = {};
  uint64_t responses_ = 0;
};

template <class Ad>
void Sdk::Load(const std::string& unitId, const AdRequest&, LoadCallback<Ad> done) {
  Ad probe(unitId);
  AdFormat format = probe.format();
  ++loads_[Index(format)];
  Post(network_.latency, [this, done = std::move(done), unitId, format] { Complete<Ad>(done, unitId, format); });
}

template <class Ad>
void Sdk::Complete(LoadCallback<Ad> done, const std::string& unitId, AdFormat format) {
  if (!done) return;
  if (!engine_.device().internetReachable) return done(nullptr, AdError{kNetworkError, "Network error."});
  if (!network_.fill[Index(format)]) return done(nullptr, AdError{kNoFill, "No fill."});
  auto ad = std::make_shared<Ad>(unitId);
  static_cast<FullScreenAd&>(*ad).response_.responseId = "sim-" + std::to_string(++responses_);
  done(ad, std::nullopt);
}

}  // namespace patrol::adsdk
