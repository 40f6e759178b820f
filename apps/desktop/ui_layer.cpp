#include "apps/desktop/ui_layer.h"

#include <imgui.h>

#include "apps/desktop/menu_art.h"
#include "apps/desktop/minimap.h"
#include "apps/desktop/skin_shapes.h"
#include "frontend/menu_widgets.h"
#include "platform/navigation.h"
#include "platform/shine_effect.h"
#include "rewards/spinning_wheel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace patrol::desktop {
namespace {

ImU32 Rgba(float r, float g, float b, float a = 1) { return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a)); }

struct NamedColour {
  const char* word;
  float r, g, b;
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

constexpr NamedColour kNamed[] = {{"black", 0, 0, 0},
                                  {"white", 0.95f, 0.95f, 0.95f},
                                  {"red", 0.8f, 0.15f, 0.15f},
                                  {"green", 0.2f, 0.65f, 0.25f},
                                  {"blue", 0.2f, 0.35f, 0.8f},
                                  {"yellow", 0.95f, 0.8f, 0.15f},
                                  {"orange", 0.95f, 0.5f, 0.1f},
                                  {"gold", 0.9f, 0.72f, 0.2f},
                                  {"grey", 0.5f, 0.5f, 0.5f},
                                  {"fade", 0, 0, 0}};

// Whether a picture's (lowered) name names its colour: fades, black cuts and markers keep that colour.
bool NamesColour(const std::string& sprite) {
  return std::any_of(std::begin(kNamed), std::end(kNamed),
                     [&](const NamedColour& c) { return sprite.find(c.word) != std::string::npos; });
}

// The colour a picture's name names, else the skin's card colour.
ImU32 ImageColour(const std::string& sprite) {
  std::string name = Lower(sprite);
  for (const auto& c : kNamed)
    if (name.find(c.word) != std::string::npos) return Rgba(c.r, c.g, c.b, 1);
  return Rgba(0.14f, 0.2f, 0.34f, 0.92f);
}

// A colour tinted by a widget's colour: channels multiplied, opacity included.
ImU32 Tinted(ImU32 colour, const Color& tint) {
  ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
  return Rgba(c.x * tint.r, c.y * tint.g, c.z * tint.b, std::clamp(c.w * tint.a, 0.0f, 1.0f));
}

bool Interactive(const UiItem& i) {
  return (i.button && i.button->interactable) || (i.slider && i.slider->interactable) ||
         (i.input && i.input->interactable);
}

float SliderFraction(const Slider& s) {
  float range = s.maxValue - s.minValue;
  return range > 0 ? std::clamp((s.value - s.minValue) / range, 0.0f, 1.0f) : 0.0f;
}

void SlideTo(Slider& s, const Rect& r, float x) {
  float t = r.w > 0 ? std::clamp((x - r.x) / r.w, 0.0f, 1.0f) : 0.0f;
  s.SetValue(s.minValue + t * (s.maxValue - s.minValue));
}

// Removes the last UTF-8 character.
void PopCharacter(std::string& s) {
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

// Screen angle of the point around the rectangle's centre, degrees growing clockwise (y grows downwards).
float AngleAround(const Rect& r, float x, float y) {
  return std::atan2(y - (r.y + r.h / 2), x - (r.x + r.w / 2)) * kRadToDeg;
}

// The point's offset from the rectangle's centre in half-sizes, right and up positive, kept inside the unit circle.
void StickOffset(const Rect& r, float x, float y, float& outX, float& outY) {
  outX = r.w > 0 ? (x - (r.x + r.w / 2)) / (r.w / 2) : 0;
  outY = r.h > 0 ? ((r.y + r.h / 2) - y) / (r.h / 2) : 0;
  float length = std::hypot(outX, outY);
  if (length > 1) {
    outX /= length;
    outY /= length;
  }
}

const Rect* RectOf(const std::vector<UiItem>& items, const GameObject* o) {
  for (const UiItem& i : items)
    if (i.object == o) return &i.rect;
  return nullptr;
}

// Turns the vertices drawn since `first` counter-clockwise about the item's pivot.
void Turn(ImDrawList* dl, int first, const UiItem& item) {
  float a = item.angle * kDegToRad, c = std::cos(a), s = std::sin(a);
  for (int i = first; i < dl->VtxBuffer.Size; ++i) {
    ImVec2& p = dl->VtxBuffer[i].pos;
    float dx = p.x - item.pivotX, dy = p.y - item.pivotY;
    p = ImVec2(item.pivotX + dx * c + dy * s, item.pivotY - dx * s + dy * c);
  }
}

}  // namespace

std::vector<WheelSector> WheelSectors(const SpinningWheel& w) {
  std::vector<WheelSector> out;
  for (const auto& s : w.rotationRewardRanges) {
    bool coins = !s.extraSpin && s.rewardAmount > 0;
    out.push_back({s.minRotation, s.maxRotation,
                   s.extraSpin ? "FREE\nSPIN"
                   : coins     ? std::to_string(s.rewardAmount)
                               : "NO\nPRIZE",
                   coins});
  }
  // The prize that straddles the top is given as two ranges, one either side of 0 degrees.
  if (out.size() > 1 && out.front().from <= 0 && out.back().to >= 360 && out.front().label == out.back().label) {
    out.front().from = out.back().from - 360;
    out.pop_back();
  }
  return out;
}

namespace {

// Turns the vertices drawn since `first` by `radians` clockwise on screen about `c`.
void TurnAbout(ImDrawList* dl, int first, ImVec2 c, float radians) {
  float cs = std::cos(radians), sn = std::sin(radians);
  for (int i = first; i < dl->VtxBuffer.Size; ++i) {
    ImVec2& p = dl->VtxBuffer[i].pos;
    float dx = p.x - c.x, dy = p.y - c.y;
    p = ImVec2(c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs);
  }
}

// A sector's prize written along its middle, sized to fit between hub and rim. It reads outwards, or inwards where
// that would be upside down on screen once the wheel is turned by `turned` (radians counter-clockwise).
void SectorLabel(ImDrawList* dl, ImFont* font, ImVec2 c, float radius, float mid, float turned, const WheelSector& s,
                 ImU32 ink) {
  float unit = std::max(0.5f, font->CalcTextSizeA(1, FLT_MAX, 0, s.label.c_str()).x);
  float size = std::min(radius * 0.16f, radius * 0.5f / unit);
  ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, s.label.c_str());
  ImVec2 at(c.x + std::cos(mid) * radius * 0.6f, c.y + std::sin(mid) * radius * 0.6f);
  int first = dl->VtxBuffer.Size;
  dl->AddText(font, size, ImVec2(at.x - extent.x / 2, at.y - extent.y / 2), ink, s.label.c_str(), nullptr, 0, nullptr);
  TurnAbout(dl, first, at, std::cos(mid - turned) < 0 ? mid + 3.14159265f : mid);
}

// The prize wheel: its sectors as the wheel's data gives them, each with its prize written on it; the pointer at
// the top shows the sector whose range holds the wheel's turn. Without data, eight plain sectors.
void Wheel(ImDrawList* dl, ImFont* font, const Rect& r, ImU32 colour, const SpinningWheel* w, float turned = 0) {
  ImVec2 c(r.x + r.w / 2, r.y + r.h / 2);
  float radius = std::min(r.w, r.h) / 2;
  std::vector<WheelSector> sectors;
  if (w) sectors = WheelSectors(*w);
  if (sectors.empty())
    for (int i = 0; i < 8; ++i) sectors.push_back({45.0f * i, 45.0f * (i + 1), "", i % 2 == 1});
  const ImU32 cream = IM_COL32(245, 235, 210, 240);
  int coinSector = 0;
  for (const WheelSector& s : sectors) {
    bool light = s.coins && coinSector++ % 2 == 0;
    ImU32 fill = s.label.empty()     ? (s.coins ? colour : cream)
                 : s.coins           ? (light ? cream : colour)
                 : s.label[0] == 'F' ? IM_COL32(60, 160, 80, 240)
                                     : IM_COL32(70, 75, 90, 240);
    float a0 = (s.from - 90) * kDegToRad, a1 = (s.to - 90) * kDegToRad;
    dl->PathLineTo(c);
    dl->PathArcTo(c, radius, a0, a1, 16);
    dl->PathFillConvex(fill);
    if (!s.label.empty())
      SectorLabel(dl, font, c, radius, (a0 + a1) / 2, turned, s,
                  light ? IM_COL32(60, 40, 10, 255) : IM_COL32(255, 255, 255, 255));
  }
  dl->AddCircle(c, radius, IM_COL32(255, 255, 255, 200), 48, 3);
  dl->AddCircleFilled(c, radius * 0.08f, IM_COL32(60, 60, 70, 255));
}

// A slider on a loading screen shows progress; it is drawn as a bar, not as a knob to drag.
bool LoadingBar(const GameObject& o) {
  return Lower(o.name).find("loading") != std::string::npos ||
         (o.parent() && o.parent()->GetComponent<countingprogress>());
}

// The loading screen's own count beside the bar, 0 to 1; 0 without one.
float CountedFraction(const GameObject& o) {
  const auto* count = o.parent() ? o.parent()->GetComponent<countingprogress>() : nullptr;
  return count ? std::clamp(count->progress() / 100, 0.0f, 1.0f) : 0.0f;
}

// A progress bar with rounded ends: a dark rim, a groove and the filled part in a lighter top and darker bottom.
void ProgressBar(ImDrawList* dl, const Rect& r, float t, float scale) {
  float h = std::max(12 * scale, r.h * 0.6f), cy = r.y + r.h / 2, rim = 3 * scale;
  ImVec2 a(r.x, cy - h / 2), b(r.x + r.w, cy + h / 2);
  dl->AddRectFilled(a, b, Rgba(0.08f, 0.09f, 0.12f, 0.9f), h / 2);
  ImVec2 ga(a.x + rim, a.y + rim), gb(b.x - rim, b.y - rim);
  float inner = gb.y - ga.y;
  dl->AddRectFilled(ga, gb, Rgba(0.22f, 0.24f, 0.3f, 0.95f), inner / 2);
  // Below a full round end the fill would fold over itself: it starts as a disc that grows into the bar.
  float w = (gb.x - ga.x) * t;
  if (w <= 0) return;
  if (w < inner) {
    dl->AddCircleFilled(ImVec2(ga.x + inner / 2, cy), w / 2, Rgba(0.2f, 0.65f, 0.3f), 24);
    return;
  }
  ImVec2 fb(ga.x + w, gb.y);
  dl->AddRectFilled(ga, fb, Rgba(0.2f, 0.65f, 0.3f), inner / 2);
  dl->AddRectFilled(ImVec2(ga.x + inner / 4, ga.y + inner * 0.12f), ImVec2(fb.x - inner / 4, cy - inner * 0.05f),
                    Rgba(1, 1, 1, 0.25f), inner / 4);
}

// A slider to drag: a track filled up to the knob.
void SliderBar(ImDrawList* dl, const Rect& r, float t, float scale, bool hovered) {
  float cy = r.y + r.h / 2, track = std::max(4 * scale, r.h * 0.2f);
  dl->AddRectFilled(ImVec2(r.x, cy - track / 2), ImVec2(r.x + r.w, cy + track / 2), Rgba(0.2f, 0.2f, 0.25f, 0.9f),
                    track / 2);
  dl->AddRectFilled(ImVec2(r.x, cy - track / 2), ImVec2(r.x + r.w * t, cy + track / 2), Rgba(0.3f, 0.6f, 1.0f, 0.95f),
                    track / 2);
  dl->AddCircleFilled(ImVec2(r.x + r.w * t, cy), std::max(8 * scale, r.h * 0.35f),
                      hovered ? Rgba(1, 1, 1) : Rgba(0.9f, 0.9f, 0.92f));
}

// A bright band sweeping across the rectangle, `speed` times a second.
void Shine(ImDrawList* dl, const Rect& r, float speed, double time) {
  float t = static_cast<float>(std::fmod(time * speed, 1.0));
  float x = r.x + (t * 1.6f - 0.3f) * r.w, w = r.w * 0.15f, lean = r.h * 0.5f;
  dl->PushClipRect(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), true);
  dl->AddQuadFilled(ImVec2(x + lean, r.y), ImVec2(x + lean + w, r.y), ImVec2(x + w - lean, r.y + r.h),
                    ImVec2(x - lean, r.y + r.h), IM_COL32(255, 255, 240, 110));
  dl->PopClipRect();
}

}  // namespace

namespace {

// --- The skin: one palette for every panel and button ---

struct Tone {
  float r, g, b;
};
constexpr Tone kBlue{0.2f, 0.45f, 0.86f}, kGreen{0.16f, 0.6f, 0.34f}, kSlate{0.3f, 0.35f, 0.45f};
constexpr Tone kCard{0.14f, 0.2f, 0.34f}, kDisabled{0.4f, 0.42f, 0.46f};

ImU32 Shade(Tone t, float light, float a = 1) {
  return Rgba(std::clamp(t.r * light, 0.0f, 1.0f), std::clamp(t.g * light, 0.0f, 1.0f),
              std::clamp(t.b * light, 0.0f, 1.0f), a);
}

ImDrawFlags RoundedCorners(int corners) {
  return (corners & kTopLeft ? ImDrawFlags_RoundCornersTopLeft : 0) |
         (corners & kTopRight ? ImDrawFlags_RoundCornersTopRight : 0) |
         (corners & kBottomLeft ? ImDrawFlags_RoundCornersBottomLeft : 0) |
         (corners & kBottomRight ? ImDrawFlags_RoundCornersBottomRight : 0);
}

// A rounded box lit from above: a soft shadow under it (unless pressed flat), a lighter top and a thin rim. Each
// pixel is covered as few times as the look allows: only what shows of the shadow is drawn, and the face only below
// its top; the face and the top are given the colours they had over the shadow and the face.
void RaisedBox(ImDrawList* dl, ImVec2 a, ImVec2 b, Tone t, float light, float alpha, float round, float shadow,
               float gloss = 0.13f) {
  Rect box{a.x, a.y, b.x - a.x, b.y - a.y};
  float shade = shadow > 0 ? 0.35f * alpha : 0;
  if (shadow > 0) {
    ShadowShape inSight = ShadowInSight(box, round, shadow * 0.4f, shadow);
    for (int i = 0; i < inSight.count; ++i) {
      const Rect& p = inSight.parts[i].box;
      dl->AddRectFilled(ImVec2(p.x, p.y), ImVec2(p.x + p.w, p.y + p.h), Rgba(0, 0, 0, shade), round,
                        RoundedCorners(inSight.parts[i].corners));
    }
  }
  auto tone = [&](float k) {
    return Color{std::clamp(t.r * k, 0.0f, 1.0f), std::clamp(t.g * k, 0.0f, 1.0f), std::clamp(t.b * k, 0.0f, 1.0f)};
  };
  Color face = LayerAlone(tone(light * (1 - gloss)), alpha, {0, 0, 0}, shade);
  Color lit = LayerAlone(tone(light * (1 + gloss)), alpha, face, face.a);
  float top = a.y + std::min((b.y - a.y) * 0.5f, 40.0f);
  // The face starts a pixel above the top's foot, so that the seam lies under the top's solid part.
  bool below = top - 1 - a.y >= round;
  dl->AddRectFilled(ImVec2(a.x, below ? top - 1 : a.y), b, Rgba(face.r, face.g, face.b, face.a), round,
                    below ? ImDrawFlags_RoundCornersBottom : 0);
  Color topColour = below ? lit : tone(light * (1 + gloss));
  dl->AddRectFilled(a, ImVec2(b.x, top), Rgba(topColour.r, topColour.g, topColour.b, below ? lit.a : alpha), round,
                    ImDrawFlags_RoundCornersTop);
  dl->AddRect(a, b, Rgba(1, 1, 1, 0.22f * alpha), round, 0, 1.2f);
}

}  // namespace

ButtonTone ToneOf(const std::string& name, const std::string& caption) {
  static const char* const kGo[] = {"play",   "accept", "claim",  "save",  "spin", "continue",
                                    "resume", "double", "career", "start", "yes",  "next"};
  static const char* const kBack[] = {"back", "exit", "decline", "home", "no", "restart"};
  std::string words = caption.empty() ? name : caption;
  std::string first = words.substr(0, words.find(' '));
  for (const char* w : kBack)
    if (first == w) return ButtonTone::Back;
  for (const char* w : kGo)
    if (words.find(w) != std::string::npos) return ButtonTone::Go;
  return ButtonTone::Plain;
}

ButtonLook LookOf(ButtonTone tone, ButtonState state) {
  Tone t = state == ButtonState::Disabled ? kDisabled
           : tone == ButtonTone::Go       ? kGreen
           : tone == ButtonTone::Back     ? kSlate
                                          : kBlue;
  float light = state == ButtonState::Pressed ? 0.72f : state == ButtonState::Hovered ? 1.18f : 1;
  return {std::min(1.0f, t.r * light), std::min(1.0f, t.g * light), std::min(1.0f, t.b * light),
          state != ButtonState::Disabled, state == ButtonState::Pressed ? 2.0f : 0.0f};
}

void SkinCard(ImDrawList* dl, const Rect& r, float scale, float light) {
  RaisedBox(dl, ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), kCard, light, 0.97f, 12 * scale, 5 * scale, 0.04f);
}

float SkinButtonFace(ImDrawList* dl, const Rect& r, ButtonTone tone, ButtonState state, float scale, float alpha) {
  ButtonLook look = LookOf(tone, state);
  Tone t{look.r, look.g, look.b};
  float drop = look.sink * scale;
  float round = std::min(12 * scale, r.h * 0.3f);
  ImVec2 a(r.x, r.y + drop), b(r.x + r.w, r.y + r.h + drop);
  if (look.raised) {
    RaisedBox(dl, a, b, t, 1, 0.97f * alpha, round, state == ButtonState::Pressed ? 0 : 4 * scale);
  } else {
    dl->AddRectFilled(a, b, Shade(t, 1, 0.75f * alpha), round);  // flat: no light, no shadow
    dl->AddRect(a, b, Rgba(1, 1, 1, 0.12f * alpha), round, 0, 1);
  }
  return drop;
}

namespace {

// The menus' backdrop: a navy gradient with faint diagonal stripes.
void Backdrop(ImDrawList* dl, const Rect& r, float alpha, float scale) {
  ImVec2 a(r.x, r.y), b(r.x + r.w, r.y + r.h);
  ImU32 top = Rgba(0.1f, 0.2f, 0.38f, alpha), low = Rgba(0.04f, 0.07f, 0.15f, alpha);
  dl->AddRectFilledMultiColor(a, b, top, top, low, low);
  dl->PushClipRect(a, b, true);
  for (float x = r.x - r.h; x < r.x + r.w; x += 90 * scale)
    dl->AddLine(ImVec2(x, b.y), ImVec2(x + r.h, a.y), Rgba(1, 1, 1, 0.025f * alpha), 30 * scale);
  dl->PopClipRect();
}

// A picture that is not a drawn icon: named colours stay as they are (fades, black cuts), a picture that fills the
// screen is the screen's backdrop, others are rounded cards; a part-filled picture is a bar filled that far.
void Panel(ImDrawList* dl, const Rect& r, const std::string& sprite, const Color& tint, float fill, float scale,
           const Rect& screen) {
  ImVec2 a(r.x, r.y), b(r.x + r.w, r.y + r.h);
  float alpha = std::clamp(tint.a, 0.0f, 1.0f);
  if (NamesColour(sprite)) {
    ImU32 colour = Tinted(ImageColour(sprite), tint);
    if (fill < 1) dl->AddRectFilled(a, b, (colour & 0x00FFFFFF) | 0x40000000);
    dl->AddRectFilled(a, ImVec2(r.x + r.w * fill, r.y + r.h), colour);
    return;
  }
  if (fill < 1) {
    dl->AddRectFilled(a, b, Rgba(0.08f, 0.1f, 0.16f, 0.7f * alpha), r.h / 2);
    if (fill > 0) dl->AddRectFilled(a, ImVec2(r.x + r.w * fill, b.y), Shade(kGreen, 1.1f, alpha), r.h / 2);
    return;
  }
  if (r.w >= screen.w * 0.98f && r.h >= screen.h * 0.98f) return Backdrop(dl, r, alpha, scale);
  RaisedBox(dl, a, b, kCard, 1, alpha, 12 * scale, 5 * scale, 0.04f);
}

}  // namespace

namespace {

// A button's caption, lowered: its own text or its label's.
std::string CaptionOf(const UiItem& item) {
  const GameObject* labelObject = item.text ? nullptr : item.object->FindChild("Label");
  const Text* text = item.text ? item.text : labelObject ? labelObject->GetComponent<Text>() : nullptr;
  return text ? Lower(text->text) : "";
}

// What a skinned button shows besides its face: an icon beside the caption, or a picture of a scene (filling a tile
// above its caption, or at the left of a wide button), and where its caption goes.
struct ButtonParts {
  IconKind icon = IconKind::None;
  bool wheel = false;  // the prize wheel as the icon
  Rect picture{}, caption{};
};

ButtonParts PartsOf(const UiItem& item) {
  const Rect& r = item.rect;
  std::string sprite = item.image ? Lower(item.image->sprite) : "";
  ButtonParts out{
      ButtonIcon(Lower(item.object->name), CaptionOf(item)), sprite.find("spinwheel") != std::string::npos, {}, r};
  if (IsScenePicture(out.icon)) {
    float rim = std::max(3.0f, std::min(r.w, r.h) * 0.035f);
    if (r.h >= r.w * 0.6f) {  // a tile: the picture fills it, the caption lies on the picture's foot
      out.picture = {r.x + rim, r.y + rim, r.w - 2 * rim, r.h - 2 * rim};
      out.caption = {r.x, r.y + r.h * 0.7f, r.w, r.h * 0.3f - rim};
    } else {
      float h = r.h - 2 * rim, w = std::min(h * 1.5f, r.w * 0.42f);
      out.picture = {r.x + rim, r.y + rim, w, h};
      out.caption = {r.x + rim + w, r.y, r.w - 2 * rim - w, r.h};
    }
    return out;
  }
  if ((out.icon == IconKind::None && !out.wheel) || r.w < r.h * 2.5f) return {};  // a small button: caption whole
  float side = r.h * 0.5f;
  out.picture = {r.x + r.h * 0.18f, r.y + (r.h - side) / 2, side, side};
  out.caption = {out.picture.x + side + r.h * 0.05f, r.y, r.x + r.w - out.picture.x - side - r.h * 0.1f, r.h};
  return out;
}

// Which picture of its kind a button shows: the number its name ends with, else its caption's ("Mission 3").
int PictureNumber(const UiItem& item) {
  int n = NumberOf(Lower(item.object->name));
  return n > 0 ? n : NumberOf(CaptionOf(item));
}

Rect Lowered(Rect r, float by) {
  r.y += by;
  return r;
}

}  // namespace

Rect CaptionArea(const UiItem& button) {
  ButtonParts parts = PartsOf(button);
  return parts.icon == IconKind::None && !parts.wheel ? button.rect : parts.caption;
}

Rect TextArea(const std::vector<UiItem>& items, size_t k) {
  const UiItem& i = items[k];
  if (i.button) return CaptionArea(i);
  const GameObject* parent = i.object->parent();
  if (i.object->name != "Label" || !parent) return i.rect;
  for (size_t j = k; j-- > 0;)
    if (items[j].object == parent) {
      if (!items[j].button) return i.rect;
      ButtonParts parts = PartsOf(items[j]);
      return parts.icon == IconKind::None && !parts.wheel ? i.rect : parts.caption;  // a label placed by the scene
    }
  return i.rect;
}

namespace {

// `text` broken into two lines at the space nearest its middle; empty when it has no space or already has lines.
std::string OnTwoLines(const std::string& text) {
  if (text.find('\n') != std::string::npos) return "";
  size_t best = std::string::npos;
  for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1))
    if (best == std::string::npos || std::abs(static_cast<long>(2 * at) - static_cast<long>(text.size())) <
                                         std::abs(static_cast<long>(2 * best) - static_cast<long>(text.size())))
      best = at;
  if (best == std::string::npos) return "";
  std::string out = text;
  out[best] = '\n';
  return out;
}

}  // namespace

std::vector<Caption> Captions(const std::vector<UiItem>& items, float scale,
                              const std::function<float(const std::string&)>& widthAtSizeOne) {
  std::vector<Caption> out(items.size());
  using Group = std::tuple<const GameObject*, long, long>;  // the parent and the size, to the pixel
  std::map<Group, float> least;
  auto groupOf = [](const UiItem& i) {
    return Group{i.object->parent(), std::lround(i.rect.w), std::lround(i.rect.h)};
  };
  // The widest line's width at size 1.
  auto widthOf = [&](const std::string& text) {
    float widest = 0;
    for (size_t from = 0; from <= text.size();) {
      size_t end = std::min(text.find('\n', from), text.size());
      widest = std::max(widest, widthAtSizeOne(text.substr(from, end - from)));
      from = end + 1;
    }
    return widest;
  };
  std::vector<std::string> wrapped(items.size());
  for (size_t k = 0; k < items.size(); ++k) {
    const UiItem& i = items[k];
    if (!i.text || i.text->text.empty()) continue;
    const std::string& s = i.text->text;
    Rect area = TextArea(items, k);
    float whole = FitText(area, scale, 0, LineCount(s)).size;  // what a short text gets
    out[k] = {FitText(area, scale, widthOf(s), LineCount(s)).size, s};
    // A text squeezed well below that reads larger on two lines.
    wrapped[k] = out[k].size < whole * 0.75f ? OnTwoLines(s) : "";
    float two = wrapped[k].empty() ? 0 : FitText(area, scale, widthOf(wrapped[k]), 2).size;
    if (two > out[k].size) out[k] = {two, wrapped[k]};
    if (!i.button) continue;
    auto [at, fresh] = least.try_emplace(groupOf(i), out[k].size);
    if (!fresh) at->second = std::min(at->second, out[k].size);
  }
  // Sibling buttons of one size share the smallest size; at that size a caption stays on one line if it fits.
  for (size_t k = 0; k < items.size(); ++k) {
    if (!items[k].button || out[k].size <= 0) continue;
    float size = least[groupOf(items[k])];
    const std::string& s = items[k].text->text;
    bool fits = widthOf(s) * size <= TextArea(items, k).w * 0.92f || wrapped[k].empty();
    out[k] = {size, fits ? s : wrapped[k]};
  }
  return out;
}

Rect UiLayer::SkinnedButton(ImDrawList* dl, ImFont* font, const UiItem& item, ButtonState state, float scale) {
  const Rect& r = item.rect;
  float alpha = item.image ? std::clamp(item.image->color.a, 0.0f, 1.0f) : 1;
  float drop = SkinButtonFace(dl, r, ToneOf(Lower(item.object->name), CaptionOf(item)), state, scale, alpha);
  ButtonParts parts = PartsOf(item);
  if (parts.icon == IconKind::None && !parts.wheel) return Lowered(r, drop);
  Rect at = Lowered(parts.picture, drop);
  if (parts.wheel)
    Wheel(dl, font, at, Shade(kBlue, 1), nullptr);
  else
    DrawIcon(dl, font, parts.icon, at, alpha * (state == ButtonState::Disabled ? 0.5f : 1), PictureNumber(item));
  return Lowered(parts.caption, drop);
}

void UiLayer::PictureFrame(ImDrawList* dl, const Rect& r, ButtonState state, float scale) {
  ImVec2 a(r.x, r.y), b(r.x + r.w, r.y + r.h);
  float round = std::min(10 * scale, r.h * 0.15f);
  if (state == ButtonState::Pressed) dl->AddRectFilled(a, b, Rgba(0, 0, 0, 0.3f), round);
  if (state == ButtonState::Disabled) dl->AddRectFilled(a, b, Rgba(0.2f, 0.2f, 0.25f, 0.55f), round);
  ImU32 rim = state == ButtonState::Hovered ? Rgba(1, 1, 1, 0.85f) : Rgba(1, 1, 1, 0.3f);
  dl->AddRect(a, b, rim, round, 0, (state == ButtonState::Hovered ? 3.0f : 1.5f) * scale);
}

void UiLayer::HandleInput(const Engine& engine, const Pointer& p, float width, float height, long long id) {
  if (id == kMouse) {
    pointerX_ = p.x;
    pointerY_ = p.y;
  }
  Held& me = pointers_[id];
  std::vector<UiItem> items = LayoutUi(engine, width, height);
  if (KeyboardInput(items, p, width, height)) {
    me.held.clear();
    me.wheelDegrees = 0;
    capturing_ = true;
    return;
  }
  int hit = HitTest(items, p.x, p.y, height);
  if (p.pressed) {
    me.pressed = hit >= 0 ? items[hit].object : nullptr;
    me.dragging = hit >= 0 && items[hit].slider && items[hit].slider->interactable ? items[hit].slider : nullptr;
    focused_ = hit >= 0 && items[hit].input && items[hit].input->interactable ? items[hit].input : nullptr;
    int top = TopmostAt(items, p.x, p.y, height);
    me.touched = top >= 0 ? items[top].object : nullptr;
    if (top >= 0) me.grabAngle = AngleAround(items[top].rect, p.x, p.y);
  }
  me.held.clear();
  me.wheelDegrees = me.stickX = me.stickY = 0;
  if (me.touched && p.down) {
    const Rect* r = RectOf(items, me.touched.get());
    // The wheel and the stick stay held while the finger strays off them; buttons only while it is on them.
    bool wheel = me.touched->name == "SteeringWheel", stick = me.touched->name == "Joystick";
    if (r && (wheel || stick || r->Contains(p.x, p.y))) me.held = me.touched->name;
    if (r && wheel) me.wheelDegrees = std::remainder(AngleAround(*r, p.x, p.y) - me.grabAngle, 360.0f);
    if (r && stick) StickOffset(*r, p.x, p.y, me.stickX, me.stickY);
  }
  if (me.dragging && (p.down || p.pressed)) {  // a tap that is already over still puts the slider there
    for (const UiItem& item : items)
      if (item.slider == me.dragging.get()) SlideTo(*me.dragging, item.rect, p.x);
  }
  if (p.released) {
    if (hit >= 0 && me.pressed == items[hit].object && items[hit].button) items[hit].button->Press();
    me.pressed = nullptr;
    me.touched = nullptr;
    me.dragging = nullptr;
  }
  capturing_ = static_cast<bool>(me.dragging) || (hit >= 0 && Interactive(items[hit]));
}

const std::string& UiLayer::heldControl() const {
  static const std::string kNone;
  auto it = pointers_.find(kMouse);
  return it == pointers_.end() ? kNone : it->second.held;
}

std::vector<std::string> UiLayer::heldControls() const {
  std::vector<std::string> out;
  for (const auto& [id, p] : pointers_)
    if (!p.held.empty()) out.push_back(p.held);
  return out;
}

float UiLayer::wheelDegrees() const {
  for (const auto& [id, p] : pointers_)
    if (p.held == "SteeringWheel") return p.wheelDegrees;
  return 0;
}

void UiLayer::stickOffset(float& x, float& y) const {
  x = y = 0;
  for (const auto& [id, p] : pointers_) {
    if (p.held != "Joystick") continue;
    x = p.stickX;
    y = p.stickY;
  }
}

bool UiLayer::KeyboardFor(const std::vector<UiItem>& items, float width, float height, Keyboard& out) const {
  if (!focused_ || !focused_->isActiveAndEnabled()) return false;
  for (const UiItem& item : items) {
    if (item.input != focused_.get()) continue;
    out = LayoutKeyboard(width, height, item.rect, shifted_);
    return true;
  }
  return false;
}

bool UiLayer::KeyboardInput(const std::vector<UiItem>& items, const Pointer& p, float width, float height) {
  Keyboard kb;
  if (!KeyboardFor(items, width, height, kb) || !kb.area.Contains(p.x, p.y)) return false;
  int k = p.pressed ? KeyAt(kb, p.x, p.y) : -1;
  if (k < 0) return true;
  const Key& key = kb.keys[k];
  switch (key.action) {
    case KeyAction::Type:
      TypeText(key.typed);
      break;
    case KeyAction::Backspace:
      Backspace();
      break;
    case KeyAction::Shift:
      shifted_ = !shifted_;
      break;
    case KeyAction::Done:
      Unfocus();
      break;
  }
  return true;
}

void UiLayer::DrawKeyboard(const Keyboard& kb, float scale) const {
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  const Rect& a = kb.area;
  RaisedBox(dl, ImVec2(a.x, a.y), ImVec2(a.x + a.w, a.y + a.h), kCard, 0.8f, 0.96f, 10 * scale, 5 * scale, 0.04f);
  int hovered = KeyAt(kb, pointerX_, pointerY_);
  for (size_t i = 0; i < kb.keys.size(); ++i) {
    const Key& key = kb.keys[i];
    const Rect& r = key.rect;
    // Keys in the skin's tones: letters slate, the keys that do something blue, the one under the pointer lit.
    ButtonLook look = LookOf(key.action == KeyAction::Type ? ButtonTone::Back : ButtonTone::Plain,
                             static_cast<int>(i) == hovered ? ButtonState::Hovered : ButtonState::Normal);
    RaisedBox(dl, ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), {look.r, look.g, look.b}, 1, 1,
              std::min(6 * scale, r.h * 0.25f), 2 * scale);
    float size = std::max(12.0f, r.h * 0.45f);
    ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, 0, key.label.c_str());
    dl->AddText(font_, size, ImVec2(r.x + (r.w - extent.x) / 2, r.y + (r.h - extent.y) / 2), Rgba(1, 1, 1),
                key.label.c_str());
  }
}

void UiLayer::TypeText(const std::string& utf8) {
  if (focused_ && focused_->interactable) focused_->SetText(focused_->text + utf8);
}

void UiLayer::Backspace() {
  if (!focused_ || !focused_->interactable) return;
  std::string t = focused_->text;
  PopCharacter(t);
  focused_->SetText(t);
}

bool HidesScene(const std::vector<UiItem>& items, float width, float height) {
  return std::any_of(items.begin(), items.end(), [&](const UiItem& i) {
    if (!i.image || i.button || i.angle != 0) return false;
    std::string sprite = Lower(i.image->sprite);
    // Drawn as a plain rectangle of the colour its picture names (see DrawItem and Panel).
    bool plain = Icon(sprite) == IconKind::None && sprite.find("wheel") == std::string::npos && NamesColour(sprite);
    const Rect& r = i.rect;
    return plain && i.image->color.a >= 1 && i.image->fillAmount >= 1 && r.x <= 0 && r.y <= 0 && r.x + r.w >= width &&
           r.y + r.h >= height;
  });
}

void UiLayer::Draw(const Engine& engine, const SceneView& view, float width, float height) const {
  std::vector<UiItem> items = LayoutUi(engine, width, height);
  int hovered = HitTest(items, pointerX_, pointerY_, height);
  float scale = std::min(width / kReferenceWidth, height / kReferenceHeight);
  double time = engine.time().unscaledTime;
  // A scene with nothing in its world (the menus) shows its panels on the menus' backdrop, not on a bare sky.
  if (view.items.empty() && view.town.streets.empty())
    Backdrop(ImGui::GetBackgroundDrawList(), {0, 0, width, height}, 1, scale);
  std::vector<Caption> captions =
      Captions(items, scale, [&](const std::string& s) { return font_->CalcTextSizeA(1, FLT_MAX, 0, s.c_str()).x; });
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    int first = dl->VtxBuffer.Size;
    size_t k = static_cast<size_t>(i);
    DrawItem(items[k], view, scale, i == hovered, time, {0, 0, width, height}, captions[k], TextArea(items, k));
    if (items[i].angle != 0) Turn(dl, first, items[i]);
  }
  Keyboard kb;
  if (KeyboardFor(items, width, height, kb)) DrawKeyboard(kb, scale);
}

void UiLayer::DrawItem(const UiItem& item, const SceneView& view, float scale, bool hovered, double time,
                       const Rect& screen, const Caption& caption, const Rect& textArea) const {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  const Rect& r = item.rect;
  ImVec2 a(r.x, r.y), b(r.x + r.w, r.y + r.h);
  float rounding = 6 * scale;
  std::string sprite = item.image ? Lower(item.image->sprite) : "";
  float alpha = item.image ? std::clamp(item.image->color.a, 0.0f, 1.0f) : 0;
  IconKind icon = item.image ? Icon(sprite) : IconKind::None;
  bool spinWheel = item.image && sprite.find("wheel") != std::string::npos && !item.button;
  if (icon != IconKind::None) {
    DrawIcon(dl, font_, icon, r, alpha, NumberOf(sprite), sprite);
  } else if (spinWheel) {
    Wheel(dl, font_, r, Tinted(Rgba(0.18f, 0.42f, 0.82f), item.image->color),
          item.object->GetComponent<SpinningWheel>(), item.angle * kDegToRad);
  } else if (item.image && alpha > 0 && !item.button) {
    Panel(dl, r, sprite, item.image->color, std::clamp(item.image->fillAmount, 0.0f, 1.0f), scale, screen);
  }
  Rect label = textArea;
  if (item.button) {
    bool on = item.button->interactable;
    bool down = false;
    for (const auto& [id, p] : pointers_) down = down || (on && p.pressed == item.object && (hovered || id != kMouse));
    ButtonState state = !on       ? ButtonState::Disabled
                        : down    ? ButtonState::Pressed
                        : hovered ? ButtonState::Hovered
                                  : ButtonState::Normal;
    if (icon == IconKind::None)
      label = SkinnedButton(dl, font_, item, state, scale);
    else
      PictureFrame(dl, r, state, scale);
  }
  if (item.slider) {
    if (LoadingBar(*item.object))
      ProgressBar(dl, r, std::max(SliderFraction(*item.slider), CountedFraction(*item.object)), scale);
    else
      SliderBar(dl, r, SliderFraction(*item.slider), scale, hovered);
  }
  if (item.input) {
    bool focused = focused_ == item.input;
    dl->AddRectFilled(a, b, Rgba(0.97f, 0.97f, 0.97f, 0.95f), rounding);
    dl->AddRect(a, b, focused ? Rgba(0.3f, 0.6f, 1.0f) : Rgba(0.4f, 0.4f, 0.45f), rounding, 0, 2 * scale);
    float size = std::clamp(r.h * 0.55f, 10.0f, 30 * scale + 10);
    std::string shown = item.input->text + (focused && (static_cast<int>(ImGui::GetTime() * 2) % 2 == 0) ? "|" : "");
    dl->AddText(font_, size, ImVec2(r.x + 8 * scale, r.y + (r.h - size) / 2), Rgba(0.05f, 0.05f, 0.08f), shown.c_str());
  }
  if (item.text && !item.text->text.empty() && item.text->color.a > 0) {
    Color tint = item.text->color;
    if (item.button && !item.button->interactable) tint.a *= 0.6f;
    float size = caption.size;
    // Each line centred, the block of lines centred in its place.
    int lines = LineCount(caption.text);
    float y = label.y + (label.h - font_->CalcTextSizeA(size, FLT_MAX, 0, caption.text.c_str()).y) / 2;
    for (size_t from = 0; lines-- > 0;) {
      size_t end = std::min(caption.text.find('\n', from), caption.text.size());
      std::string line = caption.text.substr(from, end - from);
      ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, 0, line.c_str());
      ImVec2 at(label.x + (label.w - extent.x) / 2, y);
      dl->AddText(font_, size, ImVec2(at.x + 1.5f * scale, at.y + 1.5f * scale), Rgba(0, 0, 0, 0.6f * tint.a),
                  line.c_str());
      dl->AddText(font_, size, at, Rgba(tint.r, tint.g, tint.b, std::clamp(tint.a, 0.0f, 1.0f)), line.c_str());
      y += extent.y;
      from = end + 1;
    }
  }
  if (const auto* nav = item.object->GetComponent<NavigationDisplay>(); nav && nav->enabled())
    DrawMinimap(dl, r, view, nav->playerReference.get());
  if (const auto* shine = item.object->GetComponent<ShineEffect>(); shine && shine->enabled())
    Shine(dl, r, shine->speed, time);
}

}  // namespace patrol::desktop
