/*
 * Passes loads and shows of ad objects on to the SDK that is currently alive, and keeps the
 * on-screen state of banners. A full-screen ad has no show logic here: Present hands it to the
 * Sdk, which queues the outcome as events. A banner load travels from LoadAd through the Sdk's
 * queue and returns in Completed, which sets the flags that visible() reads. With no SDK alive,
 * loads and shows are dropped and their callbacks do not run.
 */
#include "platform/ads_sdk/ads.h"

#include "platform/ads_sdk/sdk.h"
#include "platform/log.h"

namespace patrol::adsdk {
namespace {
Sdk* Running() {
  Sdk* sdk = Sdk::Current();
  if (!sdk) Log::Warning("Ads SDK: no SDK is running; the call is dropped");
  return sdk;
}
}  // namespace

FullScreenAd::FullScreenAd(AdFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}

void FullScreenAd::Present(std::function<void(Reward)> onReward) {
  if (Sdk* sdk = Running()) sdk->Present(*this, std::move(onReward));
}

void InterstitialAd::Load(const std::string& unitId, const AdRequest& request, LoadCallback<InterstitialAd> done) {
  if (Sdk* sdk = Running()) sdk->Load<InterstitialAd>(unitId, request, std::move(done));
}
void RewardedAd::Load(const std::string& unitId, const AdRequest& request, LoadCallback<RewardedAd> done) {
  if (Sdk* sdk = Running()) sdk->Load<RewardedAd>(unitId, request, std::move(done));
}
void RewardedInterstitialAd::Load(const std::string& unitId, const AdRequest& request,
                                  LoadCallback<RewardedInterstitialAd> done) {
  if (Sdk* sdk = Running()) sdk->Load<RewardedInterstitialAd>(unitId, request, std::move(done));
}
void AppOpenAd::Load(const std::string& unitId, const AdRequest& request, LoadCallback<AppOpenAd> done) {
  if (Sdk* sdk = Running()) sdk->Load<AppOpenAd>(unitId, request, std::move(done));
}

// --- Banner views ---

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : unitId_(std::move(unitId)), size_(size), position_(position) {}

// Banners must be owned by a shared_ptr, because LoadAd calls shared_from_this, which throws on an
// object that has no such owner.
std::shared_ptr<BannerView> BannerView::Create(std::string unitId, AdSize size, AdPosition position) {
  return std::make_shared<BannerView>(std::move(unitId), size, position);
}

void BannerView::LoadAd(const AdRequest& request) {
  if (destroyed_) return;
  request_ = request;
  if (Sdk* sdk = Running()) sdk->LoadBanner(shared_from_this());
}

void BannerView::Completed(std::optional<AdError> error) {
  if (destroyed_) return;
  if (error) {
    loaded_ = false;
    onLoadFailed.Raise(*error);
    return;
  }
  loaded_ = true;
  hidden_ = false;
  onLoaded.Raise();
  // Tested again after onLoaded, since a handler may have hidden or destroyed the banner; it then
  // does not count as shown.
  if (visible())
    if (Sdk* sdk = Sdk::Current()) sdk->CountBannerShown();
}

void BannerView::Show() {
  if (destroyed_) return;
  // Taken before hidden_ is cleared, so calling Show on a banner already on screen counts nothing.
  // Before a load has succeeded, Show only clears the flag and Completed does the counting.
  bool appears = loaded_ && hidden_;
  hidden_ = false;
  if (appears)
    if (Sdk* sdk = Sdk::Current()) sdk->CountBannerShown();
}

void BannerView::Hide() { hidden_ = true; }
void BannerView::Destroy() { destroyed_ = true; }

float BannerView::widthInPixels() const {
  const Sdk* sdk = Sdk::Current();
  float density = sdk ? sdk->network().density : 2.f;
  int screenW = sdk ? sdk->network().screenWidthPx : 1920;
  // A fixed width is scaled by the density: 320 at density 2 gives 640 pixels.
  return size_.width == AdSize::kFullWidth ? static_cast<float>(screenW) : size_.width * density;
}

float BannerView::heightInPixels() const {
  const Sdk* sdk = Sdk::Current();
  return size_.height * (sdk ? sdk->network().density : 2.f);
}

}  // namespace patrol::adsdk
