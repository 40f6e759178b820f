#pragma once
// The saved keys of the game's progress and the one way coins are added to a total.
#include <string_view>

namespace patrol {

namespace keys {
inline constexpr std::string_view Score = "Score";
inline constexpr std::string_view TotalCash = "TotalCash";
inline constexpr std::string_view Levels = "levels";
inline constexpr std::string_view LastClaimTime = "LastClaimTime";
inline constexpr std::string_view CurrentDay = "CurrentDay";
inline constexpr std::string_view SpinButtonState = "SpinButtonState";
inline constexpr std::string_view ProfileName = "ProfileName";
inline constexpr std::string_view Gender = "Gender";
inline constexpr std::string_view SelectedProfile = "SelectedProfile";
inline constexpr std::string_view SelectedFlag = "SelectedFlag";
inline constexpr std::string_view GetInfo = "GetInfo";
inline constexpr std::string_view Music = "music";
}  // namespace keys

inline constexpr std::string_view kDefaultProfileName = "Guest";

// Reads the total under `key` (default 0), adds `amount` and writes the sum, held inside the 32-bit range with a
// warning when it would leave it. Returns the new total.
int AddToTotal(std::string_view key, int amount);

}  // namespace patrol
