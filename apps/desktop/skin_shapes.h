#pragma once
// The skin's raised boxes drawn with less of the screen covered twice: the parts of a drop shadow a box leaves in
// sight, and the colour its face and lit top take alone where they used to lie over the shadow and the face.
#include "platform/shape.h"
#include "platform/ui_layout.h"

namespace patrol::desktop {

// Which corners of a box are rounded.
enum Corners : int { kTopLeft = 1, kTopRight = 2, kBottomLeft = 4, kBottomRight = 8, kAllCorners = 15 };

struct RoundedPart {
  Rect box;
  int corners = kAllCorners;
};

// The box `box` rounded by `round` casts its shadow moved `right` and `down` (both not negative). What shows of the
// shadow beside the box: a band along its foot and one along its right side, each with the shadow's own corners;
// the whole shadow where the box is too small to split it so.
struct ShadowShape {
  RoundedPart parts[2];
  int count = 0;
};
ShadowShape ShadowInSight(const Rect& box, float round, float right, float down);

// A layer `top` of opacity `topAlpha` laid over a layer `under` of opacity `underAlpha`, as one layer: the colour and
// opacity (in `a`) that give the same picture over any background.
Color LayerAlone(const Color& top, float topAlpha, const Color& under, float underAlpha);

}  // namespace patrol::desktop
