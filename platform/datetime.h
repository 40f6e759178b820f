#pragma once
// Calendar date and time of the device's local clock, to the millisecond, from 0001-01-01 00:00:00.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace patrol {

struct CivilTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

class DateTime {
 public:
  constexpr DateTime() = default;
  static DateTime FromCivil(const CivilTime& c);
  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static constexpr DateTime MinValue() { return DateTime(0); }
  static DateTime MaxValue();
  // The machine's local clock.
  static DateTime LocalNow();
  static bool IsValid(const CivilTime& c);

  CivilTime ToCivil() const;
  int64_t Milliseconds() const { return ms_; }
  // Adds seconds, staying inside the representable range.
  DateTime AddSeconds(double seconds) const;
  // Seconds from `earlier` to this time (negative when this is earlier).
  double SecondsSince(const DateTime& earlier) const { return static_cast<double>(ms_ - earlier.ms_) / 1000.0; }
  auto operator<=>(const DateTime&) const = default;

  // "YYYY-MM-DD HH:MM:SS", the form the runner's scenarios use.
  static std::optional<DateTime> ParseIso(std::string_view text);
  std::string ToIso() const;

  // "MM/dd/yyyy HH:mm:ss" on a 24-hour clock, the same in every locale (the saved claim time uses it).
  static std::optional<DateTime> ParseText(std::string_view text);
  std::string ToText() const;

 private:
  constexpr explicit DateTime(int64_t ms) : ms_(ms) {}
  int64_t ms_ = 0;
};

}  // namespace patrol
