/*
 * Paints the menus' icons and small pictures from ImGui rectangles, discs, arcs and text. Icon and
 * ButtonIcon turn an element's name or caption into an IconKind, NumberOf reads the number at a
 * name's end, and DrawIcon sends kind and number to the function that paints it. Sizes follow the
 * target rectangle through At and Fit, apart from a few fixed pixel offsets and minimum line
 * widths. Later shapes cover earlier ones, so the order of calls inside a painter is its layering.
 * Nothing is kept between calls; the shapes go into the caller's draw list.
 */
#include "apps/desktop/menu_art.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace patrol::desktop {
namespace {

constexpr float kPi = 3.14159265f;

// Channels run from 0 to 1. Opacity is left out because Pen adds it when drawing.
struct Colour {
  float r, g, b;
};

// Draws in one opacity, so that a picture fades as a whole.
struct Pen {
  ImDrawList* dl;
  float alpha;
  // The shape's own opacity is multiplied by the picture's: 0.8 in a picture faded to 0.5 gives
  // 0.4.
  ImU32 operator()(Colour c, float a = 1) const {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(a * alpha, 0.0f, 1.0f)));
  }
  void Box(ImVec2 a, ImVec2 b, Colour c, float round = 0, float opacity = 1) const {
    dl->AddRectFilled(a, b, (*this)(c, opacity), round);
  }
  void Disc(ImVec2 c, float radius, Colour col, float opacity = 1) const {
    dl->AddCircleFilled(c, radius, (*this)(col, opacity), 32);
  }
};

// Maps (0, 0) to the top left corner and (1, 1) to the bottom right. Values outside that range are
// allowed and land outside the rectangle.
ImVec2 At(const Rect& r, float u, float v) { return ImVec2(r.x + r.w * u, r.y + r.h * v); }

// The largest rectangle of `aspect` (width per height) centred in `r`, shrunk by `margin` of its size.
Rect Fit(const Rect& r, float aspect, float margin = 0) {
  // For 300 x 100 and an aspect of 1.5 the width is min(300, 150) = 150 and the height 100, placed
  // 75 from the left. A margin of 0.08 makes that 138 x 92.
  float w = std::min(r.w, r.h * aspect) * (1 - margin), h = w / aspect;
  return {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
}

// --- Coins and padlocks ---

void Coin(const Pen& p, ImFont* font, const Rect& r) {
  ImVec2 c = At(r, 0.5f, 0.5f);
  float radius = std::min(r.w, r.h) * 0.45f;
  p.Disc(c, radius, {0.7f, 0.45f, 0.08f});
  // The bright face sits slightly up and left on the darker disc, which leaves a thicker rim at
  // the lower right, like shading.
  p.Disc(ImVec2(c.x - radius * 0.05f, c.y - radius * 0.05f), radius * 0.86f, {0.98f, 0.78f, 0.2f});
  // The minimum of one pixel keeps the ring visible on very small coins; the other outlines here
  // do the same.
  p.dl->AddCircle(c, radius * 0.68f, p({0.8f, 0.55f, 0.1f}), 32, std::max(1.0f, radius * 0.07f));
  float size = radius * 1.1f;
  // Measured at the size it is drawn in, with no width limit, so that the sign can be centred.
  ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, "$");
  p.dl->AddText(font, size, ImVec2(c.x - extent.x / 2, c.y - extent.y / 2), p({0.65f, 0.4f, 0.05f}), "$");
  // Angles grow clockwise because y points down, so -2.6 to -1.7 is the upper left of the rim: a
  // glint of light.
  p.dl->PathArcTo(c, radius * 0.78f, -2.6f, -1.7f, 8);
  p.dl->PathStroke(p({1, 1, 0.9f}, 0.8f), 0, std::max(1.0f, radius * 0.1f));
}

// A closed padlock on a dark disc, so that it reads over any picture.
void Padlock(const Pen& p, const Rect& r) {
  float side = std::min(r.w, r.h);
  ImVec2 c = At(r, 0.5f, 0.5f);
  // The disc is partly transparent and reaches a little beyond the lock's own square.
  p.Disc(c, side * 0.55f, {0.05f, 0.06f, 0.1f}, 0.55f);
  float bw = side * 0.62f, bh = side * 0.44f, top = c.y - side * 0.02f;
  float arm = side * 0.19f, thick = side * 0.08f;
  // From pi to two pi is the upper half of a circle on screen. The shackle comes before the body,
  // which covers its two ends.
  p.dl->PathArcTo(ImVec2(c.x, top), arm, kPi, 2 * kPi, 16);
  p.dl->PathStroke(p({0.78f, 0.8f, 0.85f}), 0, thick);
  ImVec2 a(c.x - bw / 2, top), b(c.x + bw / 2, top + bh);
  p.Box(a, b, {0.9f, 0.66f, 0.16f}, side * 0.08f);
  p.dl->AddRect(a, b, p({0.45f, 0.3f, 0.05f}), side * 0.08f, 0, std::max(1.0f, side * 0.03f));
  ImVec2 hole(c.x, top + bh * 0.42f);
  // The keyhole is a disc with a narrow slot running down from its middle.
  p.Disc(hole, side * 0.055f, {0.2f, 0.12f, 0.02f});
  p.Box(ImVec2(hole.x - side * 0.022f, hole.y), ImVec2(hole.x + side * 0.022f, hole.y + bh * 0.35f),
        {0.2f, 0.12f, 0.02f});
}

// --- Faces ---

struct FaceStyle {
  Colour skin, hair, backdrop;
  bool cap, longHair;
};
constexpr FaceStyle kFaces[] = {
    {{0.96f, 0.80f, 0.66f}, {0.25f, 0.15f, 0.07f}, {0.25f, 0.45f, 0.80f}, true, false},
    {{0.87f, 0.67f, 0.50f}, {0.55f, 0.32f, 0.12f}, {0.85f, 0.45f, 0.40f}, false, true},
    {{0.62f, 0.43f, 0.29f}, {0.08f, 0.06f, 0.05f}, {0.20f, 0.62f, 0.55f}, false, false},
    {{0.45f, 0.30f, 0.20f}, {0.06f, 0.05f, 0.05f}, {0.55f, 0.40f, 0.80f}, true, true},
    {{0.93f, 0.76f, 0.62f}, {0.92f, 0.76f, 0.38f}, {0.95f, 0.65f, 0.20f}, false, true},
    {{0.76f, 0.56f, 0.40f}, {0.30f, 0.18f, 0.10f}, {0.30f, 0.55f, 0.30f}, true, false},
};

void Face(const Pen& p, const Rect& box, int n) {
  // The 5 is the last index of kFaces and must change with the table. Numbers beyond either end
  // get the nearest face.
  const FaceStyle& f = kFaces[static_cast<size_t>(std::clamp(n, 0, 5))];
  Rect r = Fit(box, 1);
  float s = r.w;
  // Needed because the shoulders' disc is centred below the square and would spill out. Passing
  // true intersects with the clip already in force, so a scrolled list still cuts the picture; the
  // matching pop is at the end.
  p.dl->PushClipRect(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), true);
  p.Box(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), f.backdrop, s * 0.18f);
  ImVec2 head = At(r, 0.5f, 0.44f);
  // The head's radius is the unit for its features; 100 pixels of side make it 24.
  float R = s * 0.24f;
  p.Disc(At(r, 0.5f, 1.08f), s * 0.42f, {0.1f, 0.16f, 0.38f});  // shoulders in uniform
  p.Box(ImVec2(head.x - R * 0.35f, head.y + R * 0.6f), ImVec2(head.x + R * 0.35f, head.y + R * 1.35f), f.skin);
  // Long hair goes in before the ears and the face, which cover its middle and leave it showing at
  // the sides.
  if (f.longHair)
    p.Box(ImVec2(head.x - R * 1.15f, head.y - R * 0.6f), ImVec2(head.x + R * 1.15f, head.y + R * 1.25f), f.hair, R);
  p.Disc(ImVec2(head.x - R, head.y + R * 0.1f), R * 0.22f, f.skin);  // ears
  p.Disc(ImVec2(head.x + R, head.y + R * 0.1f), R * 0.22f, f.skin);
  // The hair's disc reaches 1.16 R above the head's centre and the skin's 0.84 R, so a band of
  // 0.32 R stays visible as the hairline.
  p.Disc(ImVec2(head.x, head.y - R * 0.14f), R * 1.02f, f.hair);
  p.Disc(ImVec2(head.x, head.y + R * 0.1f), R * 0.94f, f.skin);
  // Painted after the hair so that it hides the crown; the second box is the brim and the disc the
  // badge.
  if (f.cap) {
    p.Box(ImVec2(head.x - R * 1.05f, head.y - R * 1.1f), ImVec2(head.x + R * 1.05f, head.y - R * 0.45f),
          {0.08f, 0.12f, 0.3f}, R * 0.3f);
    p.Box(ImVec2(head.x - R * 1.15f, head.y - R * 0.55f), ImVec2(head.x + R * 1.15f, head.y - R * 0.38f),
          {0.04f, 0.05f, 0.1f}, R * 0.1f);
    p.Disc(ImVec2(head.x, head.y - R * 0.8f), R * 0.16f, {0.95f, 0.78f, 0.25f});
  }
  // -1 and 1 mirror the eye, cheek and eyebrow about the middle of the face.
  for (float side : {-1.0f, 1.0f}) {
    p.Disc(ImVec2(head.x + side * R * 0.38f, head.y + R * 0.05f), R * 0.1f, {0.1f, 0.08f, 0.08f});
    p.Disc(ImVec2(head.x + side * R * 0.55f, head.y + R * 0.42f), R * 0.13f, {0.95f, 0.5f, 0.5f}, 0.35f);
    p.dl->AddLine(ImVec2(head.x + side * R * 0.22f, head.y - R * 0.2f),
                  ImVec2(head.x + side * R * 0.55f, head.y - R * 0.24f), p(f.hair), std::max(1.0f, R * 0.08f));
  }
  // With y pointing down, 0.2 pi to 0.8 pi is the lower part of the circle, which makes a smile.
  p.dl->PathArcTo(ImVec2(head.x, head.y + R * 0.3f), R * 0.36f, 0.2f * kPi, 0.8f * kPi, 12);
  p.dl->PathStroke(p({0.55f, 0.2f, 0.2f}), 0, std::max(1.0f, R * 0.09f));
  p.dl->PopClipRect();
}

// --- Flags ---

// In the order of the profile's countries: France, Germany, Italy, Japan, Sweden, Brazil, India, Nigeria.
struct FlagStyle {
  // What the three colours mean depends on the design: the bands in order for striped flags,
  // otherwise the ground, then the disc, cross or diamond on it, then the disc inside the diamond.
  // The designs at index 3 and 4 do not draw `c`.
  Colour a, b, c;
};
constexpr Colour kWhite{0.97f, 0.97f, 0.97f};
constexpr FlagStyle kFlags[] = {
    {{0.0f, 0.2f, 0.6f}, kWhite, {0.9f, 0.15f, 0.2f}},
    {{0.05f, 0.05f, 0.05f}, {0.85f, 0.0f, 0.0f}, {1.0f, 0.8f, 0.0f}},
    {{0.0f, 0.55f, 0.27f}, kWhite, {0.8f, 0.17f, 0.2f}},
    {kWhite, {0.74f, 0.0f, 0.18f}, kWhite},
    {{0.0f, 0.4f, 0.65f}, {1.0f, 0.8f, 0.0f}, {0.0f, 0.4f, 0.65f}},
    {{0.0f, 0.6f, 0.23f}, {1.0f, 0.87f, 0.0f}, {0.0f, 0.15f, 0.46f}},
    {{1.0f, 0.6f, 0.2f}, kWhite, {0.07f, 0.53f, 0.03f}},
    {{0.0f, 0.53f, 0.32f}, kWhite, {0.0f, 0.53f, 0.32f}},
};

void Flag(const Pen& p, const Rect& box, int n) {
  // The limit 7 is the last index of kFlags. The tests on `k` below tie each design to its place
  // in that table, so reordering it means changing them too.
  int k = std::clamp(n, 0, 7);
  const FlagStyle& f = kFlags[k];
  Rect r = Fit(box, 1.5f, 0.08f);
  ImVec2 a(r.x, r.y), b(r.x + r.w, r.y + r.h);
  // The shadow is offset by whole pixels, so it stays equally deep at different sizes.
  p.Box(ImVec2(a.x + 2, a.y + 3), ImVec2(b.x + 2, b.y + 3), {0, 0, 0}, 3, 0.35f);  // shadow
  // Vertical bands for France, Italy and Nigeria, horizontal ones for Germany and India; the other
  // three have branches of their own.
  bool vertical = k == 0 || k == 2 || k == 7;
  bool horizontal = k == 1 || k == 6;
  if (vertical || horizontal) {
    const Colour bands[] = {f.a, f.b, f.c};
    for (int i = 0; i < 3; ++i) {
      // Band i covers one third: for i = 1 it runs from 1/3 to 2/3 along the flag and fully across
      // it.
      ImVec2 from = vertical ? At(r, i / 3.0f, 0) : At(r, 0, i / 3.0f);
      ImVec2 to = vertical ? At(r, (i + 1) / 3.0f, 1) : At(r, 1, (i + 1) / 3.0f);
      p.Box(from, to, bands[i]);
    }
    // A ring on the white middle band stands in for the wheel of India's flag.
    if (k == 6) p.dl->AddCircle(At(r, 0.5f, 0.5f), r.h * 0.13f, p({0.0f, 0.0f, 0.5f}), 24, std::max(1.0f, r.h * 0.03f));
  } else if (k == 3) {
    p.Box(a, b, f.a);
    p.Disc(At(r, 0.5f, 0.5f), r.h * 0.3f, f.b);
  } else if (k == 4) {
    p.Box(a, b, f.a);
    // The upright is left of the centre, as on Nordic flags. At 0.12 of a width that is 1.5 times
    // the height, it is about as thick as the 0.16 crossbar.
    p.Box(At(r, 0.3f, 0), At(r, 0.42f, 1), f.b);
    p.Box(At(r, 0, 0.42f), At(r, 1, 0.58f), f.b);
  } else {
    p.Box(a, b, f.a);
    // The diamond has to come before the disc that lies on it.
    p.dl->AddQuadFilled(At(r, 0.5f, 0.1f), At(r, 0.92f, 0.5f), At(r, 0.5f, 0.9f), At(r, 0.08f, 0.5f), p(f.b));
    p.Disc(At(r, 0.5f, 0.5f), r.h * 0.22f, f.c);
  }
  // The outline comes last and gives white areas an edge against a light background.
  p.dl->AddRect(a, b, p({0, 0, 0}, 0.45f), 0, 0, 1);
}

// --- The missions' pictures ---

// A small car seen from behind on the picture's road.
void RearCar(const Pen& p, ImVec2 c, float w, Colour body, bool police) {
  // `c` is the middle of the car's bottom edge, so scenes place a car by the spot where it stands.
  // The rest is measured in its width: the cabin rises to 0.6 w and a police light bar to 0.7 w.
  p.Box(ImVec2(c.x - w / 2, c.y - w * 0.35f), ImVec2(c.x + w / 2, c.y), body, w * 0.1f);
  p.Box(ImVec2(c.x - w * 0.36f, c.y - w * 0.6f), ImVec2(c.x + w * 0.36f, c.y - w * 0.3f), {0.2f, 0.25f, 0.32f},
        w * 0.08f);
  p.Box(ImVec2(c.x - w * 0.45f, c.y - w * 0.22f), ImVec2(c.x - w * 0.3f, c.y - w * 0.12f), {1, 0.2f, 0.15f});
  p.Box(ImVec2(c.x + w * 0.3f, c.y - w * 0.22f), ImVec2(c.x + w * 0.45f, c.y - w * 0.12f), {1, 0.2f, 0.15f});
  if (police) {
    // The bar sits on the cabin's roof, red to the left and blue to the right.
    p.Box(ImVec2(c.x - w * 0.3f, c.y - w * 0.7f), ImVec2(c.x, c.y - w * 0.6f), {0.9f, 0.1f, 0.1f});
    p.Box(ImVec2(c.x, c.y - w * 0.7f), ImVec2(c.x + w * 0.3f, c.y - w * 0.6f), {0.1f, 0.3f, 1});
  }
}

// A dark band at the foot of a tile's picture, under its caption.
void CaptionBand(const Pen& p, const Rect& r) {
  // The four colours go clockwise from the top left, so two clear ones and then two at 60% make a
  // fade that darkens downwards.
  p.dl->AddRectFilledMultiColor(At(r, 0, 0.68f), At(r, 1, 1), p({0, 0, 0}, 0), p({0, 0, 0}, 0), p({0, 0, 0}, 0.6f),
                                p({0, 0, 0}, 0.6f));
}

void MissionScene(const Pen& p, const Rect& r, int level, bool captionBand = true) {
  // Levels 2 and 4 are night scenes. Numbers outside 1 to 5 still get a picture, by day and with a
  // lone police car.
  bool night = level == 2 || level == 4;
  Colour skyTop = night ? Colour{0.03f, 0.05f, 0.16f} : Colour{0.35f, 0.6f, 0.92f};
  Colour skyLow = night ? Colour{0.12f, 0.14f, 0.3f} : Colour{0.75f, 0.88f, 0.98f};
  Colour grass = night ? Colour{0.1f, 0.2f, 0.12f} : Colour{0.35f, 0.65f, 0.3f};
  // Keeps the scene inside its tile; the pop after the caption band ends it.
  p.dl->PushClipRect(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), true);
  p.dl->AddRectFilledMultiColor(ImVec2(r.x, r.y), At(r, 1, 0.5f), p(skyTop), p(skyTop), p(skyLow), p(skyLow));
  p.Box(At(r, 0, 0.5f), At(r, 1, 1), grass);
  // Houses on the horizon, lit at night.
  for (int i = 0; i < 6; ++i) {
    // The remainder varies the heights: level 1 repeats 0.13, 0.18, 0.08, and another level can
    // shift where that pattern starts, so the skylines differ without a table.
    float u = 0.02f + i * 0.17f, h = 0.08f + 0.05f * static_cast<float>((i * 7 + level) % 3);
    p.Box(At(r, u, 0.5f - h), At(r, u + 0.12f, 0.5f), night ? Colour{0.15f, 0.15f, 0.22f} : Colour{0.85f, 0.8f, 0.7f});
    // One window a house, yellow at night and dark blue by day.
    p.Box(At(r, u + 0.03f, 0.5f - h + 0.03f), At(r, u + 0.06f, 0.5f - h + 0.06f),
          night ? Colour{1, 0.85f, 0.4f} : Colour{0.3f, 0.4f, 0.55f});
  }
  Colour road = night ? Colour{0.12f, 0.12f, 0.14f} : Colour{0.3f, 0.3f, 0.33f};
  // The road widens from 12% of the width at the horizon to 90% at the bottom edge, which gives
  // the depth.
  p.dl->AddQuadFilled(At(r, 0.44f, 0.5f), At(r, 0.56f, 0.5f), At(r, 0.95f, 1), At(r, 0.05f, 1), p(road));
  // Centre dashes, each slightly wider at its near end to match the road.
  for (float v : {0.56f, 0.7f, 0.86f})
    p.dl->AddQuadFilled(At(r, 0.497f, v), At(r, 0.503f, v), At(r, 0.505f, v + 0.06f), At(r, 0.495f, v + 0.06f),
                        p({1, 1, 1}, 0.8f));
  if (night) p.Disc(At(r, 0.82f, 0.16f), r.h * 0.08f, {0.95f, 0.95f, 0.85f});
  float w = r.w * 0.16f;
  switch (level) {
    case 1:
    case 5: {  // the finish flag at the road's end
      ImVec2 pole = At(r, 0.62f, 0.52f);
      p.dl->AddLine(pole, ImVec2(pole.x, pole.y - r.h * 0.28f), p({0.2f, 0.2f, 0.2f}), std::max(1.0f, r.w * 0.012f));
      // The flag is four cells wide and three high, hung from the top of the pole; an odd i + j
      // makes a cell dark, which gives the chequers.
      float cell = r.h * 0.045f;
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
          p.Box(ImVec2(pole.x + i * cell, pole.y - r.h * 0.28f + j * cell),
                ImVec2(pole.x + (i + 1) * cell, pole.y - r.h * 0.28f + (j + 1) * cell),
                (i + j) % 2 ? Colour{0.05f, 0.05f, 0.05f} : kWhite);
      RearCar(p, At(r, 0.5f, 0.92f), w, {0.1f, 0.2f, 0.7f}, true);
      // The wanted car is smaller and higher up, so it looks farther away. Level 5 has the same
      // scene without it.
      if (level == 1) RearCar(p, At(r, 0.53f, 0.66f), w * 0.55f, {0.85f, 0.1f, 0.08f}, false);
      break;
    }
    case 2:
    case 3:  // the chase: the suspect ahead, the police car behind
      // A dark car at night and a red one by day.
      RearCar(p, At(r, 0.5f, 0.68f), w * 0.6f, level == 2 ? Colour{0.2f, 0.2f, 0.22f} : Colour{0.85f, 0.1f, 0.08f},
              false);
      // The nearer car is painted second so that it would cover the farther one.
      RearCar(p, At(r, 0.45f, 0.94f), w, {0.1f, 0.2f, 0.7f}, true);
      break;
    case 4: {  // the bay at the station
      ImVec2 sign = At(r, 0.7f, 0.3f);
      float side = r.h * 0.16f;
      p.Box(ImVec2(sign.x, sign.y), ImVec2(sign.x + side, sign.y + side), {0.1f, 0.35f, 0.85f}, side * 0.15f);
      // With no font given, ImGui uses its current one, so this picture needs no font handed down.
      p.dl->AddText(nullptr, side * 0.9f, ImVec2(sign.x + side * 0.25f, sign.y + side * 0.02f), p(kWhite), "P");
      // The outline of the bay goes in first, so that the car stands on it.
      p.dl->AddRect(At(r, 0.38f, 0.5f), At(r, 0.62f, 0.68f), p({1, 0.85f, 0.2f}), 0, 0, std::max(1.0f, r.w * 0.01f));
      RearCar(p, At(r, 0.5f, 0.66f), w * 0.6f, {0.1f, 0.2f, 0.7f}, true);
      break;
    }
    default:
      RearCar(p, At(r, 0.5f, 0.92f), w, {0.1f, 0.2f, 0.7f}, true);
  }
  // The button kinds in DrawIcon pass false and go without the band.
  if (captionBand) CaptionBand(p, r);
  p.dl->PopClipRect();
}

// Off-road track `n` (1 to 3: green hills, a pine forest, desert dunes at sunset): a dirt track winding towards
// the hills with the police 4x4 on it.
void OffRoadScene(const Pen& p, const Rect& r, int n) {
  // Tracks repeat in threes: 1, 2, 3 give 0, 1, 2, and 4 gives 0 again. Zero and negative numbers
  // count as 1, which keeps the index in range for the tables below.
  int k = (std::max(n, 1) - 1) % 3;
  const Colour skyTop[] = {{0.3f, 0.58f, 0.92f}, {0.4f, 0.62f, 0.85f}, {0.55f, 0.35f, 0.55f}};
  const Colour skyLow[] = {{0.78f, 0.9f, 0.98f}, {0.8f, 0.88f, 0.9f}, {1.0f, 0.7f, 0.4f}};
  const Colour far[] = {{0.3f, 0.55f, 0.3f}, {0.2f, 0.4f, 0.28f}, {0.85f, 0.6f, 0.35f}};
  const Colour land[] = {{0.45f, 0.7f, 0.32f}, {0.3f, 0.52f, 0.28f}, {0.93f, 0.76f, 0.48f}};
  const Colour dirt[] = {{0.55f, 0.4f, 0.25f}, {0.45f, 0.32f, 0.2f}, {0.78f, 0.55f, 0.32f}};
  p.dl->PushClipRect(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), true);
  // The height of the horizon as a share of the picture; sky, hills, land and the track's far end
  // share it, so they move together.
  constexpr float kHorizon = 0.46f;
  p.dl->AddRectFilledMultiColor(ImVec2(r.x, r.y), At(r, 1, kHorizon), p(skyTop[k]), p(skyTop[k]), p(skyLow[k]),
                                p(skyLow[k]));
  if (k == 2) p.Disc(At(r, 0.25f, 0.34f), r.h * 0.1f, {1, 0.85f, 0.45f});  // the low sun
  for (int i = 0; i < 4; ++i)                                              // hills on the horizon
    p.Disc(At(r, 0.1f + 0.3f * static_cast<float>(i), kHorizon + 0.12f),
           r.h * (0.22f + 0.05f * static_cast<float>(i % 2)), far[k]);
  // Covers the lower parts of the hill discs, leaving tops that rise 0.10 or 0.15 of the height
  // above the horizon.
  p.Box(At(r, 0, kHorizon), At(r, 1, 1), land[k]);
  // The track: a band narrowing into the distance as it swings right and left; each bend is a point on its middle
  // line and its width there.
  const float bends[][3] = {{0.45f, 1.0f, 0.5f}, {0.6f, 0.74f, 0.26f}, {0.42f, 0.56f, 0.1f}, {0.5f, kHorizon, 0.02f}};
  for (int i = 0; i < 3; ++i) {
    const float *a = bends[i], *b = bends[i + 1];
    // Neighbouring pieces share the edge at their common bend, so the track has no gaps.
    p.dl->AddQuadFilled(At(r, b[0] - b[2] / 2, b[1]), At(r, b[0] + b[2] / 2, b[1]), At(r, a[0] + a[2] / 2, a[1]),
                        At(r, a[0] - a[2] / 2, a[1]), p(dirt[k]));
    // A quarter of the track's width either side of the middle, so the ruts close up with distance
    // as the track narrows.
    for (float side : {-0.25f, 0.25f})  // the ruts
      p.dl->AddLine(At(r, a[0] + a[2] * side, a[1]), At(r, b[0] + b[2] * side, b[1]), p({0, 0, 0}, 0.15f),
                    std::max(1.0f, r.w * 0.01f));
  }
  for (int i = 0; i < 5; ++i) {  // trees, bushes or rocks beside the track
    // Odd numbers stand on the left at 0.13 and 0.27, even ones on the right at 0.78, 0.83 and
    // 0.88. Both height and size grow with i, so the later ones look nearer and cover the earlier.
    float u = i % 2 ? 0.06f + 0.07f * static_cast<float>(i) : 0.78f + 0.05f * static_cast<float>(i / 2);
    ImVec2 base = At(r, u, 0.56f + 0.05f * static_cast<float>(i));
    float s = r.h * (0.07f + 0.025f * static_cast<float>(i));
    // Triangles for pines in the forest, round bushes on the hills, and low rocks in the desert.
    if (k == 1) {
      p.dl->AddTriangleFilled(ImVec2(base.x, base.y - s * 1.8f), ImVec2(base.x + s * 0.5f, base.y),
                              ImVec2(base.x - s * 0.5f, base.y), p({0.1f, 0.32f, 0.18f}));
    } else if (k == 0) {
      p.Disc(ImVec2(base.x, base.y - s * 0.3f), s * 0.5f, {0.25f, 0.5f, 0.22f});
    } else {
      p.Disc(base, s * 0.35f, {0.55f, 0.42f, 0.32f});
    }
  }
  ImVec2 car = At(r, 0.6f, 0.76f);
  float w = r.w * 0.2f;
  // The dust goes in before the car, which then hides the inner part of each cloud.
  p.Disc(ImVec2(car.x - w * 0.55f, car.y), w * 0.16f, dirt[k], 0.7f);  // dust thrown up behind the wheels
  p.Disc(ImVec2(car.x + w * 0.55f, car.y), w * 0.18f, dirt[k], 0.7f);
  RearCar(p, car, w, {0.12f, 0.12f, 0.14f}, true);
  CaptionBand(p, r);
  p.dl->PopClipRect();
}

// --- The phone ---

// A police car seen from the side, facing right, in its body's shape.
void PoliceCar(const Pen& p, const Rect& box, const std::string& name) {
  // The body is chosen by words within the name, matched in lower case; a name with none of them
  // gets the ordinary saloon. Where two words occur, the conditions below try van before suv
  // before interceptor.
  bool van = name.find("van") != std::string::npos, suv = name.find("suv") != std::string::npos;
  bool sports = name.find("interceptor") != std::string::npos;
  Rect r = Fit(box, 2.2f, 0.04f);
  // Measured down from the top, so a smaller value means a taller car: the van's roof is at 0.05
  // and the interceptor's at 0.32.
  float roof = van ? 0.05f : suv ? 0.12f : sports ? 0.32f : 0.22f;
  float bodyTop = van ? 0.3f : sports ? 0.5f : 0.45f;
  Colour paint = suv ? Colour{0.12f, 0.12f, 0.14f} : sports ? Colour{0.05f, 0.07f, 0.3f} : Colour{0.1f, 0.22f, 0.7f};
  p.Box(At(r, 0.02f, bodyTop), At(r, 0.98f, 0.8f), paint, r.h * 0.12f);
  p.Box(At(r, 0.3f, bodyTop + 0.05f), At(r, 0.62f, 0.72f), kWhite, r.h * 0.04f);  // white doors
  float cabinFrom = van ? 0.08f : 0.24f, cabinTo = van ? 0.78f : sports ? 0.7f : 0.74f;
  // The lower edge goes 0.01 into the body, which hides the seam between the two shapes.
  p.dl->AddQuadFilled(At(r, cabinFrom + 0.06f, roof), At(r, cabinTo - 0.1f, roof), At(r, cabinTo, bodyTop + 0.01f),
                      At(r, cabinFrom, bodyTop + 0.01f), p(paint));
  // The window is the cabin's outline drawn again a little smaller, so a rim of paint is left
  // around it.
  p.dl->AddQuadFilled(At(r, cabinFrom + 0.09f, roof + 0.05f), At(r, cabinTo - 0.12f, roof + 0.05f),
                      At(r, cabinTo - 0.04f, bodyTop - 0.02f), At(r, cabinFrom + 0.04f, bodyTop - 0.02f),
                      p({0.55f, 0.75f, 0.9f}));
  // The light bar is centred on the cabin and not on the car, since the cabin's ends differ by
  // body.
  float mid = (cabinFrom + cabinTo) / 2;
  p.Box(At(r, mid - 0.1f, roof - 0.07f), At(r, mid, roof), {0.95f, 0.1f, 0.1f}, 2);
  p.Box(At(r, mid, roof - 0.07f), At(r, mid + 0.1f, roof), {0.15f, 0.35f, 1}, 2);
  p.Box(At(r, 0.93f, bodyTop + 0.06f), At(r, 0.98f, bodyTop + 0.14f), {1, 0.95f, 0.6f}, 2);  // headlight
  // Each wheel is a dark tyre with a light hub, centred on the body's lower edge.
  for (float u : {0.22f, 0.78f}) {
    p.Disc(At(r, u, 0.8f), r.h * 0.17f, {0.06f, 0.06f, 0.06f});
    p.Disc(At(r, u, 0.8f), r.h * 0.08f, {0.7f, 0.72f, 0.75f});
  }
}

void PhoneBody(const Pen& p, const Rect& r) {
  // Taken from the shorter side, so the corners keep their look in a tall or a wide phone.
  float round = std::min(r.w, r.h) * 0.09f;
  // A shadow at a fixed pixel offset, painted before the body that covers most of it.
  p.Box(ImVec2(r.x + 6, r.y + 8), ImVec2(r.x + r.w + 6, r.y + r.h + 8), {0, 0, 0}, round, 0.4f);
  p.Box(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), {0.12f, 0.12f, 0.14f}, round);
  p.dl->AddRect(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), p({0.45f, 0.47f, 0.52f}), round, 0,
                std::max(1.5f, r.w * 0.008f));
  p.Box(At(r, 0.4f, 0.018f), At(r, 0.6f, 0.03f), {0.3f, 0.3f, 0.34f}, 3);  // speaker
  p.Disc(At(r, 0.66f, 0.024f), r.w * 0.012f, {0.2f, 0.25f, 0.4f});         // camera
}

void PhoneScreen(const Pen& p, ImFont* font, const Rect& phone) {
  // `phone` is the outline of the whole phone. The screen leaves 4% free at the left, right and
  // bottom and 5% at the top.
  Rect r{phone.x + phone.w * 0.04f, phone.y + phone.h * 0.05f, phone.w * 0.92f, phone.h * 0.91f};
  p.dl->AddRectFilledMultiColor(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), p({0.1f, 0.2f, 0.42f}),
                                p({0.1f, 0.2f, 0.42f}), p({0.03f, 0.07f, 0.18f}), p({0.03f, 0.07f, 0.18f}));
  // The clock and the battery in the bezel's corners either side of the speaker, clear of the pages' buttons.
  float size = phone.h * 0.026f, bar = phone.y + phone.h * 0.012f;
  // The time is fixed text, not the real one.
  p.dl->AddText(font, size, ImVec2(r.x + r.w * 0.05f, bar), p(kWhite, 0.9f), "09:30");
  ImVec2 bat(r.x + r.w * 0.86f, bar + size * 0.1f);
  p.dl->AddRect(bat, ImVec2(bat.x + r.w * 0.08f, bat.y + size * 0.8f), p(kWhite, 0.9f), 2);
  // The fill is fixed as well: it ends at 0.06 of a battery 0.08 wide, or about three quarters
  // full.
  p.Box(ImVec2(bat.x + 2, bat.y + 2), ImVec2(bat.x + r.w * 0.06f, bat.y + size * 0.8f - 2), {0.4f, 0.9f, 0.4f});
  p.Box(At(r, 0.36f, 0.985f), At(r, 0.64f, 0.993f), kWhite, 3, 0.7f);  // home bar
}

// --- Small icons for buttons ---

void Gear(const Pen& p, ImVec2 c, float s, Colour ink) {
  // Eight teeth, 45 degrees apart, each narrowing outwards. They begin at 0.3 s, inside the disc
  // of 0.36 s drawn next, so no gap shows at their feet.
  for (int i = 0; i < 8; ++i) {
    float a = i * kPi / 4, da = 0.2f;
    auto pt = [&](float ang, float rad) { return ImVec2(c.x + std::cos(ang) * rad, c.y + std::sin(ang) * rad); };
    p.dl->AddQuadFilled(pt(a - da, s * 0.3f), pt(a - da * 0.7f, s * 0.48f), pt(a + da * 0.7f, s * 0.48f),
                        pt(a + da, s * 0.3f), p(ink));
  }
  p.Disc(c, s * 0.36f, ink);
  // The hole is painted in dark blue and not cut out, so the backdrop does not show through it.
  p.Disc(c, s * 0.15f, {0.1f, 0.15f, 0.3f});
}

void Speaker(const Pen& p, ImVec2 c, float s, Colour ink) {
  p.Box(ImVec2(c.x - s * 0.42f, c.y - s * 0.14f), ImVec2(c.x - s * 0.2f, c.y + s * 0.14f), ink, 1);
  // The cone widens to the right and overlaps the small box behind it slightly.
  p.dl->AddQuadFilled(ImVec2(c.x - s * 0.22f, c.y - s * 0.14f), ImVec2(c.x + s * 0.05f, c.y - s * 0.38f),
                      ImVec2(c.x + s * 0.05f, c.y + s * 0.38f), ImVec2(c.x - s * 0.22f, c.y + s * 0.14f), p(ink));
  // Two sound waves, arcs of 0.8 radians above and below the horizontal, centred on the cone's
  // mouth.
  for (float rad : {0.2f, 0.36f}) {
    p.dl->PathArcTo(ImVec2(c.x + s * 0.05f, c.y), s * rad, -0.8f, 0.8f, 10);
    p.dl->PathStroke(p(ink), 0, std::max(1.0f, s * 0.07f));
  }
}

void Shield(const Pen& p, ImVec2 c, float s, Colour ink) {
  // The points go clockwise and make a convex outline, which AddConvexPolyFilled depends on;
  // moving one inwards would spoil the fill.
  ImVec2 pts[] = {{c.x, c.y - s * 0.45f}, {c.x + s * 0.36f, c.y - s * 0.3f}, {c.x + s * 0.32f, c.y + s * 0.1f},
                  {c.x, c.y + s * 0.46f}, {c.x - s * 0.32f, c.y + s * 0.1f}, {c.x - s * 0.36f, c.y - s * 0.3f}};
  p.dl->AddConvexPolyFilled(pts, 6, p(ink));
  // The tick is two lines that meet at its lowest point.
  p.dl->AddLine(ImVec2(c.x - s * 0.16f, c.y), ImVec2(c.x - s * 0.02f, c.y + s * 0.15f), p({0.1f, 0.15f, 0.3f}),
                std::max(1.5f, s * 0.09f));
  p.dl->AddLine(ImVec2(c.x - s * 0.02f, c.y + s * 0.15f), ImVec2(c.x + s * 0.2f, c.y - s * 0.14f),
                p({0.1f, 0.15f, 0.3f}), std::max(1.5f, s * 0.09f));
}

// A five-pointed star: a pentagon with a triangle on each side.
void Star(const Pen& p, ImVec2 c, float s, Colour ink) {
  ImVec2 outer[5], inner[5];
  for (int i = 0; i < 5; ++i) {
    // The first tip points straight up, the others follow 72 degrees apart, and each inner corner
    // lies 36 degrees after its tip.
    float a = -kPi / 2 + i * 2 * kPi / 5, b = a + kPi / 5;
    outer[i] = ImVec2(c.x + std::cos(a) * s * 0.48f, c.y + std::sin(a) * s * 0.48f);
    inner[i] = ImVec2(c.x + std::cos(b) * s * 0.2f, c.y + std::sin(b) * s * 0.2f);
  }
  p.dl->AddConvexPolyFilled(inner, 5, p(ink));
  // Tip i stands between inner corners i - 1 and i; adding 4 modulo 5 is that step back without
  // going negative, so tip 0 uses corner 4. The star is built in parts because its whole outline
  // is not convex.
  for (int i = 0; i < 5; ++i) p.dl->AddTriangleFilled(inner[(i + 4) % 5], outer[i], inner[i], p(ink));
}

void Games(const Pen& p, ImVec2 c, float s) {
  const Colour tiles[] = {{0.95f, 0.35f, 0.3f}, {0.3f, 0.8f, 0.4f}, {0.3f, 0.6f, 1}, {1, 0.8f, 0.2f}};
  for (int i = 0; i < 4; ++i) {
    // i % 2 picks the column and i / 2 the row. Tiles of 0.36 s starting at -0.4 and 0.04 leave a
    // gap of 0.08 s between them.
    float x = c.x + (i % 2 ? 0.04f : -0.4f) * s, y = c.y + (i / 2 ? 0.04f : -0.4f) * s;
    p.Box(ImVec2(x, y), ImVec2(x + s * 0.36f, y + s * 0.36f), tiles[i], s * 0.08f);
  }
}

void Gift(const Pen& p, ImVec2 c, float s) {
  p.Box(ImVec2(c.x - s * 0.38f, c.y - s * 0.1f), ImVec2(c.x + s * 0.38f, c.y + s * 0.4f), {0.9f, 0.3f, 0.35f}, 2);
  p.Box(ImVec2(c.x - s * 0.44f, c.y - s * 0.26f), ImVec2(c.x + s * 0.44f, c.y - s * 0.08f), {0.95f, 0.4f, 0.45f}, 2);
  // The ribbon follows the box and the lid because it runs down over both; the two discs make its
  // bow.
  p.Box(ImVec2(c.x - s * 0.07f, c.y - s * 0.26f), ImVec2(c.x + s * 0.07f, c.y + s * 0.4f), {1, 0.85f, 0.3f});
  p.Disc(ImVec2(c.x - s * 0.14f, c.y - s * 0.34f), s * 0.1f, {1, 0.85f, 0.3f});
  p.Disc(ImVec2(c.x + s * 0.14f, c.y - s * 0.34f), s * 0.1f, {1, 0.85f, 0.3f});
}

// The mark on a chosen item: a golden frame with a tick in its corner.
void Selection(const Pen& p, const Rect& r) {
  float round = std::min(r.w, r.h) * 0.14f, t = std::max(3.0f, std::min(r.w, r.h) * 0.05f);
  // Moved out by half its thickness, so the line lies around the item and does not cover its edge.
  p.dl->AddRect(ImVec2(r.x - t / 2, r.y - t / 2), ImVec2(r.x + r.w + t / 2, r.y + r.h + t / 2), p({1, 0.8f, 0.2f}),
                round, 0, t);
  float d = std::min(r.w, r.h) * 0.26f;
  // The badge's centre is 0.35 d inside the corner and its radius 0.5 d, so it sticks out by 0.15
  // d to the right and above.
  ImVec2 c(r.x + r.w - d * 0.35f, r.y + d * 0.35f);
  p.Disc(c, d / 2, {0.2f, 0.7f, 0.35f});
  p.dl->AddLine(ImVec2(c.x - d * 0.22f, c.y), ImVec2(c.x - d * 0.05f, c.y + d * 0.18f), p(kWhite), d * 0.12f);
  p.dl->AddLine(ImVec2(c.x - d * 0.05f, c.y + d * 0.18f), ImVec2(c.x + d * 0.24f, c.y - d * 0.16f), p(kWhite),
                d * 0.12f);
}

void Tick(const Pen& p, ImVec2 c, float s) {
  p.Disc(c, s * 0.45f, {0.2f, 0.7f, 0.35f});
  // The pale ring sets the green disc off from a background of similar colour.
  p.dl->AddCircle(c, s * 0.45f, p(kWhite, 0.8f), 32, std::max(1.5f, s * 0.04f));
  p.dl->AddLine(ImVec2(c.x - s * 0.2f, c.y), ImVec2(c.x - s * 0.05f, c.y + s * 0.17f), p(kWhite), s * 0.1f);
  p.dl->AddLine(ImVec2(c.x - s * 0.05f, c.y + s * 0.17f), ImVec2(c.x + s * 0.22f, c.y - s * 0.15f), p(kWhite),
                s * 0.1f);
}

void Clock(const Pen& p, ImVec2 c, float s) {
  p.Disc(c, s * 0.45f, {0.95f, 0.96f, 1});
  p.dl->AddCircle(c, s * 0.45f, p({0.2f, 0.25f, 0.4f}), 32, std::max(1.5f, s * 0.07f));
  // The hands are fixed and show no real time.
  p.dl->AddLine(c, ImVec2(c.x, c.y - s * 0.3f), p({0.15f, 0.15f, 0.2f}), std::max(1.5f, s * 0.07f));
  p.dl->AddLine(c, ImVec2(c.x + s * 0.2f, c.y + s * 0.08f), p({0.15f, 0.15f, 0.2f}), std::max(1.5f, s * 0.07f));
}

// A few coins and sparks flung up from the middle of the reward.
void CoinBurst(const Pen& p, ImFont* font, const Rect& r) {
  // Each row is the coin's centre, across and down, and its size as a share of the shorter side.
  // The places are fixed, so movement or fading has to come from the rectangle and opacity passed
  // in.
  const float spots[][3] = {
      {0.3f, 0.35f, 0.22f}, {0.68f, 0.3f, 0.18f}, {0.5f, 0.18f, 0.2f}, {0.22f, 0.6f, 0.15f}, {0.78f, 0.58f, 0.16f}};
  float s = std::min(r.w, r.h);
  for (const auto& spot : spots) {
    float side = s * spot[2];
    ImVec2 c = At(r, spot[0], spot[1]);
    Coin(p, font, {c.x - side / 2, c.y - side / 2, side, side});
  }
  // Three sparks, each lower the farther right it is: 0.145, 0.235 and 0.355 down.
  for (float u : {0.15f, 0.45f, 0.85f}) p.Disc(At(r, u, 0.1f + u * 0.3f), s * 0.02f, {1, 1, 0.8f});
}

// A hand pressing with its fingertip at the picture's top left corner, where the ripples of the tap spread.
void TapHand(const Pen& p, const Rect& r) {
  float s = std::min(r.w, r.h);
  // The fingertip is at 0.2 across and 0.18 down, so that point of the rectangle has to be put on
  // the thing to press. The wider ring reaches past the rectangle's edges.
  ImVec2 tip = At(r, 0.2f, 0.18f), knuckle = At(r, 0.48f, 0.52f);
  for (float k : {0.14f, 0.24f})
    p.dl->AddCircle(tip, s * k, p({1, 1, 1}, 0.85f - k * 2), 24, std::max(1.5f, s * 0.04f));
  // Drawn twice: a dark outline a little larger, then the white hand, so that it reads on any backdrop.
  for (int pass = 0; pass < 2; ++pass) {
    // The dark pass finishes before the white one starts; outlining shape by shape would leave
    // dark lines inside the hand. The finger's thickness gets twice `grow` because it counts both
    // sides.
    float grow = pass == 0 ? s * 0.05f : 0;
    Colour ink = pass == 0 ? Colour{0.08f, 0.1f, 0.2f} : Colour{0.97f, 0.97f, 1};
    p.dl->AddLine(tip, knuckle, p(ink), s * 0.17f + 2 * grow);
    p.Disc(tip, s * 0.085f + grow, ink);
    p.Box(ImVec2(r.x + r.w * 0.4f - grow, r.y + r.h * 0.46f - grow),
          ImVec2(r.x + r.w * 0.88f + grow, r.y + r.h * 0.95f + grow), ink, s * 0.14f + grow);
    p.Disc(At(r, 0.38f, 0.68f), s * 0.09f + grow, ink);  // the thumb
  }
}

bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

}  // namespace

// Compares with lower-case names and converts nothing, so the caller has to pass them in lower
// case. The first match wins, and a name that fits nothing gives None.
IconKind Icon(const std::string& s) {
  if (s == "coineffect") return IconKind::CoinBurst;
  if (s == "claimedmark") return IconKind::Claimed;
  if (s == "clockmark") return IconKind::Clock;
  // The exclusion keeps other names with both words from being drawn as a single coin.
  if ((Has(s, "coin") && !Has(s, "effect")) || s == "money") return IconKind::Coin;
  // A search limited to position 0 is a test for the beginning, so "lock" inside another word does
  // not count, while "padlock" may stand anywhere.
  if (s == "lock" || s.rfind("lock", 0) == 0 || Has(s, "padlock")) return IconKind::Padlock;
  if (Has(s, "selector")) return IconKind::Selection;
  if (s.rfind("avatar", 0) == 0) return IconKind::Face;
  if (s.rfind("flag", 0) == 0) return IconKind::Flag;
  if (s.rfind("levelpicture", 0) == 0 || s.rfind("level-", 0) == 0) return IconKind::MissionScene;
  if (s.rfind("carpicture", 0) == 0) return IconKind::PoliceCar;
  if (s == "hand") return IconKind::Tap;
  if (Has(s, "stars")) return IconKind::Stars;
  if (s == "wheelpointer") return IconKind::Pointer;
  if (s == "joystick") return IconKind::Joystick;
  if (Has(s, "soundicon")) return IconKind::Sound;
  if (s == "mobile_pannel") return IconKind::Phone;
  if (s == "missioncarsbtn_pannel" || s == "mobilemission_pannel" || s == "mobilecarselect_pannel")
    return IconKind::PhoneScreen;
  return IconKind::None;
}

// The caption decides; the name is consulted only when there is no caption. Entries are tried in
// order, and the words are in lower case. The space in "mission " makes it match "mission 3" but
// not "missions".
IconKind ButtonIcon(const std::string& name, const std::string& caption) {
  const std::pair<const char*, IconKind> kinds[] = {
      {"setting", IconKind::Settings},     {"privacy", IconKind::Privacy}, {"rate", IconKind::Rate},
      {"more games", IconKind::MoreGames}, {"music", IconKind::Sound},     {"sound", IconKind::Sound},
      {"daily", IconKind::Gift},           {"career", IconKind::Career},   {"off-road", IconKind::OffRoad},
      {"mission ", IconKind::MissionEntry}};
  for (const auto& [word, kind] : kinds)
    if (Has(caption, word) || (Has(name, word) && caption.empty())) return kind;
  return IconKind::None;
}

// These kinds are whole landscapes, where the other button kinds are small symbols.
bool IsScenePicture(IconKind kind) {
  return kind == IconKind::Career || kind == IconKind::OffRoad || kind == IconKind::MissionEntry;
}

// Walks back over the digits at the end and reads them as one number: "avatar12" gives 12, and a
// name without a final digit gives 0.
int NumberOf(const std::string& name) {
  size_t begin = name.size();
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(name[begin - 1]))) --begin;
  int n = 0;
  // Stops once n reaches 100000, so the result is at most 999999; 1234567 is read as 123456.
  for (size_t i = begin; i < name.size() && n < 100000; ++i) n = n * 10 + (name[i] - '0');  // no overflow
  return n;
}

// `number` picks the face, flag, mission or track, `name` matters only for the police car, and
// `font` for the coins and the phone's clock. The other kinds ignore them.
void DrawIcon(ImDrawList* dl, ImFont* font, IconKind kind, const Rect& r, float alpha, int number,
              const std::string& name) {
  Pen p{dl, alpha};
  ImVec2 c = At(r, 0.5f, 0.5f);
  // The symbols take the shorter side as their size and stay undistorted in a wide rectangle.
  float s = std::min(r.w, r.h);
  constexpr Colour kInk{0.95f, 0.96f, 1};
  switch (kind) {
    case IconKind::Coin:
      return Coin(p, font, r);
    case IconKind::Padlock:
      return Padlock(p, r);
    case IconKind::Face:
      return Face(p, r, number);
    case IconKind::Flag:
      return Flag(p, r, number);
    case IconKind::Selection:
      return Selection(p, r);
    case IconKind::MissionScene:
      return MissionScene(p, r, number);
    case IconKind::PoliceCar:
      return PoliceCar(p, r, name);
    case IconKind::Phone:
      return PhoneBody(p, r);
    case IconKind::PhoneScreen:
      return PhoneScreen(p, font, r);
    case IconKind::Settings:
      return Gear(p, c, s, kInk);
    case IconKind::Sound:
      return Speaker(p, c, s, kInk);
    case IconKind::Privacy:
      return Shield(p, c, s, kInk);
    case IconKind::Rate:
      return Star(p, c, s, {1, 0.82f, 0.2f});
    case IconKind::MoreGames:
      return Games(p, c, s);
    case IconKind::Gift:
      return Gift(p, c, s);
    case IconKind::Claimed:
      return Tick(p, c, s);
    case IconKind::Clock:
      return Clock(p, c, s);
    case IconKind::CoinBurst:
      return CoinBurst(p, font, r);
    case IconKind::Joystick:
      p.Disc(c, s * 0.48f, {0.05f, 0.08f, 0.15f}, 0.35f);
      p.dl->AddCircle(c, s * 0.48f, p(kInk, 0.5f), 48, std::max(2.0f, s * 0.02f));
      // The knob is drawn at rest in the middle.
      p.Disc(c, s * 0.2f, kInk, 0.6f);
      return;
    case IconKind::Pointer:
      // The dark triangle is a shadow, a little lower than the red one that points down over it.
      p.dl->AddTriangleFilled(At(r, 0.1f, 0.05f), At(r, 0.9f, 0.05f), At(r, 0.5f, 1), p({0.1f, 0.1f, 0.12f}, 0.5f));
      p.dl->AddTriangleFilled(At(r, 0.15f, 0), At(r, 0.85f, 0), At(r, 0.5f, 0.9f), p({0.92f, 0.2f, 0.2f}));
      p.Disc(At(r, 0.5f, 0.22f), s * 0.12f, {1, 0.85f, 0.3f});
      return;
    case IconKind::Stars:
      for (int i = -1; i <= 1; ++i) {
        // Star sizes depend on the height alone: full size in the middle and 0.78 at the sides,
        // 0.95 of the height apart. The row is about 2.6 times as wide as it is high, whatever the
        // rectangle's width.
        float side = r.h * (i == 0 ? 1.0f : 0.78f);
        ImVec2 at(c.x + i * r.h * 0.95f, c.y + (i == 0 ? 0 : r.h * 0.1f));
        // A second Pen with 35% of the opacity, so that the shadow fades along with the picture.
        Star(Pen{p.dl, p.alpha * 0.35f}, ImVec2(at.x + 2, at.y + 3), side, {0, 0, 0});  // its shadow
        Star(p, at, side, {1, 0.82f, 0.2f});
      }
      return;
    case IconKind::Tap:
      return TapHand(p, r);
    case IconKind::Career:
      // The career button shows the scene of level 1 whatever `number` is.
      return MissionScene(p, r, 1, false);
    case IconKind::OffRoad:
      return OffRoadScene(p, r, number);
    case IconKind::MissionEntry:
      return MissionScene(p, r, number, false);
    case IconKind::None:
      return;
  }
}

}  // namespace patrol::desktop
