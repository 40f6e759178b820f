#pragma once
// Plain values of the simulated mobile ads SDK: ad formats, errors, paid values, sizes, positions and requests.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace patrol::adsdk {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
constexpr int kFormatCount = 5;
// "banner", "interstitial", "rewarded", "rewarded-interstitial", "app-open".
const char* FormatName(AdFormat format);
std::optional<AdFormat> ParseFormat(std::string_view name);
inline int Index(AdFormat f) { return static_cast<int>(f); }
inline bool HasReward(AdFormat f) { return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial; }

// Error codes of loads and shows.
enum ErrorCode {
  kInternalError = 0,
  kInvalidRequest = 1,
  kNetworkError = 2,
  kNoFill = 3,
  kAdReused = 4,
  kAdNotReady = 5,
  kAnotherAdShowing = 6
};

// A load error or a show error: a code, a message and the SDK's own domain.
struct AdError {
  int code = kInternalError;
  std::string message;
  std::string domain = "com.patrol.ads.sim";
  // The full text form, e.g. "Code: 3, Message: No fill., Domain: com.patrol.ads.sim".
  std::string ToString() const;
};

// Revenue of one impression, in millionths of the currency unit.
struct AdValue {
  std::string currencyCode;
  int64_t valueMicros = 0;
};

struct Reward {
  std::string type = "coins";
  double amount = 1;
};

struct ResponseInfo {
  std::string responseId;
  std::string adapter = "SimulatedNetwork";
  std::string ToString() const;
};

struct AdRequest {
  std::vector<std::pair<std::string, std::string>> extras;
  void AddExtra(std::string key, std::string value) { extras.emplace_back(std::move(key), std::move(value)); }
  std::optional<std::string> Extra(std::string_view key) const;
};

// Banner size in density-independent units; adaptive sizes are worked out for the screen when made.
struct AdSize {
  static constexpr int kFullWidth = -1;
  int width = 0;
  int height = 0;
  bool adaptive = false;
  bool empty() const { return width == 0 && height == 0; }
  bool operator==(const AdSize&) const = default;

  static AdSize Banner() { return {320, 50}; }
  static AdSize MediumRectangle() { return {300, 250}; }
  static AdSize IABBanner() { return {468, 60}; }
  static AdSize Leaderboard() { return {728, 90}; }
  // An anchored adaptive banner for the screen's current orientation at `width` (kFullWidth: the screen's width).
  static AdSize AnchoredAdaptive(int width);
};

enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
const char* ConsentName(ConsentStatus status);  // "unknown", "not-required", "required", "obtained"
std::optional<ConsentStatus> ParseConsent(std::string_view name);

struct FormError {
  int code = 0;
  std::string message;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

enum class AppState { Background = 0, Foreground = 1 };

struct InitStatus {
  std::vector<std::pair<std::string, bool>> adapters{{"SimulatedNetwork", true}};
};

// Tags of every request: -1 unspecified, 0 false, 1 true.
struct RequestConfiguration {
  int tagForChildDirectedTreatment = -1;
  int tagForUnderAgeOfConsent = -1;
  bool publisherFirstPartyIdEnabled = false;
};

// A list of handlers raised together; a handler may add handlers while it runs.
template <class... A>
class Event {
 public:
  void Add(std::function<void(A...)> f) { handlers_.push_back(std::move(f)); }
  void operator+=(std::function<void(A...)> f) { Add(std::move(f)); }
  size_t size() const { return handlers_.size(); }
  void Raise(A... args) const {
    auto snapshot = handlers_;
    for (auto& h : snapshot)
      if (h) h(args...);
  }

 private:
  std::vector<std::function<void(A...)>> handlers_;
};

}  // namespace patrol::adsdk
