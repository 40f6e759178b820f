#include "apps/desktop/skin_shapes.h"

namespace patrol::desktop {

ShadowShape ShadowInSight(const Rect& box, float round, float right, float down) {
  Rect shadow{box.x + right, box.y + down, box.w, box.h};
  ShadowShape out;
  // Above the box's lower corners and left of its right ones the box hides its shadow: there the shadow is a
  // corner of the box moved down and right, which the box's own corner holds.
  float footTop = box.y + box.h - round, sideLeft = box.x + box.w - round;
  bool splits = footTop - shadow.y >= round && sideLeft - shadow.x >= round;
  if (!splits) {
    out.parts[out.count++] = {shadow, kAllCorners};
    return out;
  }
  out.parts[out.count++] = {{shadow.x, footTop, shadow.w, shadow.y + shadow.h - footTop}, kBottomLeft | kBottomRight};
  out.parts[out.count++] = {{sideLeft, shadow.y, shadow.x + shadow.w - sideLeft, footTop - shadow.y}, kTopRight};
  return out;
}

Color LayerAlone(const Color& top, float topAlpha, const Color& under, float underAlpha) {
  // top over (under over background) lets through (1 - topAlpha) (1 - underAlpha) of the background.
  float opacity = 1 - (1 - topAlpha) * (1 - underAlpha);
  if (opacity <= 0) return {top.r, top.g, top.b, 0};
  float u = underAlpha * (1 - topAlpha);
  return {(top.r * topAlpha + under.r * u) / opacity, (top.g * topAlpha + under.g * u) / opacity,
          (top.b * topAlpha + under.b * u) / opacity, opacity};
}

}  // namespace patrol::desktop
