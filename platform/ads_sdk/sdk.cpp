/*
 * Runs the simulated ads SDK on one queue ordered by due time. Loads, consent steps, shows and
 * app-state changes put closures on it, and Step runs those that are due once per frame, so
 * callers get their answers after their own call has returned. A full-screen show lives in a
 * Showing record shared by onScreen_, lastShown_ and the queued closures. Consent is held in
 * memory and written through to the Network, which outlasts this object.
 */
#include "platform/ads_sdk/sdk.h"

#include <algorithm>
#include <vector>

#include "platform/log.h"

namespace patrol::adsdk {
namespace {
// The SDKs alive, oldest first; the newest is the current one, in whatever order they end. Never freed, so that
// an SDK ending during the process's exit still finds it.
std::vector<Sdk*>& Live() {
  static auto* live = new std::vector<Sdk*>;
  return *live;
}
constexpr double kAutoCloseSeconds = 1.0;
}  // namespace

// Consent starts from the stored status, so CanRequestAds can already be true before any update in
// this run.
Sdk::Sdk(Engine& engine, Network& network) : engine_(engine), network_(network), consent_(network.StoredConsent()) {
  Live().push_back(this);
}

// The game is going away, so a reward still queued can no longer be paid; the player is told in the log.
Sdk::~Sdk() {
  std::erase(Live(), this);
  for (; !queue_.empty(); queue_.pop()) {
    if (queue_.top().reward) {
      Log::Warning("Ads SDK: a reward the network reported was lost: the app ended before it could be delivered");
      break;
    }
  }
}

Sdk* Sdk::Current() { return Live().empty() ? nullptr : Live().back(); }

double Sdk::now() const { return engine_.time().unscaledTime; }

void Sdk::Post(double delay, std::function<void()> fn) {
  // The rising order number breaks ties, so entries with the same due time run in the order they
  // were queued.
  queue_.push(Pending{now() + std::max(0.0, delay), order_++, std::move(fn)});
}

// Delivers what is due, in due order; what the callbacks queue now waits for a later frame.
void Sdk::Step(Engine&, double) {
  // Entries numbered from here on were queued during this Step. If order_ is 7 now, a callback
  // posting with delay 0 gets number 7 and is set aside, so a callback that keeps reposting itself
  // cannot trap the loop.
  const uint64_t before = order_;
  const double t = now();
  std::vector<Pending> later;
  std::vector<Pending> appStates;
  while (!queue_.empty() && queue_.top().due <= t) {
    Pending p = queue_.top();
    // Popped before its callback runs, because the callback may push to the queue and change its
    // top.
    queue_.pop();
    if (p.order >= before) {
      later.push_back(std::move(p));
      continue;
    }
    if (p.appState) {
      appStates.push_back(std::move(p));
      continue;
    }
    if (p.fn) p.fn();
  }
  std::sort(appStates.begin(), appStates.end(), [](const Pending& a, const Pending& b) { return a.order < b.order; });
  for (auto& p : appStates) p.fn();
  // Put back only after the loop; pushed back earlier, a due entry would come straight to the top
  // again.
  for (auto& p : later) queue_.push(std::move(p));
}

// --- Start-up ---

void Sdk::Initialize(std::function<void(std::optional<InitStatus>)> done) {
  ++initializeCalls_;
  Post(network_.latency, [this, done = std::move(done)] {
    // The failure is used up by one attempt and leaves initialized_ as it was, so a later
    // Initialize can succeed.
    if (network_.failNextInit) {
      network_.failNextInit = false;
      if (done) done(std::nullopt);
      return;
    }
    initialized_ = true;
    if (done) done(InitStatus{});
  });
}

void Sdk::SetRequestConfiguration(const RequestConfiguration& c) { requestConfiguration_ = c; }

// --- Consent ---

void Sdk::UpdateConsentInfo(const ConsentRequestParameters&, std::function<void(std::optional<FormError>)> done) {
  Post(network_.latency, [this, done = std::move(done)] {
    // An error leaves both the status in memory and the stored one untouched, so consent obtained
    // earlier still allows requests.
    if (network_.consentError) {
      if (done) done(FormError{1, *network_.consentError});
      return;
    }
    // Obtained survives an update where consent is required, so the player is not asked again;
    // unknown and not-required both become required.
    if (!network_.consentRequiredHere)
      consent_ = ConsentStatus::NotRequired;
    else if (consent_ != ConsentStatus::Obtained)
      consent_ = ConsentStatus::Required;
    network_.StoreConsent(consent_);
    if (done) done(std::nullopt);
  });
}

void Sdk::LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> done) {
  Post(network_.latency, [this, done = std::move(done)]() mutable {
    // The status is read when the entry runs, not when the form was requested. With unchanged
    // latency, an update queued just before the form has therefore already been applied.
    if (consent_ != ConsentStatus::Required) {
      if (done) done(std::nullopt);
      return;
    }
    formDone_ = std::move(done);
    if (network_.autoPlay) AnswerConsentForm(true);
  });
}

// Declining keeps the status at required and still reports no error, so callers have to look at
// CanRequestAds for the outcome. The callback is moved out first, so consentFormShowing() is
// already false while it runs.
void Sdk::AnswerConsentForm(bool accepted) {
  if (!formDone_) return;
  auto done = std::move(formDone_);
  formDone_ = nullptr;
  if (accepted) {
    consent_ = ConsentStatus::Obtained;
    network_.StoreConsent(consent_);
  }
  done(std::nullopt);
}

// --- App state ---

int Sdk::SubscribeAppState(std::function<void(AppState)> handler) {
  appState_.emplace_back(nextToken_, std::move(handler));
  return nextToken_++;
}

void Sdk::UnsubscribeAppState(int token) {
  std::erase_if(appState_, [token](const auto& e) { return e.first == token; });
}

void Sdk::RaiseAppState(AppState state) {
  // Pushed directly instead of through Post in order to set the appState flag, which makes Step
  // hold it back until the frame's ad events are done.
  queue_.push(Pending{now(), order_++,
                      [this, state] {
                        // Handlers may subscribe or unsubscribe while being called, so the loop
                        // walks a copy; such changes take effect from the next notification.
                        auto snapshot = appState_;
                        for (auto& [token, h] : snapshot)
                          if (h) h(state);
                      },
                      true});
}

// --- Banners ---

void Sdk::LoadBanner(const std::shared_ptr<BannerView>& view) {
  ++loads_[Index(AdFormat::Banner)];
  std::erase_if(banners_, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
  // Loading the same view again still counts as a load but does not list it twice.
  if (std::none_of(banners_.begin(), banners_.end(), [&](auto& w) { return w.lock() == view; }))
    banners_.push_back(view);
  // A weak pointer keeps a pending load from prolonging the banner's life; if the banner is gone
  // by then, the answer is discarded.
  std::weak_ptr<BannerView> weak = view;
  Post(network_.latency, [this, weak] {
    auto v = weak.lock();
    if (!v) return;
    // Connectivity and fill are checked when the answer is due, so a connection lost during the
    // latency fails the load.
    if (!engine_.device().internetReachable) return v->Completed(AdError{kNetworkError, "Network error."});
    if (!network_.fill[Index(AdFormat::Banner)]) return v->Completed(AdError{kNoFill, "No fill."});
    v->response_ = ResponseInfo{"sim-" + std::to_string(++responses_)};
    v->Completed(std::nullopt);
  });
}

std::vector<std::shared_ptr<BannerView>> Sdk::banners() const {
  std::vector<std::shared_ptr<BannerView>> out;
  for (auto& w : banners_)
    if (auto v = w.lock(); v && !v->destroyed()) out.push_back(v);
  return out;
}

// --- Full-screen shows ---

void Sdk::Fail(FullScreenAd& ad, AdError error) {
  // Holds the ad until the queued event is raised, even if the caller drops its own pointer right
  // after Show.
  std::shared_ptr<FullScreenAd> keep = ad.shared_from_this();
  Post(0, [keep, error] { keep->onFailedToOpen.Raise(error); });
}

void Sdk::Present(FullScreenAd& ad, std::function<void(Reward)> onReward) {
  const int f = Index(ad.format());
  if (onScreen_) return Fail(ad, AdError{kAnotherAdShowing, "Another full-screen ad is already showing."});
  if (ad.destroyed()) return Fail(ad, AdError{kAdNotReady, "The ad has been destroyed."});
  if (ad.used_) return Fail(ad, AdError{kAdReused, "The ad has already been shown."});
  // The refusals above leave the ad unspent, so one turned away because another was showing can be
  // tried again. From here on it is used up, even if opening fails.
  ad.used_ = true;
  if (network_.failNextOpen[f]) {
    network_.failNextOpen[f] = false;
    return Fail(ad, AdError{kInternalError, "The ad failed to show."});
  }
  auto s = std::make_shared<Showing>(Showing{ad.shared_from_this(), std::move(onReward)});
  onScreen_ = s;
  lastShown_ = s;
  ++shown_[f];
  std::optional<AdValue> paid = network_.paid;
  // Opened precedes paid because both are due at once and run in queue order.
  Post(0, [s] { s->ad->onOpened.Raise(); });
  Post(0, [s, paid] { s->ad->onPaid.Raise(paid); });
  if (network_.autoPlay)
    Post(kAutoCloseSeconds, [this, s] {
      if (s->closed) return;
      // The reward comes before the close, so an onClosed handler can already rely on it.
      if (HasReward(s->ad->format()) && s->onReward) s->onReward(Reward{});
      Close(s);
    });
}

void Sdk::Close(const std::shared_ptr<Showing>& s) {
  if (s->closed) return;
  s->closed = true;
  // CloseAd clears onScreen_ ahead of this call, so another ad may have taken the screen by now
  // and must not be removed.
  if (onScreen_ == s) onScreen_ = nullptr;
  s->ad->onClosed.Raise();
}

bool Sdk::EarnReward() {
  // Falling back to the last ad shown lets a reward arrive after the closed event.
  std::shared_ptr<Showing> s = onScreen_ ? onScreen_ : lastShown_;
  if (!s) return false;
  if (!HasReward(s->ad->format())) return true;  // an interstitial or app-open ad has no reward to report
  queue_.push(Pending{now(), order_++,
                      [s] {
                        if (s->onReward) s->onReward(Reward{});
                      },
                      false, true});
  return true;
}

bool Sdk::CloseAd() {
  std::shared_ptr<Showing> s = onScreen_;
  if (!s) return false;
  onScreen_ = nullptr;  // off the screen at once; the closed event follows in the next frame
  Post(0, [this, s] { Close(s); });
  return true;
}

}  // namespace patrol::adsdk
