// Banner slots of the ad manager: each slot's view is made the first time the slot is shown, appears by itself
// when its ad loads, and gives way to full-screen ads under the two editor switches.
#include "ads/admob_manager.h"
#include "platform/log.h"

namespace patrol {

using adsdk::AdPosition;

// A slot past the unit settings (or before the slots are prepared) is skipped with a warning.
bool AdmobManager::BannerSlotOk(int slot, const char* operation) const {
  // Only `_bannerShowing` and `bannerAdUnit` are measured here, yet callers go on to index
  // `_bannerViews`, `_bannerLoaded` and `bannerAdId` with the same slot, so these vectors must be
  // kept equally long.
  if (slot >= 0 && static_cast<size_t>(slot) < _bannerShowing.size() && static_cast<size_t>(slot) < bannerAdUnit.size())
    return true;
  Log::Warning(std::string(operation) + ": banner slot " + std::to_string(slot) + " is not in the unit settings");
  return false;
}

void AdmobManager::ShowBannerAd(int slot) {
  if (lowRam) return;
  if (!BannerSlotOk(slot, "Show_BannerAd")) return;
  // The flag means "wanted on screen", not "visible". A second call while the first load is still
  // running stops here and does not request another view.
  if (_bannerShowing[slot]) return;
  _bannerShowing[slot] = true;
  // A loaded view is simply shown again. Otherwise a new one is requested, so show, hide and show
  // again before the load ends destroys the first view and starts a second load.
  if (_bannerLoaded[slot]) {
    if (_bannerViews[slot]) _bannerViews[slot]->Show();
    return;
  }
  _bannerViews[slot] = RequestBanner(slot);
}

std::shared_ptr<adsdk::BannerView> AdmobManager::RequestBanner(int slot) {
  // The old view is destroyed before its pointer is dropped, so a slot holds at most one live
  // view.
  if (_bannerViews[slot]) {
    _bannerViews[slot]->Destroy();
    _bannerViews[slot] = nullptr;
  }
  _bannerAd& unit = bannerAdUnit[slot];
  auto view = adsdk::BannerView::Create(bannerAdId[slot], unit.sdkAdSize(), unit.adPosition);
  // Stored before the load starts, because OnBannerAdLoaded looks the view up by slot.
  _bannerViews[slot] = view;
  adsdk::AdRequest request = CreateAdRequest();
  // A collapsible banner has the ordinary banner size and differs only by this extra. Only plain
  // Top and Bottom set it; at TopLeft, for example, the request goes out as for a normal banner.
  if (unit.adSize == BannerAdSize::collapsible) {
    if (unit.adPosition == AdPosition::Bottom) request.AddExtra("collapsible", "bottom");
    if (unit.adPosition == AdPosition::Top) request.AddExtra("collapsible", "top");
  }
  CountLoad(adsdk::AdFormat::Banner, slot);
  view->LoadAd(request);
  Ref<AdmobManager> self = this;
  view->onLoaded += [self, slot] {
    if (self) self->OnBannerAdLoaded(slot);
  };
  view->onLoadFailed += [self, slot](const adsdk::AdError& e) {
    if (self) self->OnBannerAdLoadFailed(e, slot);
  };
  return view;
}

void AdmobManager::OnBannerAdLoaded(int slot) {
  if (static_cast<size_t>(slot) >= _bannerLoaded.size()) return;
  _bannerLoaded[slot] = true;
  // A loaded banner appears by itself, so one that was hidden while loading has to be hidden again
  // now. Show, hide, then loaded ends with the view hidden.
  if (!_bannerShowing[slot]) HideBannerAd(slot);
  const auto& view = _bannerViews[slot];
  auto response = view ? view->responseInfo() : std::nullopt;
  PrintStatus("Banner view loaded an ad with response : " + (response ? response->ToString() : std::string()), false);
  // The cast drops the fraction, so a height of 50.7 pixels is written as 50; a slot without a
  // view gives 0.
  std::string h = view ? std::to_string(static_cast<int>(view->heightInPixels())) : "0";
  std::string w = view ? std::to_string(static_cast<int>(view->widthInPixels())) : "0";
  PrintStatus("Ad Height: " + h + ", width: " + w, false);
}

void AdmobManager::OnBannerAdLoadFailed(const adsdk::AdError& error, int slot) {
  if (static_cast<size_t>(slot) >= _bannerLoaded.size()) return;
  // The failed view stays in its slot until RequestBanner or DestroyBannerAd removes it.
  _bannerLoaded[slot] = false;
  PrintStatus("_bannerViews " + std::to_string(slot) + " Banner ad failed to load with error: " + error.ToString(),
              true);
}

void AdmobManager::HideBannerAd(int slot) {
  if (!BannerSlotOk(slot, "Hide_BannerAd")) return;
  // Cleared even when there is no view, since this flag is what OnBannerAdLoaded checks when a
  // load finishes.
  _bannerShowing[slot] = false;
  if (_bannerViews[slot]) _bannerViews[slot]->Hide();
}

// Banners hidden here are marked in `_bannerShowingForAllADs`, so the matching show restores these
// and no others. With slot 0 showing and slot 1 hidden by the game, only slot 0 is marked and
// comes back.
void AdmobManager::HideActiveBanners() {
  if (!HideBannerWhenShowingFullScreenAd) return;
  for (size_t i = 0; i < _bannerViews.size(); ++i) {
    if (!_bannerViews[i] || !_bannerShowing[i]) continue;
    _bannerViews[i]->Hide();
    _bannerShowing[i] = false;
    _bannerShowingForAllADs[i] = true;
  }
}

void AdmobManager::ShowActiveBanners() {
  if (!HideBannerWhenShowingFullScreenAd) return;
  for (size_t i = 0; i < _bannerViews.size(); ++i) {
    if (!_bannerViews[i] || !_bannerShowingForAllADs[i]) continue;
    _bannerViews[i]->Show();
    _bannerShowing[i] = true;
    // Dropping the mark makes a repeated call harmless: a banner hidden in the meantime is not
    // brought back by it.
    _bannerShowingForAllADs[i] = false;
  }
}

namespace {
bool AtTop(AdPosition p) { return p == AdPosition::Top || p == AdPosition::TopLeft || p == AdPosition::TopRight; }
}  // namespace

// Works only while HideBannerWhenShowingFullScreenAd is off; with that switch on, hiding belongs
// to HideActiveBanners, which ignores position. Here only banners along the top edge, corners
// included, give way.
void AdmobManager::HideActiveBannersForAppOpen() {
  if (HideBannerWhenShowingFullScreenAd) return;
  for (size_t i = 0; i < _bannerViews.size() && i < bannerAdUnit.size(); ++i) {
    if (!_bannerViews[i] || !_bannerShowing[i] || !AtTop(bannerAdUnit[i].adPosition)) continue;
    if (!HideTopBannersWhenShowingAppOpen) continue;
    _bannerViews[i]->Hide();
    _bannerShowing[i] = false;
    _bannerShowingForAllADs[i] = true;
  }
}

// Needs no position test, because it restores only marked slots. The switches must have the same
// values as at the hide, or the marked banners stay hidden.
void AdmobManager::ShowActiveBannersForAppOpen() {
  if (HideBannerWhenShowingFullScreenAd || !HideTopBannersWhenShowingAppOpen) return;
  for (size_t i = 0; i < _bannerViews.size(); ++i) {
    if (!_bannerViews[i] || !_bannerShowingForAllADs[i]) continue;
    _bannerViews[i]->Show();
    _bannerShowing[i] = true;
    _bannerShowingForAllADs[i] = false;
  }
}

void AdmobManager::DestroyBannerAd(int slot) {
  if (!BannerSlotOk(slot, "Destroy_BannerAd")) return;
  if (!_bannerViews[slot]) {
    Log::Warning("Destroy_BannerAd: banner slot " + std::to_string(slot) + " holds no view");
    return;
  }
  _bannerViews[slot]->Destroy();
  _bannerViews[slot] = nullptr;
  // All three flags are reset with the view, so no later restore touches the slot and the next
  // ShowBannerAd builds a new view.
  _bannerLoaded[slot] = false;
  _bannerShowing[slot] = false;
  _bannerShowingForAllADs[slot] = false;
  PrintStatus("_Banner Destroy Called", false);
}

}  // namespace patrol
