#include "apps/sim/demo.h"
#include "platform/ui.h"

namespace patrol::sim {
namespace {

// Presses the button of the named object, as the player's tap would; false when it cannot be pressed.
bool Tap(Narrator& n, const char* object) {
  GameObject* o = n.app().engine()->FindByName(object);
  Button* b = o ? o->GetComponent<Button>() : nullptr;
  bool pressed = b && b->Press();
  n.Say(std::string(pressed ? "tap " : "could not tap ") + object);
  n.Run(0.5);
  return pressed;
}

bool Shown(Narrator& n, const char* object) {
  GameObject* o = n.app().engine()->FindByName(object);
  return o && o->activeInHierarchy();
}

// The first run opens on the profile set-up: name, gender and avatar, then the country flag.
bool ProfileSetup(Narrator& n) {
  if (!Shown(n, "profilepanel")) return false;
  n.Say("demo: first run, the profile set-up");
  if (auto* field = n.app().engine()->FindByName("NameInput")->GetComponent<InputField>())
    field->SetText("Officer Lee");
  return Tap(n, "FemaleButton") && Tap(n, "AvatarButton2") && Tap(n, "SaveProfileButton") && Tap(n, "FlagButton3") &&
         Tap(n, "SaveCountryButton");
}

// The calendar's first day is claimable at once; the way back to the main panel passes the ad panel.
bool DailyReward(Narrator& n) {
  if (!Shown(n, "Daily_RewardPannel")) return false;
  n.Say("demo: the daily reward calendar");
  return Tap(n, "Day1") && Tap(n, "ClaimButton") && Tap(n, "DailyBackButton") &&
         n.RunUntil(3, [&] { return Shown(n, "MainMenup"); });
}

}  // namespace

// From a fresh store through the first-run road, then the menu's own level selection and loading display.
bool DemoMenu(Narrator& n) {
  n.Run(0.1);  // the menu's first frame decides between the profile set-up and the main panel
  if (!ProfileSetup(n) || !DailyReward(n)) return false;
  n.Say("demo: play, career mode, level 1");
  if (!Tap(n, "PlayButton") || !Tap(n, "CareerModeButton") || !Tap(n, "Level1")) return false;
  return n.RunUntil(6, [&] { return n.InScene("Gameplay"); });
}

}  // namespace patrol::sim
