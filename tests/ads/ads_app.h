#pragma once
// A simulated phone whose app starts on the splash with the persistent ad objects, and helpers to reach them.
#include <string>

#include "ads/admob_manager.h"
#include "ads/ads_controller.h"
#include "ads/analytics_handler.h"
#include "apps/sim/sim_app.h"
#include "platform/ads_sdk/sdk.h"
#include "platform/log.h"
#include "scenes/persistent_objects.h"

namespace patrol::testing {

struct AdsApp {
  sim::SimApp app;

  AdsApp() { net().latency = 0.1; }
  adsdk::Network& net() { return *app.host().adNetwork; }
  void Start() { app.Start(); }
  void Wait(double seconds) {
    for (double t = 0; t < seconds; t += app.step) app.Frame();
  }
  // Starts and waits until every full-screen slot has loaded (consent, initialisation and the staggered loads).
  void StartLoaded() {
    Start();
    Wait(3.6);
  }
  AdsController& facade() { return *AdsController::Instance; }
  AdmobManager& manager() { return *AdmobManager::instance; }
  adsdk::Sdk& sdk() { return *adsdk::Sdk::Current(); }
  int requests(adsdk::AdFormat f) { return manager().LoadRequests(f, 0); }
  adsdk::AdFormat onScreen() { return sdk().onScreen() ? sdk().onScreen()->format() : adsdk::AdFormat::Banner; }
  static bool Logged(const std::string& text, LogLevel level = LogLevel::Info) {
    for (const LogLine& l : Log::Lines())
      if (l.text == text && l.level == level) return true;
    return false;
  }
  std::vector<AnalyticsEvent> analytics() { return Analytics::ReadFile(AnalyticsFile(*app.engine())); }
};

}  // namespace patrol::testing
