#pragma once
// The desktop's controls: keys and a gamepad steer the player's vehicle and press the game's on-screen controls.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/ui_layout.h"
#include "platform/input.h"

namespace patrol {
// Equal on every axis and the handbrake, so a change of the player's input can be told.
bool operator==(const InputState& a, const InputState& b);
}  // namespace patrol

namespace patrol::desktop {

// A stick or trigger reading with the dead zone cut out and the rest stretched back to the full range.
float DeadZone(float value, float zone);

// Arrows or WASD walk and drive, space is the handbrake; from SDL's keyboard state.
InputState FromKeys(const Uint8* keys);
// The left stick walks and steers, the right trigger accelerates, the left one brakes, A is the handbrake.
InputState FromGamepad(SDL_GameController* pad);
// The on-screen driving controls held by the pointer (an object's name), in the package's controller mode: the
// steer buttons or the wheel turned by `wheelDegrees`, the gas and the brake.
InputState FromTouch(const std::vector<std::string>& held, float wheelDegrees, MobileControllerMode mode);
// The stronger of two readings on each axis, either handbrake.
InputState Combine(const InputState& a, const InputState& b);
// What the game hears of the player's held input: nothing while something covers the game (a full-screen ad, the
// consent form, a text input taking the keys), so a key or pedal held when it came up is let go, not driven on.
InputState GameInput(const InputState& held, bool covered);

// The roles of the on-screen controls a key stands for, first match pressed: C view, H headlights, E get in or start
// the engine, M phone, Esc the back control of what is on top (the pause panel's resume among them), else pause,
// else the main menu's exit, which asks whether to quit. Gamepad buttons map onto the same keys: start and back are
// Esc, the left shoulder the phone.
const std::vector<Role>& RolesForKey(SDL_Keycode key);
SDL_Keycode KeyForGamepadButton(Uint8 button);

// Presses the topmost shown button with one of the roles (in the order given); false when none is shown.
bool PressControl(const std::vector<UiItem>& items, const std::vector<Role>& roles);

}  // namespace patrol::desktop
