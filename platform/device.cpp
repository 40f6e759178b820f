#include "platform/device.h"

#include <cctype>
#include <cmath>

#include "platform/log.h"

namespace patrol {

DateTime Device::Now() const { return simulated_ ? simulatedNow_ : DateTime::LocalNow(); }

void Device::SetClock(const DateTime& at) {
  simulated_ = true;
  simulatedNow_ = at;
  carryMs_ = 0;
}

// The clock ticks in whole milliseconds; what a frame adds beyond them is carried to the next frame, so
// 60 frames of 1/60 s make one second.
void Device::AdvanceClock(double seconds) {
  // A NaN or infinite step would break the clock for good.
  if (!simulated_ || !std::isfinite(seconds)) return;
  double ms = seconds * 1000.0 + carryMs_;
  double whole = std::floor(ms);
  carryMs_ = ms - whole;
  simulatedNow_ = simulatedNow_.AddSeconds(whole / 1000.0);
}

namespace {
bool HasWebScheme(std::string_view url) {
  auto starts = [&](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}
}  // namespace

void Device::OpenURL(std::string_view url) {
  if (!HasWebScheme(url)) {
    Log::Warning("Refused to open a non-web address: " + std::string(url));
    return;
  }
  openedUrls_.emplace_back(url);
  Log::Info("Opened web page: " + std::string(url));
}

}  // namespace patrol
