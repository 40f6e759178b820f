#pragma once
// The consent controller: updates the user's consent information through the ads SDK and shows its consent form
// when consent is required.
#include <functional>
#include <optional>
#include <string>

#include "platform/reflect.h"

namespace patrol {

class AdsConsentController : public Behaviour {
  PATROL_CLASS(AdsConsentController)
 public:
  static std::function<void()> Showform;

  // Consent is obtained or not required.
  bool CanRequestAds() const;
  // `onComplete` receives an error message, or none when consent was gathered.
  void GatherConsent(std::function<void(std::optional<std::string>)> onComplete);
};

}  // namespace patrol
