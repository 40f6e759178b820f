/*
 * Adds the ClassInfo of the five ads classes to the registry in one call; a new ads class needs
 * its own entry in this list.
 */
#include "ads/classes.h"

#include "platform/reflect.h"
#include "ads/admob_manager.h"
#include "ads/ads_consent_controller.h"
#include "ads/ads_controller.h"
#include "ads/analytics_handler.h"
#include "ads/interstitial_ad_manager.h"

namespace patrol {

void RegisterAdsClasses() {
  for (const ClassInfo* info : std::initializer_list<const ClassInfo*>{
           &AdsController::Class(), &AdmobManager::Class(), &AdsConsentController::Class(), &AnalyticsHandler::Class(),
           &InterstitialAdManager::Class()})
    Registry::Add(*info);
}

}  // namespace patrol
