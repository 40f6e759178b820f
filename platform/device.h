#pragma once
// The phone the game runs on: memory, network, local clock, screen sleep, web pages and quitting.
#include <string>
#include <string_view>
#include <vector>

#include "platform/datetime.h"

namespace patrol {

// Screen sleep settings: never sleep, or the phone's own setting.
constexpr int kSleepNever = -1;
constexpr int kSleepSystemSetting = -2;

class Device {
 public:
  int systemMemoryMB = 4096;
  bool internetReachable = true;
  int sleepTimeout = kSleepSystemSetting;

  // Local clock: the machine's own, or a simulated one that starts at a set time and advances with real frames.
  DateTime Now() const;
  void SetClock(const DateTime& at);
  void AdvanceClock(double seconds);
  // The frames' share of the clock: stands still while the clock is frozen (set and advance still move it).
  void Tick(double seconds) {
    if (!clockFrozen) AdvanceClock(seconds);
  }
  bool clockFrozen = false;
  void UseSystemClock() { simulated_ = false; }
  bool simulatedClock() const { return simulated_; }

  // Opens a web page; only http and https addresses are opened, anything else is refused with a warning.
  void OpenURL(std::string_view url);
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  void ClearQuit() { quitRequested_ = false; }

 private:
  bool simulated_ = true;
  DateTime simulatedNow_ = DateTime::FromCivil(2026, 1, 1, 12, 0, 0);
  double carryMs_ = 0;  // the part of a millisecond the frames have advanced beyond the clock's last tick
  std::vector<std::string> openedUrls_;
  bool quitRequested_ = false;
};

}  // namespace patrol
