/*
 * Turns keyboard, gamepad and touch readings into one shared InputState form, so they can be
 * merged, blanked and compared whatever their source. Held input goes through Combine, which folds
 * two readings into one, and GameInput, which replaces it with an empty one while the game is
 * covered. Single actions take another path: a gamepad button becomes a key, the key a list of
 * roles, and PressControl presses an on-screen button carrying one of them. Nothing here keeps
 * state between calls except constant lookup tables.
 */
#include "apps/desktop/controls.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace patrol {

bool operator==(const InputState& a, const InputState& b) {
  return a.moveX == b.moveX && a.moveY == b.moveY && a.throttle == b.throttle && a.brake == b.brake &&
         a.steer == b.steer && a.handbrake == b.handbrake;
}

}  // namespace patrol

namespace patrol::desktop {

float DeadZone(float value, float zone) {
  float magnitude = std::fabs(value);
  // A zone of 1 or more would make the divisor below zero or negative, so it reads as 0. With a
  // zone of 0.15, a reading of 0.575 gives 0.425 / 0.85 = 0.5.
  if (magnitude <= zone || zone >= 1) return 0;
  float stretched = std::min((magnitude - zone) / (1 - zone), 1.0f);
  return value < 0 ? -stretched : stretched;
}

InputState FromKeys(const Uint8* keys) {
  InputState in;
  bool up = keys[SDL_SCANCODE_UP] || keys[SDL_SCANCODE_W];
  bool down = keys[SDL_SCANCODE_DOWN] || keys[SDL_SCANCODE_S];
  bool left = keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A];
  bool right = keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D];
  // Opposite keys held together cancel to 0 here, while throttle and brake below both stay at 1.
  in.moveY = (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
  in.moveX = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
  in.throttle = up ? 1.0f : 0.0f;
  in.brake = down ? 1.0f : 0.0f;
  in.steer = in.moveX;
  in.handbrake = keys[SDL_SCANCODE_SPACE] != 0;
  return in;
}

InputState FromGamepad(SDL_GameController* pad) {
  InputState in;
  if (!pad) return in;
  constexpr float kStickZone = 0.15f, kTriggerZone = 0.05f;
  auto axis = [&](SDL_GameControllerAxis a) {
    // SDL's axes run from -32768 to 32767, so full negative deflection would land just past -1
    // without the clamp.
    return std::clamp(SDL_GameControllerGetAxis(pad, a) / 32767.0f, -1.0f, 1.0f);
  };
  in.moveX = DeadZone(axis(SDL_CONTROLLER_AXIS_LEFTX), kStickZone);
  in.moveY = -DeadZone(axis(SDL_CONTROLLER_AXIS_LEFTY), kStickZone);  // the stick's y grows downwards
  in.steer = in.moveX;
  in.throttle = DeadZone(std::max(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 0.0f), kTriggerZone);
  in.brake = DeadZone(std::max(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT), 0.0f), kTriggerZone);
  in.handbrake = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A) != 0;
  return in;
}

InputState FromTouch(const std::vector<std::string>& held, float wheelDegrees, MobileControllerMode mode) {
  auto holds = [&held](const char* name) { return std::find(held.begin(), held.end(), name) != held.end(); };
  TouchSteering touch;
  touch.leftHeld = holds("SteerLeft");
  touch.rightHeld = holds("SteerRight");
  // The wheel's angle counts only while the wheel is held; otherwise the steering gets 0 degrees.
  touch.wheelDegrees = holds("SteeringWheel") ? wheelDegrees : 0;
  InputState in;
  in.steer = SteerFromTouch(mode, touch);
  in.throttle = holds("Accelerate") ? 1.0f : 0.0f;
  in.brake = holds("BrakeBtn") ? 1.0f : 0.0f;
  in.handbrake = holds("Handbrake");
  return in;
}

InputState Combine(const InputState& a, const InputState& b) {
  // Magnitudes are compared and a tie goes to the first reading: 1 against -1 gives 1, so the
  // argument order matters.
  auto stronger = [](float x, float y) { return std::fabs(x) >= std::fabs(y) ? x : y; };
  return {stronger(a.moveX, b.moveX), stronger(a.moveY, b.moveY), stronger(a.throttle, b.throttle),
          stronger(a.brake, b.brake), stronger(a.steer, b.steer), a.handbrake || b.handbrake};
}

InputState GameInput(const InputState& held, bool covered) { return covered ? InputState{} : held; }

const std::vector<Role>& RolesForKey(SDL_Keycode key) {
  // Static because the function returns a reference into this table or the empty list.
  static const std::map<SDL_Keycode, std::vector<Role>> kMap = {
      {SDLK_c, {Role::CameraView}},
      {SDLK_h, {Role::Headlights}},
      {SDLK_e, {Role::GetIn, Role::StartEngine}},
      {SDLK_m, {Role::Phone}},
      {SDLK_ESCAPE, {Role::Back, Role::Pause, Role::Quit}},
  };
  static const std::vector<Role> kNone;
  auto it = kMap.find(key);
  return it == kMap.end() ? kNone : it->second;
}

SDL_Keycode KeyForGamepadButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_Y:
      return SDLK_c;
    case SDL_CONTROLLER_BUTTON_X:
      return SDLK_h;
    case SDL_CONTROLLER_BUTTON_B:
      return SDLK_e;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return SDLK_m;
    case SDL_CONTROLLER_BUTTON_BACK:
    case SDL_CONTROLLER_BUTTON_START:
      return SDLK_ESCAPE;
    default:
      return SDLK_UNKNOWN;
  }
}

bool PressControl(const std::vector<UiItem>& items, const std::vector<Role>& roles) {
  // Roles form the outer loop, so an earlier role wins wherever its button lies in the stack.
  // Within a role the items are tried from last to first, and a button whose Press returns false
  // does not end the search.
  for (Role role : roles)
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      const auto* r = it->button ? it->object->GetComponent<ControlRole>() : nullptr;
      if (r && r->enabled() && r->role == role && it->button->Press()) return true;
    }
  return false;
}

}  // namespace patrol::desktop
