/*
 * Works out where the keys of an on-screen keyboard go and which one a point hits. LayoutKeyboard
 * places everything in reference units and passes each rectangle through Scale, so the result is
 * in window pixels, the same space that KeyAt expects its point in. Nothing is remembered between
 * calls: a change of window size, focused input or shift needs a new layout.
 */
#include "apps/desktop/keyboard.h"

#include <cctype>

namespace patrol::desktop {
namespace {

constexpr float kKeyWidth = 80, kKeyHeight = 56, kGap = 6, kMargin = 10;  // reference pixels; keys are touch-sized
constexpr const char* kRows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr int kRowCount = 5;  // the four rows of characters and the row of shift, space and done

// Stretches x and y separately, so keys change shape with the window's proportions.
struct Scale {
  float sx, sy;
  Rect operator()(float x, float y, float w, float h) const { return {x * sx, y * sy, w * sx, h * sy}; }
};

}  // namespace

Keyboard LayoutKeyboard(float width, float height, const Rect& input, bool shifted) {
  Scale s{width / kReferenceWidth, height / kReferenceHeight};
  // Ten keys and nine gaps: 800 + 54 = 854. The panel is 5 * 62 + 6 = 316 high.
  const float rowWidth = 10 * kKeyWidth + 9 * kGap;
  const float panelHeight = kRowCount * (kKeyHeight + kGap) + kGap;
  const float left = (kReferenceWidth - rowWidth) / 2;
  // `input` and `height` are both in window pixels here, unlike the lengths around them.
  bool atTop = input.y + input.h / 2 > height / 2;
  float top = atTop ? kMargin : kReferenceHeight - kMargin - panelHeight;
  Keyboard kb;
  kb.area = s(left - kGap, top, rowWidth + 2 * kGap, panelHeight);
  float y = top + kGap;
  for (const char* row : kRows) {
    std::string chars(row);
    // Centres the row; the added kGap makes up for the gap counted after the last key. Nine keys
    // start 43 units in from `left`.
    float x = left + (rowWidth - chars.size() * (kKeyWidth + kGap) + kGap) / 2;
    // The length 7 singles out the last letter row, here and again below, so another row of seven
    // would get a Del key too.
    if (chars.size() == 7) x -= (kKeyWidth * 1.5f + kGap) / 2;  // room for backspace at the row's end
    for (char c : chars) {
      // The cast matters because toupper is undefined for negative values; digits pass through
      // unchanged.
      std::string typed(1, shifted ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c);
      kb.keys.push_back({typed, typed, KeyAction::Type, s(x, y, kKeyWidth, kKeyHeight)});
      x += kKeyWidth + kGap;
    }
    if (chars.size() == 7) kb.keys.push_back({"Del", "", KeyAction::Backspace, s(x, y, kKeyWidth * 1.5f, kKeyHeight)});
    y += kKeyHeight + kGap;
  }
  float shiftWidth = kKeyWidth * 1.5f, doneWidth = kKeyWidth * 1.5f;
  // What the two side keys and two gaps leave: 854 - 240 - 12 = 602.
  float spaceWidth = rowWidth - shiftWidth - doneWidth - 2 * kGap;
  kb.keys.push_back({shifted ? "abc" : "ABC", "", KeyAction::Shift, s(left, y, shiftWidth, kKeyHeight)});
  kb.keys.push_back({"space", " ", KeyAction::Type, s(left + shiftWidth + kGap, y, spaceWidth, kKeyHeight)});
  kb.keys.push_back({"Done", "", KeyAction::Done, s(left + rowWidth - doneWidth, y, doneWidth, kKeyHeight)});
  return kb;
}

// A press in the gap between keys gives -1.
int KeyAt(const Keyboard& keyboard, float x, float y) {
  for (size_t i = 0; i < keyboard.keys.size(); ++i)
    if (keyboard.keys[i].rect.Contains(x, y)) return static_cast<int>(i);
  return -1;
}

}  // namespace patrol::desktop
