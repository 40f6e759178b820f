#include "platform/ads_sdk/network.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string_view>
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

namespace {

// Writes all of `text` to `fd`; false on any error (a full disk, a file size limit).
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// Written whole to a side file and synced before it is renamed over the old one, so neither a kill, a power cut nor a
// full disk leaves the status half written or empty: on any failure the old file stays.
void Network::StoreConsent(ConsentStatus status) const {
  std::error_code ec;
  std::filesystem::create_directories(consentFile_.parent_path(), ec);
  std::filesystem::path tmp = consentFile_;
  tmp += ".tmp";
  std::string text = "consent_status " + std::to_string(static_cast<int>(status)) + "\n";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool written = fd >= 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
  if (fd >= 0 && ::close(fd) != 0) written = false;
  if (written) {
    std::filesystem::rename(tmp, consentFile_, ec);
    written = !ec;
  }
  if (!written) {
    std::filesystem::remove(tmp, ec);
    Log::Warning("Ads SDK: the consent status could not be written to " + consentFile_.string() +
                 "; the one stored before stays");
    return;
  }
  SyncFolder(consentFile_.parent_path());
}

}  // namespace patrol::adsdk
