#pragma once
// Engine log: information, warning and error lines, kept in memory for checks and echoed to standard error.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace patrol {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
  double time;  // scaled game time when the line was written
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  static const std::vector<LogLine>& Lines();
  static void Clear();
  // Echo to standard error (on by default); the runner turns it off to keep its report readable.
  static void SetEcho(bool on);
  // Where the time stamp of each line comes from; the running engine installs its clock.
  static void SetClock(std::function<double()> clock);
  // Called for every line written, after it is stored (used by the demo printer).
  static void SetListener(std::function<void(const LogLine&)> listener);
};

const char* ToString(LogLevel level);

}  // namespace patrol
