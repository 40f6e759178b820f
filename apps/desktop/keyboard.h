#pragma once
// The on-screen keyboard shown while a text input is focused: rows of keys laid out in the 1280 x 720 reference
// layout, scaled to the window like the game's widgets, at the bottom of the screen or, when the input sits in the
// lower half, at the top.
#include <string>
#include <vector>

#include "platform/ui_layout.h"

namespace patrol::desktop {

enum class KeyAction { Type, Backspace, Shift, Done };

struct Key {
  std::string label;
  std::string typed;  // what a Type key adds to the text
  KeyAction action = KeyAction::Type;
  Rect rect;
};

struct Keyboard {
  Rect area;  // the panel behind the keys; presses inside it never reach the game
  std::vector<Key> keys;
};

// The keyboard for a window of `width` x `height` pixels, avoiding the input at `input`; letters in capitals
// when `shifted`.
Keyboard LayoutKeyboard(float width, float height, const Rect& input, bool shifted);
// The index of the key under the point, or -1.
int KeyAt(const Keyboard& keyboard, float x, float y);

}  // namespace patrol::desktop
