/*
 * Flattens the engine's tree of game objects into a list of widgets with pixel rectangles, and
 * finds which of them lies under a point. LayoutUi walks the tree depth first and adds a parent
 * before its children, so a later item counts as lying on top. TopmostAt and HitTest depend on
 * that order and search the list from its end.
 */
#include "apps/desktop/ui_layout.h"

#include "platform/canvas.h"

#include <algorithm>
#include <cmath>

namespace patrol::desktop {
namespace {

// Measured in the reference layout; Place scales them by sx and sy to screen pixels.
constexpr float kRowHeight = 56, kRowGap = 8, kRowWidth = 480, kColumnTop = 16;

// A component that is switched off gives null, the same as a missing one, so the rest of the
// layout has only one case to test.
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
  void Place(GameObject& o, const Rect& parent, bool parentIsWidget, int& row, const float* pivot) {
    // Returning here leaves out the whole subtree, as the children are only visited further down.
    if (!o.activeSelf()) return;
    if (const Canvas* canvas = o.GetComponent<Canvas>(); canvas && !canvas->enabled()) return;  // a canvas switched off
    UiItem item = ItemFor(o);
    Rect r = parent;
    // The offset counts from the parent's top left corner. The parent is in pixels already, so
    // only the object's own numbers are scaled.
    if (const UiRect* u = o.GetComponent<UiRect>()) {
      r = {parent.x + u->x * sx, parent.y + u->y * sy, u->width * sx, u->height * sy};
    } else if (HasWidget(item) && !ImageOnly(item) && !parentIsWidget) {
      float w = std::min(parent.w, kRowWidth * sx);
      // Row k begins 16 + k * 64 reference units below the parent's top, so row 2 begins at 144.
      // The counter belongs to the parent and moves on only for children placed this way.
      r = {parent.x + (parent.w - w) / 2, parent.y + (kColumnTop + row * (kRowHeight + kRowGap)) * sy, w,
           kRowHeight * sy};
      ++row;
    }
    item.rect = r;
    float centre[2] = {r.x + r.w / 2, r.y + r.h / 2};
    // The pointer leads to this call's local array, which outlives the recursive calls below that
    // use it. A pivot from above is kept, so a turned object inside another turns about the outer
    // centre.
    if (!pivot && std::fabs(o.transform.localRotation.z) > 1e-6f) pivot = centre;
    if (pivot) {
      float z = o.transform.eulerAngles().z;
      // Brings the angle to -180..180: 350 becomes -10.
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

std::vector<UiItem> LayoutUi(const Engine& engine, float width, float height) {
  Layout layout{width / kReferenceWidth, height / kReferenceHeight, {}};
  const Rect screen{0, 0, width, height};
  std::vector<GameObject*> roots;
  engine.ForEachObject([&](GameObject& o) {
    if (!o.parent()) roots.push_back(&o);
  });
  // All roots share one counter, so widgets without a rectangle in different roots stack instead
  // of overlapping.
  int row = 0;
  for (GameObject* root : roots) layout.Place(*root, screen, false, row, nullptr);
  return layout.items;
}

Rect TouchRect(const UiItem& item, float screenHeight) {
  Rect r = item.rect;
  float minHeight = kMinTouchHeight * screenHeight / kReferenceHeight;
  // Grows evenly up and down: with a minimum of 60 pixels, a button 40 high starts 10 higher.
  if (item.button && r.h < minHeight) {
    r.y -= (minHeight - r.h) / 2;
    r.h = minHeight;
  }
  return r;
}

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
    // Ancestors stand earlier in the list, the nearest met first, so a picture on a button presses
    // that button. A picture without such a button blocks the press.
    for (int j = i - 1; j >= 0; --j)
      if (items[j].button && IsAncestor(items[j].object, item.object) && Interactive(items[j])) return j;
    return -1;
  }
  return -1;
}

}  // namespace patrol::desktop
