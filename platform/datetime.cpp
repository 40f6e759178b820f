/*
 * Converts between calendar fields, text and a single count of milliseconds since 0001-01-01.
 * Parsing checks the fixed 19-character shape, then the digits, then the calendar ranges, and only
 * then builds a time through FromCivil; formatting goes back through ToCivil. Both directions rest
 * on a pair of day-count functions that must stay exact inverses of each other.
 */
#include "platform/datetime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/math.h"

namespace patrol {
namespace {

constexpr int64_t kMsPerDay = 86'400'000;

// Days from 0001-01-01 to the given proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end, where it shifts no later month.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the March-based year, from 0. For 1 April the month term is (153 * 1 + 2) / 5 = 31, the
  // length of March.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t fromEpoch0 = era * 146097 + doe;  // days since 0000-03-01
  return fromEpoch0 - 306;                        // 0001-01-01 is day 306 after 0000-03-01
}

void CivilFromDays(int64_t days, int& y, int& m, int& d) {
  int64_t z = days + 306;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections take out leap days before dividing. On the last day of a 400-year era, 146096
  // becomes 145999 and gives year 399; a plain division by 365 would give 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// The month must be 1 to 12, as it indexes the table. 1900 has a 28-day February, 2000 a 29-day
// one.
int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

// Reads exactly `width` digits at `at`; false when any is not a digit.
bool Digits(std::string_view s, size_t at, size_t width, int& out) {
  // There is no bounds check here: callers must have checked the text's length first.
  out = 0;
  for (size_t i = at; i < at + width; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

bool DateTime::IsValid(const CivilTime& c) {
  // The month is checked before DaysInMonth is called, which keeps its table index in range.
  return c.year >= 1 && c.year <= 9999 && c.month >= 1 && c.month <= 12 && c.day >= 1 &&
         c.day <= DaysInMonth(c.year, c.month) && c.hour >= 0 && c.hour < 24 && c.minute >= 0 && c.minute < 60 &&
         c.second >= 0 && c.second < 60 && c.millisecond >= 0 && c.millisecond < 1000;
}

DateTime DateTime::FromCivil(const CivilTime& c) {
  int64_t days = DaysFromCivil(c.year, c.month, c.day);
  // The fields are not checked here. The 60LL makes the time-of-day sum 64-bit.
  return DateTime(days * kMsPerDay + ((c.hour * 60LL + c.minute) * 60 + c.second) * 1000 + c.millisecond);
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  return FromCivil(CivilTime{year, month, day, hour, minute, second, 0});
}

DateTime DateTime::MaxValue() { return FromCivil(CivilTime{9999, 12, 31, 23, 59, 59, 999}); }

CivilTime DateTime::ToCivil() const {
  CivilTime c;
  // Relies on a count that is not negative; a negative remainder would give negative hours and
  // minutes.
  int64_t days = ms_ / kMsPerDay;
  int64_t rest = ms_ % kMsPerDay;
  CivilFromDays(days, c.year, c.month, c.day);
  c.hour = static_cast<int>(rest / 3'600'000);
  c.minute = static_cast<int>(rest / 60'000 % 60);
  c.second = static_cast<int>(rest / 1000 % 60);
  c.millisecond = static_cast<int>(rest % 1000);
  return c;
}

DateTime DateTime::AddSeconds(double seconds) const {
  if (std::isnan(seconds)) return *this;
  double ms = static_cast<double>(ms_) + seconds * 1000.0;
  double max = static_cast<double>(MaxValue().ms_);
  // Clamped while still a double, so an infinite step ends at the first or last representable
  // time.
  if (ms < 0) ms = 0;
  if (ms > max) ms = max;
  return DateTime(SaturatingInt<int64_t>(ms));
}

DateTime DateTime::LocalNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // Taken from the same clock reading as the seconds, so the two parts cannot come from different
  // moments.
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return FromCivil(
      CivilTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, ms});
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
  // YYYY-MM-DD HH:MM:SS
  // 0123456789012345678
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  CivilTime c;
  if (!Digits(text, 0, 4, c.year) || !Digits(text, 5, 2, c.month) || !Digits(text, 8, 2, c.day) ||
      !Digits(text, 11, 2, c.hour) || !Digits(text, 14, 2, c.minute) || !Digits(text, 17, 2, c.second))
    return std::nullopt;
  // Digits alone let through dates such as 2023-02-29, which are refused here.
  if (!IsValid(c)) return std::nullopt;
  return FromCivil(c);
}

std::string DateTime::ToIso() const {
  CivilTime c = ToCivil();
  char buf[32];
  // Milliseconds are dropped, so a time read back from this text can be up to 999 ms earlier.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
  return buf;
}

std::optional<DateTime> DateTime::ParseText(std::string_view text) {
  // MM/dd/yyyy HH:mm:ss
  // 0123456789012345678
  if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  CivilTime c;
  if (!Digits(text, 0, 2, c.month) || !Digits(text, 3, 2, c.day) || !Digits(text, 6, 4, c.year) ||
      !Digits(text, 11, 2, c.hour) || !Digits(text, 14, 2, c.minute) || !Digits(text, 17, 2, c.second))
    return std::nullopt;
  if (!IsValid(c)) return std::nullopt;
  return FromCivil(c);
}

std::string DateTime::ToText() const {
  CivilTime c = ToCivil();
  char buf[32];
  // The zero padding gives the 19 characters ParseText insists on; month comes first, so
  // 03/04/2025 is 4 March.
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year, c.hour, c.minute, c.second);
  return buf;
}

}  // namespace patrol
