#pragma once
// The simulated ad network and what the ads SDK keeps on the phone: fill, latency, paid values, how shows play out,
// and the consent status in the SDK's own file beside the save store. It outlives one run of the app.
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/ads_sdk/types.h"

namespace patrol::adsdk {

class Network {
 public:
  // The consent file lives in `folder`.
  explicit Network(std::filesystem::path folder);

  // Unscaled seconds until a load, consent update, consent form or initialisation completes.
  double latency = 0.5;
  std::array<bool, kFormatCount> fill{true, true, true, true, true};
  // The value each full-screen impression reports through its paid event; empty: the event carries no value.
  std::optional<AdValue> paid = AdValue{"USD", 12000};
  // A shown full-screen ad earns its reward (if any) and closes one second later; a consent form is accepted.
  bool autoPlay = true;
  // The next show of the format fails to open.
  std::array<bool, kFormatCount> failNextOpen{};
  // The next initialisation completes without a status report.
  bool failNextInit = false;
  // The consent update answers with this error message.
  std::optional<std::string> consentError;
  // Whether the user's region asks for consent: an update then reports required (or keeps obtained).
  bool consentRequiredHere = true;

  // The phone's screen, for banner sizes in pixels.
  int screenWidthPx = 1920;
  int screenHeightPx = 1080;
  float density = 2;

  // The consent status kept in the SDK's file; unknown when there is none or it cannot be read.
  ConsentStatus StoredConsent() const;
  void StoreConsent(ConsentStatus status) const;
  const std::filesystem::path& consentFile() const { return consentFile_; }

 private:
  std::filesystem::path consentFile_;
};

}  // namespace patrol::adsdk
