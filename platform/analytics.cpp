/*
 * Turns analytics events into one-line JSON objects and back, and keeps them in a text file that
 * only grows. Writing goes from LogEvent through ToJsonLine and Quote; reading goes from ReadFile
 * through FromJsonLine, where Expect and Unquote move one shared index along the line. The reader
 * accepts just the fixed layout the writer produces, so a change to keys, order or spacing must be
 * made on both sides.
 */
#include "platform/analytics.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/log.h"

namespace patrol {
namespace {

void Quote(std::string& out, const std::string& s) {
  out += '"';
  // Unsigned, because a signed char would put UTF-8 bytes from 0x80 up below 0x20 and escape them
  // as control characters.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

// Reads a JSON string at `i` (which must be at its opening quote); only the escapes Quote writes are understood.
bool Unquote(const std::string& s, size_t& i, std::string& out) {
  if (i >= s.size() || s[i] != '"') return false;
  for (++i; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      ++i;
      return true;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= s.size()) return false;
    switch (s[i]) {
      case '"':
        out += '"';
        break;
      case '\\':
        out += '\\';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        if (i + 4 >= s.size()) return false;
        std::string hex = s.substr(i + 1, 4);
        char* end = nullptr;
        long code = std::strtol(hex.c_str(), &end, 16);
        // One byte is appended, so codes above 0xff are refused; the end pointer catches non-hex
        // digits, as in 00g1.
        if (end != hex.c_str() + 4 || code > 0xff) return false;
        out += static_cast<char>(code);
        i += 4;
        break;
      }
      default:
        return false;
    }
  }
  return false;
}

bool Expect(const std::string& s, size_t& i, const char* text) {
  std::string t(text);
  if (s.compare(i, t.size(), t) != 0) return false;
  i += t.size();
  return true;
}

}  // namespace

std::string Analytics::ToJsonLine(const AnalyticsEvent& e) {
  std::string out = "{\"event\":";
  Quote(out, e.name);
  out += ",\"parameter\":";
  Quote(out, e.parameter);
  out += ",\"value\":";
  Quote(out, e.value);
  out += "}";
  return out;
}

bool Analytics::FromJsonLine(const std::string& line, AnalyticsEvent& e) {
  size_t i = 0;
  e = {};
  // Each step starts where the last one stopped, and the final size check refuses trailing text.
  // On failure the event may be partly filled.
  return Expect(line, i, "{\"event\":") && Unquote(line, i, e.name) && Expect(line, i, ",\"parameter\":") &&
         Unquote(line, i, e.parameter) && Expect(line, i, ",\"value\":") && Unquote(line, i, e.value) &&
         Expect(line, i, "}") && i == line.size();
}

void Analytics::LogEvent(const AnalyticsEvent& event) {
  std::error_code ec;
  // A failure here does not throw; the stream then fails to open and the warning below reports it.
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::ofstream out(file_, std::ios::app);
  out << ToJsonLine(event) << '\n';
  if (!out) Log::Warning("Analytics: the event could not be written to " + file_.string());
}

std::vector<AnalyticsEvent> Analytics::ReadFile(const std::filesystem::path& file) {
  std::vector<AnalyticsEvent> events;
  std::ifstream in(file);
  std::string line;
  AnalyticsEvent e;
  while (std::getline(in, line))
    if (FromJsonLine(line, e)) events.push_back(e);
  return events;
}

}  // namespace patrol
