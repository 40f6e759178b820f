/*
 * Stores each line in one process-wide state, then echoes it to standard error and hands it to the
 * listener, so a clock, echo setting or listener holds for the whole process until replaced.
 */
#include "platform/log.h"

#include <cstdio>

namespace patrol {
namespace {

struct LogState {
  std::vector<LogLine> lines;
  bool echo = true;
  std::function<double()> clock;
  std::function<void(const LogLine&)> listener;
};

// Built on first use, so logging during static initialisation finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  // Lines written before a clock is set are stamped 0.
  double time = s.clock ? s.clock() : 0.0;
  s.lines.push_back(LogLine{level, std::string(text), time});
  // A string_view need not end in a null character, so its length goes in as the precision.
  if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()), text.data());
  // The reference points into the stored lines, so a listener that needs the line later must copy
  // it.
  if (s.listener) s.listener(s.lines.back());
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
const std::vector<LogLine>& Log::Lines() { return State().lines; }
void Log::Clear() { State().lines.clear(); }
void Log::SetEcho(bool on) { State().echo = on; }
void Log::SetClock(std::function<double()> clock) { State().clock = std::move(clock); }
void Log::SetListener(std::function<void(const LogLine&)> listener) { State().listener = std::move(listener); }

}  // namespace patrol
