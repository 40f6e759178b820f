/*
 * Converts ad formats and consent states to names and back, formats errors and responses as text,
 * and sizes adaptive banners. Printing and parsing share the same tables, so a printed name parses
 * back to its value.
 */
#include "platform/ads_sdk/types.h"

#include <algorithm>
#include <cmath>

#include "platform/ads_sdk/sdk.h"

namespace patrol::adsdk {
namespace {
// Indexed by Index(format), so the order must follow the enumerator values.
constexpr const char* kFormatNames[kFormatCount] = {"banner", "interstitial", "rewarded", "rewarded-interstitial",
                                                    "app-open"};
// Indexed by the status number, the same 0 to 3 that the consent file stores; reordering the names
// alone would mislabel stored values.
constexpr const char* kConsentNames[4] = {"unknown", "not-required", "required", "obtained"};
}  // namespace

const char* FormatName(AdFormat format) { return kFormatNames[Index(format)]; }

std::optional<AdFormat> ParseFormat(std::string_view name) {
  for (int i = 0; i < kFormatCount; ++i)
    if (name == kFormatNames[i]) return static_cast<AdFormat>(i);
  return std::nullopt;
}

const char* ConsentName(ConsentStatus status) { return kConsentNames[static_cast<int>(status)]; }

std::optional<ConsentStatus> ParseConsent(std::string_view name) {
  for (int i = 0; i < 4; ++i)
    if (name == kConsentNames[i]) return static_cast<ConsentStatus>(i);
  return std::nullopt;
}

std::string AdError::ToString() const {
  return "Code: " + std::to_string(code) + ", Message: " + message + ", Domain: " + domain;
}

std::string ResponseInfo::ToString() const { return "Response Id: " + responseId + ", Adapter: " + adapter; }

std::optional<std::string> AdRequest::Extra(std::string_view key) const {
  for (auto& [k, v] : extras)
    if (k == key) return v;
  // An empty optional tells a missing key from one whose value is empty.
  return std::nullopt;
}

AdSize AdSize::AnchoredAdaptive(int width) {
  const Sdk* sdk = Sdk::Current();
  int screenW = sdk ? sdk->network().screenWidthPx : 1920;
  int screenH = sdk ? sdk->network().screenHeightPx : 1080;
  float density = sdk ? sdk->network().density : 2.f;
  // Converts pixels to density-independent units: 1920 at density 2 gives 960.
  int w = width == kFullWidth ? static_cast<int>(std::lround(screenW / density)) : width;
  bool landscape = screenW > screenH;
  int h = static_cast<int>(std::lround(w * (landscape ? 0.06 : 0.15)));
  // In landscape, width 960 gives 57.6, rounded to 58; width 320 gives 19, raised to 50.
  return {w, std::clamp(h, 50, 90), true};
}

}  // namespace patrol::adsdk
