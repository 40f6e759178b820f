/*
 * Answers whether ads may be requested and gathers consent as a chain of SDK callbacks: first the
 * consent information is updated, then, unless ads are already allowed, the form step runs.
 * Whichever way the SDK answers, the chain ends in one onComplete call.
 */
#include "ads/ads_consent_controller.h"

#include "platform/ads_sdk/sdk.h"
#include "platform/log.h"

namespace patrol {

// Optional hook, run when the form step ends without an error and just before onComplete; it is
// not run when the update alone settles consent.
std::function<void()> AdsConsentController::Showform;

const ClassInfo& AdsConsentController::Class() {
  static const ClassInfo info = ClassBuilder<AdsConsentController>("AdsConsentController").build();
  return info;
}

bool AdsConsentController::CanRequestAds() const {
  const adsdk::Sdk* sdk = adsdk::Sdk::Current();
  return sdk && sdk->CanRequestAds();
}

void AdsConsentController::GatherConsent(std::function<void(std::optional<std::string>)> onComplete) {
  Log::Info("Gathering consent.");
  adsdk::ConsentRequestParameters params;
  params.tagForUnderAgeOfConsent = false;
  if (!onComplete) return;
  adsdk::Sdk* sdk = adsdk::Sdk::Current();
  if (!sdk) {
    Log::Warning("Consent cannot be gathered: no ads SDK is running");
    return;
  }
  Ref<AdsConsentController> self = this;
  sdk->UpdateConsentInfo(params, [self, sdk, onComplete](std::optional<adsdk::FormError> error) {
    if (error) return onComplete(error->message);
    Log::Info("Consent information updated.");
    // The update may be enough by itself, and then the form step is skipped.
    if (self && self->CanRequestAds()) return onComplete(std::nullopt);
    // The form's end without an error completes the gathering too, so ads start in this run.
    sdk->LoadAndShowConsentFormIfRequired([onComplete](std::optional<adsdk::FormError> formError) {
      if (formError) return onComplete(formError->message);
      if (Showform) Showform();
      onComplete(std::nullopt);
    });
  });
}

}  // namespace patrol
