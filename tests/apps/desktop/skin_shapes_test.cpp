/*
 * Tests the splitting of a drop shadow into parts and the merging of two translucent layers into
 * one. The shadow test samples a grid of points and asks whether the parts from ShadowInSight
 * cover what the box leaves visible without leaving the shadow; InRounded judges box, shadow and
 * parts alike, so all three share one idea of a rounded corner. The colour test blends both layers
 * over several backgrounds and compares that with the single layer from LayerAlone.
 */
#include "apps/desktop/skin_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace patrol::desktop {
namespace {

// Whether the point lies in the box with the given corners rounded by `round`.
bool InRounded(const Rect& r, float round, int corners, float x, float y) {
  if (x < r.x || y < r.y || x > r.x + r.w || y > r.y + r.h) return false;
  // Each entry pairs a corner's circle centre with whether the point lies in that corner's square
  // of side `round`. With `round` 0 the strict comparisons match no point inside the box, so
  // nothing is cut off.
  const struct {
    int corner;
    float cx, cy;
    bool in;
  } near[] = {
      {kTopLeft, r.x + round, r.y + round, x < r.x + round && y < r.y + round},
      {kTopRight, r.x + r.w - round, r.y + round, x > r.x + r.w - round && y < r.y + round},
      {kBottomLeft, r.x + round, r.y + r.h - round, x < r.x + round && y > r.y + r.h - round},
      {kBottomRight, r.x + r.w - round, r.y + r.h - round, x > r.x + r.w - round && y > r.y + r.h - round},
  };
  // A corner missing from the mask stays square. In the first case's box, (101, 51) is hypot(11,
  // 11), about 15.6, from the centre (112, 62), so with radius 12 it is outside if kTopLeft is set
  // and inside if not.
  for (const auto& c : near)
    if ((corners & c.corner) && c.in && std::hypot(x - c.cx, y - c.cy) > round) return false;
  return true;
}

float Area(const Rect& r) { return r.w * r.h; }

TEST(SkinShapes, TheShadowsPartsHoldAllOfItThatShowsBesideTheBoxAndNothingElse) {
  struct Case {
    Rect box;
    float round, right, down;
    int parts;  // 2: split into foot and side; 1: the whole shadow
  };
  const Case cases[] = {
      {{100, 50, 110, 110}, 12, 1.6f, 4, 2},  // a square pedal
      {{40, 160, 90, 60}, 12, 1.6f, 4, 2},    // a short button
      {{0, 0, 600, 320}, 12, 2, 5, 2},        // a card
      {{10, 10, 200, 40}, 0, 2, 5, 2},        // square corners
      {{10, 10, 80, 20}, 6, 1.6f, 4, 2},      // a low bar
      {{10, 10, 80, 14}, 6, 1.6f, 4, 1},      // too low to split: the foot would reach the shadow's top corners
      {{10, 10, 24, 80}, 10, 4, 4, 2},        // a narrow post
      {{10, 10, 20, 80}, 10, 4, 4, 1},        // too narrow
      {{10, 10, 50, 50}, 25, 2, 5, 1},        // a round knob
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.box.x << "," << c.box.y << " " << c.box.w << "x" << c.box.h);
    Rect shadow{c.box.x + c.right, c.box.y + c.down, c.box.w, c.box.h};
    ShadowShape s = ShadowInSight(c.box, c.round, c.right, c.down);
    ASSERT_EQ(s.count, c.parts);
    float drawn = 0;
    for (int i = 0; i < s.count; ++i) drawn += Area(s.parts[i].box);
    if (c.parts == 1) {
      EXPECT_EQ(s.parts[0].box, shadow);
    } else {
      // Area ignores the rounding and counts overlaps twice, so this bounds the plain rectangles
      // summed.
      EXPECT_LT(drawn, Area(shadow)) << "splitting draws less than the whole shadow";
    }
    int missed = 0, outside = 0;
    // The margin of 1 on each side supplies points beyond the shadow, without which `outside`
    // could not catch a part that sticks out.
    for (float y = shadow.y - 1; y <= shadow.y + shadow.h + 1; y += 0.25f)
      for (float x = shadow.x - 1; x <= shadow.x + shadow.w + 1; x += 0.25f) {
        bool inShadow = InRounded(shadow, c.round, kAllCorners, x, y);
        // Parts may run on under the box: such a point is in the shadow but not in sight, so it
        // counts as neither missed nor outside.
        bool inSight = inShadow && !InRounded(c.box, c.round, kAllCorners, x, y);
        bool inParts = false;
        for (int i = 0; i < s.count; ++i)
          inParts = inParts || InRounded(s.parts[i].box, c.round, s.parts[i].corners, x, y);
        missed += inSight && !inParts;
        outside += inParts && !inShadow;
      }
    EXPECT_EQ(missed, 0) << "points of the shadow in sight that no part covers";
    EXPECT_EQ(outside, 0) << "points of the parts beyond the shadow";
  }
}

TEST(SkinShapes, ALayerAloneLooksAsItDidOverTheLayerBelowIt) {
  const Color tops[] = {{0.3f, 0.55f, 0.95f}, {1, 1, 1}, {0, 0, 0}};
  const Color unders[] = {{0.2f, 0.4f, 0.8f}, {0, 0, 0}};
  const Color backgrounds[] = {{0, 0, 0}, {1, 1, 1}, {0.3f, 0.6f, 0.2f}};
  const struct { float top, under; } alphas[] = {{1, 1}, {0.97f, 0.97f}, {0.94f, 0.33f}, {0.5f, 0}, {0.1f, 0.6f}};
  auto over = [](const Color& layer, float a, const Color& below) {
    return Color{layer.r * a + below.r * (1 - a), layer.g * a + below.g * (1 - a), layer.b * a + below.b * (1 - a)};
  };
  for (const Color& top : tops)
    for (const Color& under : unders)
      for (const auto& a : alphas) {
        Color alone = LayerAlone(top, a.top, under, a.under);
        // Matching every background needs a coverage of 1 - (1 - top)(1 - under): 0.1 over 0.6
        // gives 1 - 0.9 * 0.4 = 0.64, more than either alone. The small allowance is for float
        // rounding.
        EXPECT_GE(alone.a, std::max(a.top, a.under) - 1e-6f);
        EXPECT_LE(alone.a, 1.0f);
        for (const Color& bg : backgrounds) {
          Color twice = over(top, a.top, over(under, a.under, bg)), once = over(alone, alone.a, bg);
          EXPECT_NEAR(once.r, twice.r, 1e-5f) << a.top << " over " << a.under;
          EXPECT_NEAR(once.g, twice.g, 1e-5f) << a.top << " over " << a.under;
          EXPECT_NEAR(once.b, twice.b, 1e-5f) << a.top << " over " << a.under;
        }
      }
}

}  // namespace
}  // namespace patrol::desktop
