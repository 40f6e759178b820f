#pragma once
// The ad manager: loads and shows every ad format through the mobile ads SDK. It lives for the whole run.
#include "platform/reflect.h"

namespace patrol {

class AdmobManager : public Behaviour {
  PATROL_CLASS(AdmobManager)
 public:
  static Ref<AdmobManager> instance;

  void RequestAndLoadRewardedAd(int slot);
  void RequestAndLoadInterstitialAd(int slot);
};

}  // namespace patrol
