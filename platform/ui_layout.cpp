/*
 * Flattens the object tree into a list of widgets with screen rectangles, finds the one under a
 * point, and sizes texts and ad banners. LayoutUi adds parents before their children, so a later
 * item counts as lying over an earlier one. TopmostAt and HitTest rely on that order: they scan
 * from the back and return an index into the same list, or -1.
 */
#include "platform/ui_layout.h"

#include "platform/ads_sdk/ads.h"
#include "platform/ads_sdk/network.h"
#include "platform/canvas.h"

#include <algorithm>
#include <cmath>

namespace patrol {
namespace {

constexpr float kRowHeight = 56, kRowGap = 8, kRowWidth = 480, kColumnTop = 16;

// A disabled widget counts as absent: it gets no item and takes no row, yet the object's children
// are still laid out.
template <class T>
T* EnabledWidget(const GameObject& o) {
  T* w = o.GetComponent<T>();
  return w && w->enabled() ? w : nullptr;
}

UiItem ItemFor(GameObject& o) {
  UiItem item;
  item.object = &o;
  item.text = EnabledWidget<Text>(o);
  item.image = EnabledWidget<Image>(o);
  item.button = EnabledWidget<Button>(o);
  item.slider = EnabledWidget<Slider>(o);
  item.input = EnabledWidget<InputField>(o);
  return item;
}

bool HasWidget(const UiItem& i) { return i.text || i.image || i.button || i.slider || i.input; }
bool ImageOnly(const UiItem& i) { return i.image && !i.text && !i.button && !i.slider && !i.input; }

struct Layout {
  float sx, sy;
  std::vector<UiItem> items;

  // `parentIsWidget`: the parent draws something itself, so children without a rectangle lie on it.
  // `pivot`: the centre of the outermost turned object above, when there is one.
  const GameObject* shownAnyway = nullptr;

  void Place(GameObject& o, const Rect& parent, bool parentIsWidget, int& row, const float* pivot) {
    // Returning here drops the whole subtree. `shownAnyway` overrides only that object's own
    // switch, so an inactive ancestor still hides it.
    if (!o.activeSelf() && &o != shownAnyway) return;
    if (const Canvas* canvas = o.GetComponent<Canvas>(); canvas && !canvas->enabled()) return;  // a canvas switched off
    UiItem item = ItemFor(o);
    // Stays the parent's whole rectangle for an object without a UiRect that is a bare image, lies
    // on a widget or draws nothing.
    Rect r = parent;
    if (const UiRect* u = o.GetComponent<UiRect>()) {
      r = {parent.x + u->x * sx, parent.y + u->y * sy, u->width * sx, u->height * sy};
    } else if (HasWidget(item) && !ImageOnly(item) && !parentIsWidget) {
      // Widgets without a rectangle stack in a centred column. At scale 1 in a parent 1280 wide, a
      // row is 480 wide at x 400, with row 0 at y 16 and row 1 at y 80, measured from the parent's
      // corner.
      float w = std::min(parent.w, kRowWidth * sx);
      r = {parent.x + (parent.w - w) / 2, parent.y + (kColumnTop + row * (kRowHeight + kRowGap)) * sy, w,
           kRowHeight * sy};
      ++row;
    }
    item.rect = r;
    float centre[2] = {r.x + r.w / 2, r.y + r.h / 2};
    // Objects below a turned one keep its pivot, even if turned themselves. The pointer is to this
    // call's local array, which outlives the recursive calls that use it.
    if (!pivot && std::fabs(o.transform.localRotation.z) > 1e-6f) pivot = centre;
    if (pivot) {
      float z = o.transform.eulerAngles().z;
      // Angles above 180 become negative: 350 turns into -10.
      item.angle = z > 180 ? z - 360 : z;
      item.pivotX = pivot[0];
      item.pivotY = pivot[1];
    }
    if (HasWidget(item)) items.push_back(item);
    int childRow = 0;
    for (auto& child : o.children()) Place(*child, r, HasWidget(item), childRow, pivot);
  }
};

bool IsAncestor(const GameObject* ancestor, const GameObject* o) {
  for (const GameObject* p = o ? o->parent() : nullptr; p; p = p->parent())
    if (p == ancestor) return true;
  return false;
}

bool Interactive(const UiItem& i) {
  return (i.button && i.button->interactable) || (i.slider && i.slider->interactable) ||
         (i.input && i.input->interactable);
}

}  // namespace

std::vector<UiItem> LayoutUi(const Engine& engine, float width, float height, const GameObject* shownAnyway) {
  // The two axes scale separately, so a window of another shape stretches the layout.
  Layout layout{width / kReferenceWidth, height / kReferenceHeight, {}, shownAnyway};
  const Rect screen{0, 0, width, height};
  std::vector<GameObject*> roots;
  engine.ForEachObject([&](GameObject& o) {
    if (!o.parent()) roots.push_back(&o);
  });
  // The roots share one row counter, so column widgets on different roots do not land on each
  // other.
  int row = 0;
  for (GameObject* root : roots) layout.Place(*root, screen, false, row, nullptr);
  return layout.items;
}

Rect TouchRect(const UiItem& item, float screenHeight) {
  Rect r = item.rect;
  float minHeight = kMinTouchHeight * screenHeight / kReferenceHeight;
  if (item.button && r.h < minHeight) {
    // Grows the rectangle equally up and down, keeping its centre: a height of 20 raised to 40
    // moves the top up by 10.
    r.y -= (minHeight - r.h) / 2;
    r.h = minHeight;
  }
  return r;
}

// Unlike HitTest, this also reports images and controls that are not interactable; only items with
// nothing but text are passed over.
int TopmostAt(const std::vector<UiItem>& items, float x, float y, float screenHeight) {
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    const UiItem& item = items[i];
    bool textOnly = item.text && !item.image && !item.button && !item.slider && !item.input;
    if (!textOnly && TouchRect(item, screenHeight).Contains(x, y)) return i;
  }
  return -1;
}

int HitTest(const std::vector<UiItem>& items, float x, float y, float screenHeight) {
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    const UiItem& item = items[i];
    if (!TouchRect(item, screenHeight).Contains(x, y)) continue;
    if (Interactive(item)) return i;
    if (item.button || item.slider || item.input) return -1;  // a control that is switched off still covers
    if (!item.image) continue;                                // a text lets the press through
    // An image on a button, such as an icon, passes the press to that button. Ancestors come
    // earlier in the list, so scanning back meets the nearest interactable one first; without one
    // the image blocks the press.
    for (int j = i - 1; j >= 0; --j)
      if (items[j].button && IsAncestor(items[j].object, item.object) && Interactive(items[j])) return j;
    return -1;
  }
  return -1;
}

// An empty text counts as one line, and a trailing newline adds another.
int LineCount(std::string_view utf8) { return 1 + static_cast<int>(std::count(utf8.begin(), utf8.end(), '\n')); }

TextFit FitText(const Rect& r, float scale, float widthAtSizeOne, int lines) {
  // Height sets the first size: at scale 1 a rectangle 56 high gives 33.6 for one line and 25.2
  // for two, within 10 to 40. std::clamp needs the upper bound to be at least 10, so `scale` must
  // not fall below about 0.12.
  float size = std::clamp(std::min(r.h * 0.6f, r.h * 0.9f / std::max(lines, 1)), 10.0f, 34 * scale + 6);
  float room = r.w * 0.92f, width = widthAtSizeOne * size;
  if (width <= room || width <= 0) return {size, true};
  float shrink = room / width;
  // Shrinking stops at 0.35 of the size, after which the text overruns the room. The flag turns
  // false earlier: room 200 for width 500 gives 0.4, so the size still fits but the flag is false.
  return {size * std::max(shrink, 0.35f), shrink >= 0.5f};
}

// Returns the widest line, not the sum: "AB\nC" gives 0.588 + 0.589 = 1.177. Multiply by the font
// size to get a width, as FitText does.
float TextWidthAtSizeOne(std::string_view utf8) {
  // Advance widths of DejaVu Sans for the characters ' ' to '~', in units of the font's line height (ascent minus
  // descent, the size the client draws at); anything else takes the widest letter's.
  static constexpr float kAdvance[95] = {
      0.273f, 0.344f, 0.395f, 0.720f, 0.547f, 0.816f, 0.670f, 0.236f, 0.335f, 0.335f, 0.430f, 0.720f, 0.273f, 0.310f,
      0.273f, 0.289f, 0.547f, 0.547f, 0.547f, 0.547f, 0.547f, 0.547f, 0.547f, 0.547f, 0.547f, 0.547f, 0.289f, 0.289f,
      0.720f, 0.720f, 0.720f, 0.456f, 0.859f, 0.588f, 0.589f, 0.600f, 0.661f, 0.543f, 0.494f, 0.666f, 0.646f, 0.253f,
      0.253f, 0.563f, 0.479f, 0.741f, 0.643f, 0.676f, 0.518f, 0.676f, 0.597f, 0.545f, 0.525f, 0.629f, 0.588f, 0.849f,
      0.589f, 0.525f, 0.589f, 0.335f, 0.289f, 0.335f, 0.720f, 0.430f, 0.430f, 0.526f, 0.545f, 0.472f, 0.545f, 0.529f,
      0.302f, 0.545f, 0.544f, 0.239f, 0.239f, 0.497f, 0.239f, 0.837f, 0.544f, 0.526f, 0.545f, 0.545f, 0.353f, 0.448f,
      0.337f, 0.544f, 0.508f, 0.703f, 0.508f, 0.508f, 0.451f, 0.547f, 0.289f, 0.547f, 0.720f};
  constexpr float kWidest = 0.859f;
  float widest = 0, line = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c == '\n') {
      widest = std::max(widest, line);
      line = 0;
    } else if (c >= 32 && c < 127) {
      line += kAdvance[c - 32];
    } else if ((c & 0xC0) != 0x80) {  // the first byte of a character outside the table
      // Continuation bytes add nothing, so a two-byte letter counts once. Control characters such
      // as a tab also land here.
      line += kWidest;
    }
  }
  // The last line has no newline after it to record its width, so it is compared here.
  return std::max(widest, line);
}

Rect BannerRect(const adsdk::BannerView& b, const adsdk::Network& net, float width, float height) {
  // Both sides use the height ratio, which keeps the banner's shape unless its width is capped:
  // 640 x 100 pixels from a screen 1440 high becomes 320 x 50 at height 720. A screen height of
  // zero leaves the pixels unscaled.
  float scale = net.screenHeightPx > 0 ? height / static_cast<float>(net.screenHeightPx) : 1;
  float w = std::min(b.widthInPixels() * scale, width), h = b.heightInPixels() * scale;
  float left = 0, centre = (width - w) / 2, right = width - w, top = 0, middle = (height - h) / 2, bottom = height - h;
  switch (b.position()) {
    case adsdk::AdPosition::Top:
      return {centre, top, w, h};
    case adsdk::AdPosition::Bottom:
      return {centre, bottom, w, h};
    case adsdk::AdPosition::TopLeft:
      return {left, top, w, h};
    case adsdk::AdPosition::TopRight:
      return {right, top, w, h};
    case adsdk::AdPosition::BottomLeft:
      return {left, bottom, w, h};
    case adsdk::AdPosition::BottomRight:
      return {right, bottom, w, h};
    case adsdk::AdPosition::Center:
      break;
  }
  return {centre, middle, w, h};
}

}  // namespace patrol
