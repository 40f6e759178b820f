#pragma once
// The menus' pictures drawn in code with Dear ImGui draw lists: coins, padlocks, faces, country flags, the missions'
// pictures on the level tiles, the police cars on the phone, the phone itself, and the small icons on buttons.
#include <string>

#include "platform/ui_layout.h"

struct ImDrawList;
struct ImFont;

namespace patrol::desktop {

// What a picture (or a button, by its name and caption) is drawn as.
enum class IconKind {
  None,
  Coin,          // coin readouts
  Padlock,       // locked level tiles
  Face,          // avatar N
  Flag,          // country flag N
  Selection,     // the mark on a chosen avatar, flag or gender
  MissionScene,  // the picture of level N's mission
  PoliceCar,     // a player vehicle on the phone
  Phone,         // the phone's body
  PhoneScreen,   // a page of the phone
  Settings,
  Sound,
  Privacy,
  Rate,
  MoreGames,
  Gift,          // the daily reward
  Tap,           // the hint to press: a fingertip's ripple
  Claimed,       // a day's reward taken: a tick
  Clock,         // a day's reward still to wait for
  CoinBurst,     // coins flying out of a claimed reward
  Stars,         // three stars for a mission done
  Pointer,       // the prize wheel's pointer at the top
  Joystick,      // the on-foot stick: a ring with its knob
  Career,        // the career mode: the town's street with the police car at the finish
  OffRoad,       // off-road track N: a dirt track through the country
  MissionEntry,  // mission N's picture beside its name on the phone
};

// Whether `kind` is a picture of a scene that fills a button's tile or side rather than a small icon.
bool IsScenePicture(IconKind kind);

// The kind of a picture from its lowered sprite name ("ClockMark" is no lock, "CoinEffect" no coin).
IconKind Icon(const std::string& loweredSprite);
// The icon drawn beside a button's caption, from its lowered name and caption; None for most buttons.
IconKind ButtonIcon(const std::string& loweredName, const std::string& loweredCaption);
// The number a picture's name ends with (avatar 3, flag 6, level 2), 0 without one.
int NumberOf(const std::string& name);

// Draws a picture of `kind` filling `r`; `number` picks the face, flag or mission; `name` the vehicle's body.
void DrawIcon(ImDrawList* dl, ImFont* font, IconKind kind, const Rect& r, float alpha, int number,
              const std::string& name = "");

}  // namespace patrol::desktop
