#pragma once
// The desktop's controls: keys and a gamepad steer the player's vehicle and press the game's on-screen controls.
#include <SDL.h>

#include <string>
#include <vector>

#include "apps/desktop/ui_layout.h"

namespace patrol::desktop {

struct DriveInput {
  float throttle = 0, brake = 0, steer = 0;
  bool handbrake = false;
  bool operator==(const DriveInput&) const = default;
};

// A stick or trigger reading with the dead zone cut out and the rest stretched back to the full range.
float DeadZone(float value, float zone);

// Arrows or WASD and space, from SDL's keyboard state.
DriveInput DriveFromKeys(const Uint8* keys);
// The left stick steers, the right trigger accelerates, the left one brakes, A is the handbrake.
DriveInput DriveFromGamepad(SDL_GameController* pad);
// The stronger of two readings on each axis, either handbrake.
DriveInput Combine(const DriveInput& a, const DriveInput& b);

// The on-screen controls a key stands for, first match pressed: C view, H headlights, E get in or start the engine,
// M phone, Esc pause or resume. Gamepad buttons map onto the same keys.
const std::vector<std::string>& ControlsForKey(SDL_Keycode key);
SDL_Keycode KeyForGamepadButton(Uint8 button);

// Presses the topmost shown button on an object of one of the names (in the order given); false when none is shown.
bool PressNamedControl(const std::vector<UiItem>& items, const std::vector<std::string>& names);

}  // namespace patrol::desktop
