#pragma once
// Where each widget of the scene sits on screen this frame, and which one a press lands on.
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace patrol::adsdk {
class BannerView;
class Network;
}  // namespace patrol::adsdk

namespace patrol {

constexpr float kReferenceWidth = 1280;
constexpr float kReferenceHeight = 720;
constexpr float kMinTouchHeight = 48;  // reference pixels: buttons are at least this tall to a finger or mouse

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  bool operator==(const Rect&) const = default;
};

// One object with widgets, with its screen rectangle in pixels; items come in drawing order (back to front).
struct UiItem {
  GameObject* object = nullptr;
  Rect rect;
  Text* text = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
  Slider* slider = nullptr;
  InputField* input = nullptr;
  // Turned on screen (a prize wheel, a gauge's needle): degrees counter-clockwise about `pivotX`, `pivotY`, the
  // centre of the outermost turned object it belongs to.
  float angle = 0;
  float pivotX = 0, pivotY = 0;
};

// Lays out every active object with enabled widgets for a screen of `width` x `height` pixels. An object with a
// UiRect sits at that rectangle, scaled from the 1280 x 720 reference and relative to the nearest parent rectangle.
// One without: a plain group or a lone image fills its parent's area; a text, button, slider or input inside a plain
// group takes the next row of a centred column; one inside another widget (a button's label) fills that widget.
// A canvas whose Canvas component is disabled shows nothing of itself or below it. `shownAnyway`, when given, is laid
// out as if its own active flag were set (to see a panel without running what showing it would start).
std::vector<UiItem> LayoutUi(const Engine& engine, float width, float height, const GameObject* shownAnyway = nullptr);

// Where a press is taken: the index of the topmost interactive item under the point, or -1. Texts let presses
// through; an image passes it to a button it belongs to (a parent object) and otherwise blocks what lies below.
// Buttons shorter than the touch height take presses within that height around their centre.
int HitTest(const std::vector<UiItem>& items, float x, float y, float screenHeight);

// The topmost item under the point that is not only a text (a control or a picture, such as a steering wheel), or -1.
int TopmostAt(const std::vector<UiItem>& items, float x, float y, float screenHeight);

// The rectangle a button takes presses in.
Rect TouchRect(const UiItem& item, float screenHeight);

// A text in a widget: drawn at 0.6 of the widget's height (within bounds that grow with the screen's `scale`), and
// shrunk to the widget's width when it is wider. It fits when it keeps at least half its size.
struct TextFit {
  float size;  // pixels
  bool fits;
};
// A text of several lines is drawn small enough for all of them to fit the height.
TextFit FitText(const Rect& r, float scale, float widthAtSizeOne, int lines = 1);
int LineCount(std::string_view utf8);
// The width of a line of text at size 1 in the client's font (DejaVu Sans); the widest line of several.
float TextWidthAtSizeOne(std::string_view utf8);

// Where a banner sits on a screen of `width` x `height` pixels: its size on the phone scaled by the screen's height,
// anchored at its position.
Rect BannerRect(const adsdk::BannerView& banner, const adsdk::Network& network, float width, float height);

}  // namespace patrol
