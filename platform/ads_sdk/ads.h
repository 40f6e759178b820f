#pragma once
// Ad objects of the simulated ads SDK: full-screen ads (interstitial, rewarded, rewarded interstitial, app-open)
// and banner views. Every event is queued and raised on the main thread in the frame loop.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads_sdk/types.h"

namespace patrol::adsdk {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  FullScreenAd(AdFormat format, std::string unitId);
  virtual ~FullScreenAd() = default;

  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  const ResponseInfo& responseInfo() const { return response_; }
  // Loaded, not yet shown and not destroyed.
  bool CanShowAd() const { return !used_ && !destroyed_; }
  void Destroy() { destroyed_ = true; }
  bool destroyed() const { return destroyed_; }

  Event<std::optional<AdValue>> onPaid;
  Event<> onOpened;
  Event<> onClosed;
  Event<const AdError&> onFailedToOpen;

 protected:
  // Puts the ad on screen; `onReward` is raised when the player earns the reward of a rewarded kind.
  void Present(std::function<void(Reward)> onReward);

 private:
  friend class Sdk;
  AdFormat format_;
  std::string unitId_;
  ResponseInfo response_;
  bool used_ = false;
  bool destroyed_ = false;
};

// Completes once, on the main thread, with an ad or with a load error.
template <class Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

class InterstitialAd : public FullScreenAd {
 public:
  explicit InterstitialAd(std::string unitId) : FullScreenAd(AdFormat::Interstitial, std::move(unitId)) {}
  static void Load(const std::string& unitId, const AdRequest& request, LoadCallback<InterstitialAd> done);
  void Show() { Present(nullptr); }
};

class RewardedAd : public FullScreenAd {
 public:
  explicit RewardedAd(std::string unitId) : FullScreenAd(AdFormat::Rewarded, std::move(unitId)) {}
  static void Load(const std::string& unitId, const AdRequest& request, LoadCallback<RewardedAd> done);
  void Show(std::function<void(Reward)> onReward) { Present(std::move(onReward)); }
};

class RewardedInterstitialAd : public FullScreenAd {
 public:
  explicit RewardedInterstitialAd(std::string unitId)
      : FullScreenAd(AdFormat::RewardedInterstitial, std::move(unitId)) {}
  static void Load(const std::string& unitId, const AdRequest& request, LoadCallback<RewardedInterstitialAd> done);
  void Show(std::function<void(Reward)> onReward) { Present(std::move(onReward)); }
};

class AppOpenAd : public FullScreenAd {
 public:
  explicit AppOpenAd(std::string unitId) : FullScreenAd(AdFormat::AppOpen, std::move(unitId)) {}
  static void Load(const std::string& unitId, const AdRequest& request, LoadCallback<AppOpenAd> done);
  void Show() { Present(nullptr); }
};

// A banner anchored on screen. It appears by itself when its ad loads; Hide and Show switch it while loaded.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> Create(std::string unitId, AdSize size, AdPosition position);

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  float heightInPixels() const;
  float widthInPixels() const;
  // Present once an ad has loaded.
  std::optional<ResponseInfo> responseInfo() const { return response_; }

  const std::string& unitId() const { return unitId_; }
  const AdSize& size() const { return size_; }
  AdPosition position() const { return position_; }
  const AdRequest& lastRequest() const { return request_; }
  bool loaded() const { return loaded_; }
  bool destroyed() const { return destroyed_; }
  // On screen: loaded, not hidden, not destroyed.
  bool visible() const { return loaded_ && !hidden_ && !destroyed_; }

  Event<> onLoaded;
  Event<const AdError&> onLoadFailed;

  BannerView(std::string unitId, AdSize size, AdPosition position);

 private:
  friend class Sdk;
  void Completed(std::optional<AdError> error);

  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  AdRequest request_;
  std::optional<ResponseInfo> response_;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
};

}  // namespace patrol::adsdk
