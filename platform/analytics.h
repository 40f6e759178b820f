#pragma once
// The analytics service: each recorded event, with one string parameter, is one JSON line in a file beside the save
// store. The lines can be read back for checks.
#include <filesystem>
#include <string>
#include <vector>

namespace patrol {

struct AnalyticsEvent {
  std::string name;
  std::string parameter;
  std::string value;
  bool operator==(const AnalyticsEvent&) const = default;
};

class Analytics {
 public:
  explicit Analytics(std::filesystem::path file) : file_(std::move(file)) {}

  // Appends one line: {"event":"...","parameter":"...","value":"..."}.
  void LogEvent(const AnalyticsEvent& event);
  const std::filesystem::path& file() const { return file_; }

  // Every event of the file, in order; lines that are not events are skipped.
  static std::vector<AnalyticsEvent> ReadFile(const std::filesystem::path& file);
  static std::string ToJsonLine(const AnalyticsEvent& event);
  static bool FromJsonLine(const std::string& line, AnalyticsEvent& event);

 private:
  std::filesystem::path file_;
};

}  // namespace patrol
