#include "scenes/persistent_objects.h"

#include <memory>

#include "ads/admob_manager.h"
#include "ads/ads_consent_controller.h"
#include "ads/ads_controller.h"
#include "ads/analytics_handler.h"
#include "platform/ads_sdk/sdk.h"
#include "platform/store/key_value_store.h"
#include "platform/ui.h"
#include "scenes/game.h"

namespace patrol {

PersistentAdsSettings& PersistentAds() {
  static PersistentAdsSettings settings;
  return settings;
}

namespace {

using adsdk::AdPosition;

// The ad network of this phone: the host's, or one kept beside the save store for the whole process.
adsdk::Network& NetworkOf(Engine& engine) {
  if (adsdk::Network* n = engine.adNetwork()) return *n;
  static std::unique_ptr<adsdk::Network> own;
  if (!own) own = std::make_unique<adsdk::Network>(engine.store().Path().parent_path());
  return *own;
}

// One slot of each full-screen format; banners at the top, the bottom and the bottom-left.
void SetUnits(AdmobManager& m) {
  m.bannerAdUnit = {
      {"ca-app-pub-0000000000000000/1000000000", "", AdPosition::Top, BannerAdSize::Banner},
      {"ca-app-pub-0000000000000000/1000000001", "", AdPosition::Bottom, BannerAdSize::adaptiveSize},
      {"ca-app-pub-0000000000000000/1000000002", "", AdPosition::BottomLeft, BannerAdSize::MediumRectangle},
  };
  m.interstitialAdUnit = {{"ca-app-pub-0000000000000000/2000000000", ""}};
  m.rewardedAdUnit = {{"ca-app-pub-0000000000000000/3000000000", ""}};
  m.rewardedInterstitialAdUnit = {{"ca-app-pub-0000000000000000/4000000000", ""}};
  m.appOpenAdUnit = {"ca-app-pub-0000000000000000/5000000000", ""};
}

}  // namespace

void BuildPersistentObjects(Engine& engine) {
  const PersistentAdsSettings& settings = PersistentAds();
  if (!settings.enabled) return;
  // They live for the whole run: a second load of the splash finds them and makes no second set (nor SDK).
  if (AdsController::Instance) return;
  engine.AddSystem(std::make_unique<adsdk::Sdk>(engine, NetworkOf(engine)));
  AdsController::DebugMode = settings.debugMode;

  GameObject* root = engine.CreateObject("AdsController");
  auto* facade = root->AddComponent<AdsController>();
  facade->TestMode = settings.testMode;

  GameObject* recorder = engine.CreateObject("AnalyticsHandler", root);
  recorder->AddComponent<AnalyticsHandler>();

  GameObject* managerObject = engine.CreateObject("AdmobManager", root);
  auto* manager = managerObject->AddComponent<AdmobManager>();
  auto* consent = managerObject->AddComponent<AdsConsentController>();
  manager->_consentController = consent;
  manager->StopShowingAdsOnLowEndDevices = settings.stopShowingAdsOnLowEndDevices;
  SetUnits(*manager);
  facade->_admobManager = manager;

  GameObject* backdrop = engine.CreateObject("BlackBackgroundImage", root);
  backdrop->AddComponent<UiRect>();
  backdrop->AddComponent<Image>("black");
  backdrop->SetActive(false);
  facade->BlackBackgroundImage = backdrop;

  GameObject* timer = engine.CreateObject("_Timer_Panel", root);
  timer->AddComponent<UiRect>(490.f, 300.f, 300.f, 120.f);
  timer->AddComponent<Image>("timer-panel");
  facade->loadingAdStuff.timerPanel = timer;
}

}  // namespace patrol
