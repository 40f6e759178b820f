// The app-open ad: loaded ahead, stale four hours after it loaded, shown on a return to the foreground (and once at
// start-up while the first scene is up), reloaded after every showing.
#include "ads/admob_manager.h"
#include "ads/ads_controller.h"
#include "platform/engine.h"

namespace patrol {

using adsdk::AdError;

namespace {
constexpr const char* kLowRam = "LowRAM so returning without destroy banner";
DateTime Now() { return Engine::Get().device().Now(); }
}  // namespace

void AdmobManager::LoadAppOpenAd() {
  PrintStatus("Loading app open ad.", false);
  if (lowRam) return PrintStatus(kLowRam, false);
  if (!CanShowAppOpen) return PrintStatus("CanShowAppOpen =false", false);
  // Counted before the SDK is asked, so a load that later fails still counts.
  CountLoad(adsdk::AdFormat::AppOpen, 0);
  // The SDK answers later, so the callback holds a Ref and tests it before touching the manager.
  Ref<AdmobManager> self = this;
  adsdk::AppOpenAd::Load(
      appOpenAdId, CreateAdRequest(), [self](std::shared_ptr<adsdk::AppOpenAd> ad, std::optional<AdError> error) {
        if (!self) return;
        if (error) return self->PrintStatus("App open ad failed to load an ad with error : " + error->ToString(), true);
        if (!ad)
          return self->PrintStatus("Unexpected error: App open ad load event fired with  null ad and null error.",
                                   true);
        self->OnAppOpenLoaded(ad);
      });
}

// A newly loaded ad replaces the held one, which is destroyed unless it is on screen.
void AdmobManager::OnAppOpenLoaded(const std::shared_ptr<adsdk::AppOpenAd>& ad) {
  PrintStatus("App open ad loaded ", false);
  if (_appOpenAd && _appOpenAd != ad && !isShowingAppOpen) _appOpenAd->Destroy();
  _appOpenAd = ad;
  // With the four-hour TIMEOUT this adds 14400 seconds: an ad loaded at 10:00 goes stale after
  // 14:00.
  _expireTime = Now().AddSeconds(std::chrono::duration<double>(TIMEOUT).count());
  // Handlers go on before the possible show on the next line, so that showing's open, close and
  // failure events reach the manager.
  RegisterEventHandlers(ad);
  // The first successful load uses up the start-up chance whether or not the ad is shown. If it
  // arrives while another scene is active, the ad waits for a return to the foreground.
  if (CanShowAppOpenAtStartup && Engine::Get().activeSceneIndex() == 0) ShowAppOpenAdIfAvailable();
  CanShowAppOpenAtStartup = false;
}

void AdmobManager::SetBackdrop(bool shown) {
  if (AdsController* f = AdsController::Instance.get()) SetActive(f->BlackBackgroundImage, shown);
}

void AdmobManager::ShowAppOpenAdIfAvailable() {
  if (lowRam) return PrintStatus(kLowRam, false);
  if (!CanShowAppOpen) return PrintStatus("CanShowAppOpen =false", false);
  if (AnyFullScreenAdShowing()) return PrintStatus("AnyFullScreenAdShowing == true", false);
  const DateTime now = Now();
  // `_expireTime` starts at the minimum date, so a call made before anything has loaded also lands
  // here; the destroy then finds no ad and only the load has an effect.
  if (now > _expireTime) {
    // A stale ad is thrown away and a fresh one asked for, so later returns can show again.
    DestroyAppOpenAd();
    PrintStatus("DateTime.Now > _expireTime ", false);
    LoadAppOpenAd();
    return;
  }
  // Both comparisons are strict. At the exact moment of expiry the ad is neither stale nor
  // showable, and the call falls through to the load below.
  if (_appOpenAd && _appOpenAd->CanShowAd() && now < _expireTime) {
    SetBackdrop(true);
    // Raised before Show, without waiting for onOpened, so any other full-screen show is already
    // refused by AnyFullScreenAdShowing.
    isShowingAppOpen = true;
    FullScreenAd_Shown.Raise();
    _appOpenAd->Show();
    HideActiveBannersForAppOpen();
    PrintStatus("Showing app open ad.", false);
    return;
  }
  LoadAppOpenAd();
  PrintStatus("App open ad is not ready yet.", false);
}

// Leaves `_expireTime` alone: with the ad gone but the time not yet past, the next show attempt
// fails the null test and requests a load.
void AdmobManager::DestroyAppOpenAd() {
  if (lowRam) return PrintStatus(kLowRam, false);
  if (!_appOpenAd) return;
  PrintStatus("Destroying app open ad.", false);
  _appOpenAd->Destroy();
  _appOpenAd = nullptr;
}

// The first notification only sets `firstrun`, whichever state it carries. For Foreground,
// Background, Foreground, the first sets the flag, the second changes nothing and the third shows
// the ad.
void AdmobManager::OnAppStateChanged(adsdk::AppState state) {
  if (lowRam) return PrintStatus(kLowRam, false);
  bool foreground = state == adsdk::AppState::Foreground;
  PrintStatus(std::string("App State changed to : ") + (foreground ? "Foreground" : "Background"), false);
  if (foreground && firstrun)
    ShowAppOpenAdIfAvailable();
  else
    firstrun = true;
}

void AdmobManager::RegisterEventHandlers(const std::shared_ptr<adsdk::AppOpenAd>& ad) {
  Ref<AdmobManager> self = this;
  ad->onPaid += [self](std::optional<adsdk::AdValue> v) {
    if (self) self->PaidEvent(v, ", Formate = AppOpen, _AppOpen AdId = ", self->appOpenAdId);
  };
  ad->onOpened += [self] {
    if (!self) return;
    self->isShowingAppOpen = true;
    self->SetBackdrop(true);
    self->PrintStatus("App open ad full screen content opened.", false);
  };
  ad->onClosed += [self] {
    if (!self) return;
    // Cleared before the hook and the reload: close listeners see this ad as gone, and when the
    // new ad arrives OnAppOpenLoaded may destroy the finished one.
    self->isShowingAppOpen = false;
    self->SetBackdrop(false);
    self->FullScreenAd_Closed.Raise();
    self->ShowActiveBannersForAppOpen();
    self->LoadAppOpenAd();
    self->PrintStatus("App open ad full screen content closed.", false);
  };
  // A failed opening undoes what the show set up, namely the flag, the backdrop and the hidden
  // banners, and raises the close hook to answer the earlier FullScreenAd_Shown.
  ad->onFailedToOpen += [self](const AdError& e) {
    if (!self) return;
    self->isShowingAppOpen = false;
    self->FullScreenAd_Closed.Raise();
    self->ShowActiveBannersForAppOpen();
    self->LoadAppOpenAd();
    self->SetBackdrop(false);
    self->PrintStatus("App open ad failed to open full screen content with error : " + e.ToString(), true);
  };
}

}  // namespace patrol
