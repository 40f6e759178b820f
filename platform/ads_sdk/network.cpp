#include "platform/ads_sdk/network.h"

#include <fstream>
#include <system_error>

#include "platform/log.h"

namespace patrol::adsdk {

Network::Network(std::filesystem::path folder) : consentFile_(std::move(folder) / "ads_consent.txt") {}

ConsentStatus Network::StoredConsent() const {
  std::ifstream in(consentFile_);
  std::string key;
  int value = -1;
  if (!(in >> key >> value) || key != "consent_status" || value < 0 || value > 3) return ConsentStatus::Unknown;
  return static_cast<ConsentStatus>(value);
}

// Written to a side file and renamed over the old one, so a kill never leaves half a file.
void Network::StoreConsent(ConsentStatus status) const {
  std::error_code ec;
  std::filesystem::create_directories(consentFile_.parent_path(), ec);
  std::filesystem::path tmp = consentFile_;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << "consent_status " << static_cast<int>(status) << "\n";
    if (!out) {
      Log::Warning("Ads SDK: the consent status could not be written to " + consentFile_.string());
      return;
    }
  }
  std::filesystem::rename(tmp, consentFile_, ec);
  if (ec) Log::Warning("Ads SDK: the consent status could not be written to " + consentFile_.string());
}

}  // namespace patrol::adsdk
