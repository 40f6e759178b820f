#include "ads/admob_manager.h"

namespace patrol {

Ref<AdmobManager> AdmobManager::instance;

const ClassInfo& AdmobManager::Class() {
  static const ClassInfo info = ClassBuilder<AdmobManager>("AdmobManager")
                                    .staticField("instance", &AdmobManager::instance)
                                    .op("RequestAndLoadRewardedAd", &AdmobManager::RequestAndLoadRewardedAd)
                                    .op("RequestAndLoadInterstitialAd", &AdmobManager::RequestAndLoadInterstitialAd)
                                    .build();
  return info;
}

// Loading comes with the simulated ads SDK; until then no manager object is created.
void AdmobManager::RequestAndLoadRewardedAd(int) {}
void AdmobManager::RequestAndLoadInterstitialAd(int) {}

}  // namespace patrol
