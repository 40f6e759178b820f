/*
 * Holds the table of scenario commands, checks scenarios against it and runs them. Validate and
 * Run both look a command up through Find, so they agree on its key and on where its arguments
 * begin. Run does not check patterns again, and handlers index their arguments directly, so a
 * scenario has to pass Validate first. Handlers get the runner itself and report through Check and
 * Fail, which keep the counts.
 */
#include "apps/sim/runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>

#include "platform/log.h"

namespace patrol::sim {

// The table is built on first use and shared by the whole process, so a command can be registered
// before any Runner exists.
std::vector<CommandSpec>& Runner::Specs() {
  static std::vector<CommandSpec> specs;
  return specs;
}

void Runner::Register(CommandSpec spec) { Specs().push_back(std::move(spec)); }

Runner::Runner() : app_(std::make_unique<SimApp>()) { RegisterCoreCommands(); }

// Returns a pointer into the shared table, which a later Register may invalidate by growing the
// vector. argStart is written only on a match.
const CommandSpec* Runner::Find(const Command& c, size_t& argStart) {
  // The longest key that the leading unquoted words spell wins: "expect store int" before "expect store".
  for (size_t n = std::min<size_t>(3, c.size()); n >= 1; --n) {
    std::string key;
    bool quoted = false;
    for (size_t i = 0; i < n; ++i) {
      quoted = quoted || c.words[i].quoted;
      key += (i ? " " : "") + c.word(i);
    }
    // A quoted word is never part of a key, but a shorter key before it can still match, which
    // leaves the quoted word as an argument.
    if (quoted) continue;
    for (const auto& s : Specs())
      if (s.key == key) {
        argStart = n;
        return &s;
      }
  }
  return nullptr;
}

namespace {

// A word that reads whole as a number, finite or not.
bool ReadsAsNumber(const std::string& w, double& value) {
  // Without this test an empty word would pass, since strtod stops at the start, which is also the
  // end.
  if (w.empty()) return false;
  char* end = nullptr;
  value = std::strtod(w.c_str(), &end);
  return end == w.c_str() + w.size();
}

// A finite number: "nan", "inf" and values past the range of a double (1e400) are refused.
bool IsNumber(const std::string& w) {
  double value = 0;
  return ReadsAsNumber(w, value) && std::isfinite(value);
}

// A whole number within 64 bits (a command that needs less says so when it runs).
bool IsInteger(const std::string& w) {
  // from_chars takes a leading minus but no plus, so the plus is cut off first: "+5" is read as
  // "5".
  std::string_view digits = !w.empty() && w[0] == '+' ? std::string_view(w).substr(1) : std::string_view(w);
  long long value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return !digits.empty() && ec == std::errc() && end == digits.data() + digits.size();
}

bool IsSwitch(const std::string& w) { return w == "on" || w == "off" || w == "yes" || w == "no"; }

// Checks the words against the pattern; returns an error text, empty when they fit.
std::string Fit(const std::string& pattern, const std::vector<Word>& words, size_t start) {
  // For "W N ?N" this gives three kinds, a total of 3 and 2 required, so two or three words fit
  // while one or four do not. A '*' adds no kind; it only lifts the upper limit.
  size_t required = 0, total = 0;
  bool optional = false, rest = false;
  std::vector<char> kinds;
  for (char k : pattern) {
    if (k == ' ') continue;
    if (k == '?') {
      optional = true;
      continue;
    }
    if (k == '*') {
      rest = true;
      continue;
    }
    kinds.push_back(k);
    ++total;
    if (!optional) ++required;
  }
  size_t n = words.size() - start;
  if (n < required) return "too few arguments";
  if (n > total && !rest) return "too many arguments";
  // This covers every unquoted argument, whatever its kind, so a bare nan is refused even where
  // text is expected. Quoting it makes it plain text, though an N argument still refuses it.
  for (size_t i = start; i < words.size(); ++i) {
    double value = 0;
    if (!words[i].quoted && ReadsAsNumber(words[i].text, value) && !std::isfinite(value))
      return "'" + words[i].text + "' is not a finite number";
  }
  // Stops at the shorter of the two lists: optional arguments may be absent, and words beyond the
  // pattern have no kind to check.
  for (size_t i = 0; i < n && i < kinds.size(); ++i) {
    const std::string& w = words[start + i].text;
    switch (kinds[i]) {
      case 'N':
        if (!IsNumber(w)) return "'" + w + "' is not a number";
        break;
      case 'I':
        if (!IsInteger(w)) return "'" + w + "' is not a whole number";
        break;
      case 'B':
        if (!IsSwitch(w)) return "'" + w + "' is not on/off or yes/no";
        break;
      default:
        break;
    }
  }
  return {};
}

}  // namespace

std::vector<ParseError> Runner::Validate(const Scenario& scenario) const {
  std::vector<ParseError> errors = scenario.errors;
  for (const Command& c : scenario.commands) {
    size_t start = 0;
    // The first word exists because ParseScenario keeps no command without words.
    const CommandSpec* spec = c.words[0].quoted ? nullptr : Find(c, start);
    if (!spec) {
      errors.push_back({c.file, c.line, "unknown command '" + c.source + "'"});
      continue;
    }
    std::string why = Fit(spec->pattern, c.words, start);
    if (!why.empty()) errors.push_back({c.file, c.line, why + " in '" + c.source + "'"});
  }
  return errors;
}

void Runner::Check(const Command& c, bool ok, const std::string& got) {
  if (ok) {
    ++passed_;
    return;
  }
  ++failed_;
  std::printf("FAIL %s:%d: %s \u2014 got %s\n", c.file.c_str(), c.line, c.source.c_str(), got.c_str());
}

GameObject* Runner::ObjectOrFail(const Command& c, const std::string& ref) {
  std::string error;
  // resolver() needs a live engine, so a command using this must be registered with needsApp or
  // check for a running app itself.
  GameObject* o = resolver().Object(ref, error);
  if (!o) Fail(c, "nothing: " + error);
  return o;
}

void Runner::Run(const Scenario& scenario) {
  for (const Command& c : scenario.commands) {
    size_t start = 0;
    const CommandSpec* spec = Find(c, start);
    // Skipped without counting a failure, as Validate is what reports unknown commands.
    if (!spec) continue;
    // Tested again for each command, because handlers can start or end the app between them.
    if (spec->needsApp && !app_->running()) {
      Fail(c, "no app running (use start first)");
      continue;
    }
    std::vector<std::string> args;
    for (size_t i = start; i < c.size(); ++i) args.push_back(c.word(i));
    // An exception fails just this command; the scenario goes on with the next one.
    try {
      spec->run(*this, c, args);
    } catch (const std::exception& e) {
      Fail(c, std::string("an error: ") + e.what());
    }
  }
}

}  // namespace patrol::sim
