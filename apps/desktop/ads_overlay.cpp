#include "apps/desktop/ads_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "apps/desktop/menu_art.h"
#include "platform/ads_sdk/sdk.h"

namespace patrol::desktop {
namespace {

enum Action { kClose, kAccept, kDecline };

bool Rewarded(adsdk::AdFormat f) {
  return f == adsdk::AdFormat::Rewarded || f == adsdk::AdFormat::RewardedInterstitial;
}

void Label(ImDrawList* dl, ImFont* font, float size, const Rect& r, ImU32 colour, const std::string& text) {
  ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
  dl->AddText(font, size, ImVec2(r.x + (r.w - extent.x) / 2, r.y + (r.h - extent.y) / 2), colour, text.c_str());
}

}  // namespace

void AdsOverlay::Observe(double now) {
  adsdk::Sdk* sdk = adsdk::Sdk::Current();
  const adsdk::FullScreenAd* ad = sdk ? sdk->onScreen() : nullptr;
  if (ad == shown_) return;
  shown_ = ad;
  shownAt_ = now;
  paid_ = false;
}

std::vector<AdsOverlay::Control> AdsOverlay::Controls(double now, float width, float height) const {
  std::vector<Control> out;
  adsdk::Sdk* sdk = adsdk::Sdk::Current();
  if (!sdk) return out;
  float s = std::min(width / kReferenceWidth, height / kReferenceHeight);
  if (sdk->consentFormShowing()) {  // the form is modal: above any ad, and the only thing that takes presses
    out.push_back({{width / 2 - 260 * s, height / 2 + 60 * s, 240 * s, 70 * s}, "Accept", kAccept});
    out.push_back({{width / 2 + 20 * s, height / 2 + 60 * s, 240 * s, 70 * s}, "Decline", kDecline});
  } else if (const adsdk::FullScreenAd* ad = sdk->onScreen()) {
    double left = Rewarded(ad->format()) ? kRewardCountdown - (now - shownAt_) : 0;
    if (left <= 0) out.push_back({{width - 90 * s, 20 * s, 70 * s, 70 * s}, "X", kClose});
  }
  return out;
}

bool AdsOverlay::HandleInput(const Pointer& p, double now, float width, float height) {
  adsdk::Sdk* sdk = adsdk::Sdk::Current();
  if (!sdk) return false;
  pointerX_ = p.x;
  pointerY_ = p.y;
  pointerDown_ = p.down;
  Observe(now);
  const adsdk::FullScreenAd* ad = sdk->onScreen();
  if (ad && Rewarded(ad->format()) && !paid_ && now - shownAt_ >= kRewardCountdown) {
    paid_ = true;
    sdk->EarnReward();
  }
  bool covering = sdk->onScreen() || sdk->consentFormShowing();
  if (!covering || !p.released) return covering;
  for (const Control& c : Controls(now, width, height)) {
    if (!c.rect.Contains(p.x, p.y)) continue;
    if (c.action == kClose) sdk->CloseAd();
    if (c.action == kAccept || c.action == kDecline) sdk->AnswerConsentForm(c.action == kAccept);
    break;
  }
  return true;
}

namespace {

ImU32 Rgba(float r, float g, float b, float a = 1) { return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a)); }

// A text centred in `r` at `size`, or smaller where it would not fit the width; with a soft shadow on dark faces.
void FittedLabel(ImDrawList* dl, ImFont* font, float size, const Rect& r, ImU32 colour, const std::string& text,
                 bool shadow = false) {
  float width = font->CalcTextSizeA(1, FLT_MAX, 0, text.c_str()).x;
  if (width > 0) size = std::min(size, r.w * 0.94f / width);
  if (shadow) Label(dl, font, size, {r.x + 1.5f, r.y + 1.5f, r.w, r.h}, IM_COL32(0, 0, 0, 150), text);
  Label(dl, font, size, r, colour, text);
}

// The mark every ad carries: a small yellow tag saying "Ad" at `at` (its top left corner), `h` high.
void AdBadge(ImDrawList* dl, ImFont* font, ImVec2 at, float h) {
  ImVec2 end(at.x + h * 1.5f, at.y + h);
  dl->AddRectFilled(at, end, Rgba(1, 0.8f, 0.2f), h * 0.25f);
  Label(dl, font, h * 0.72f, {at.x, at.y, end.x - at.x, h}, Rgba(0.2f, 0.15f, 0.05f), "Ad");
}

// An advert's face: light, its top `band` (a share of its height) a bright striped picture with the title in white
// over it, the title in dark ink without one; tagged as an ad in its corner.
void AdFace(ImDrawList* dl, ImFont* font, const Rect& r, float band, float round, float titleSize, float tag) {
  ImVec2 a(r.x, r.y), b(r.x + r.w, r.y + r.h);
  if (round > 0)  // a gradient has no rounded corners: a rounded face is one colour
    dl->AddRectFilled(a, b, Rgba(0.97f, 0.97f, 0.98f), round);
  else
    dl->AddRectFilledMultiColor(a, b, Rgba(1, 1, 0.98f), Rgba(1, 1, 0.98f), Rgba(0.93f, 0.94f, 0.92f),
                                Rgba(0.93f, 0.94f, 0.92f));
  Rect title{r.x + tag * 2.2f, r.y, r.w - tag * 4.4f, r.h};
  if (band > 0) {
    ImVec2 bandEnd(b.x, r.y + r.h * band);
    dl->AddRectFilled(a, bandEnd, Rgba(0.2f, 0.45f, 0.86f), round, ImDrawFlags_RoundCornersTop);
    dl->PushClipRect(a, bandEnd, true);
    for (float x = r.x - r.h; x < b.x; x += r.h * 0.24f)
      dl->AddLine(ImVec2(x, bandEnd.y), ImVec2(x + r.h, a.y), Rgba(1, 1, 1, 0.07f), r.h * 0.08f);
    dl->PopClipRect();
    title = {r.x + tag, r.y + tag * 0.8f, r.w - 2 * tag, r.h * band - tag * 0.8f};
    FittedLabel(dl, font, titleSize, title, Rgba(1, 1, 1), "Test Ad", true);
  } else {
    FittedLabel(dl, font, titleSize, title, Rgba(0.12f, 0.13f, 0.18f), "Test Ad");
  }
  AdBadge(dl, font, ImVec2(r.x + tag * 0.45f, r.y + std::min(tag * 0.45f, (r.h - tag) / 2)), tag);
}

}  // namespace

// A test banner: a light strip apart from the game's own dark panels, with the ad's tag at its left.
void AdsOverlay::DrawBanner(ImDrawList* dl, const Rect& r, float s) const {
  bool tall = r.h >= r.w * 0.5f;  // a medium rectangle has room for a picture
  AdFace(dl, font_, r, tall ? 0.6f : 0, 0, std::min(r.h * (tall ? 0.2f : 0.5f), 28 * s), std::min(r.h * 0.42f, 22 * s));
  dl->AddRect(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), Rgba(0.55f, 0.58f, 0.6f), 0, 0, std::max(1.0f, 1.5f * s));
}

// A full-screen test ad: the game dimmed to black behind a card that is plainly an advertisement (light, tagged),
// with its countdown in a pill that drains while a rewarded ad runs.
void AdsOverlay::DrawFullScreenAd(ImDrawList* dl, const adsdk::FullScreenAd& ad, double now, float width, float height,
                                  float s) const {
  dl->AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(width, height), Rgba(0.06f, 0.07f, 0.1f), Rgba(0.06f, 0.07f, 0.1f),
                              Rgba(0, 0, 0), Rgba(0, 0, 0));
  Rect card{width / 2 - 300 * s, height * 0.35f - 110 * s, 600 * s, 300 * s};
  float round = 16 * s, band = 0.62f;
  dl->AddRectFilled(ImVec2(card.x + 3 * s, card.y + 8 * s), ImVec2(card.x + card.w + 3 * s, card.y + card.h + 8 * s),
                    Rgba(0, 0, 0, 0.5f), round);
  AdFace(dl, font_, card, band, round, 56 * s, 28 * s);
  ImVec2 bandEnd(card.x + card.w, card.y + card.h * band);
  // The format in a pill under the picture.
  std::string format = adsdk::FormatName(ad.format());
  float pillW = std::min(card.w * 0.8f, font_->CalcTextSizeA(26 * s, FLT_MAX, 0, format.c_str()).x + 48 * s);
  Rect pill{card.x + (card.w - pillW) / 2, bandEnd.y + 30 * s, pillW, 50 * s};
  dl->AddRectFilled(ImVec2(pill.x, pill.y), ImVec2(pill.x + pill.w, pill.y + pill.h), Rgba(0.88f, 0.9f, 0.95f),
                    pill.h / 2);
  FittedLabel(dl, font_, 26 * s, pill, Rgba(0.15f, 0.2f, 0.35f), format);
  double left = Rewarded(ad.format()) ? kRewardCountdown - (now - shownAt_) : 0;
  if (left <= 0) return;
  Rect r{width - 300 * s, 20 * s, 280 * s, 70 * s};
  dl->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), Rgba(0.14f, 0.2f, 0.34f, 0.95f), r.h / 2);
  float done = std::clamp(1 - static_cast<float>(left / kRewardCountdown), 0.0f, 1.0f);
  float inset = r.h * 0.5f;
  dl->AddRectFilled(ImVec2(r.x + inset, r.y + r.h - 12 * s), ImVec2(r.x + r.w - inset, r.y + r.h - 8 * s),
                    Rgba(1, 1, 1, 0.2f), 2 * s);
  dl->AddRectFilled(ImVec2(r.x + inset, r.y + r.h - 12 * s),
                    ImVec2(r.x + inset + (r.w - 2 * inset) * done, r.y + r.h - 8 * s), Rgba(1, 0.8f, 0.2f), 2 * s);
  FittedLabel(dl, font_, 30 * s, {r.x, r.y - 4 * s, r.w, r.h}, Rgba(1, 1, 1),
              "Reward in " + std::to_string(static_cast<int>(std::ceil(left))));
}

// The consent form: the game dimmed behind a card in the game's own skin, with the privacy shield by its title.
void AdsOverlay::DrawConsentForm(ImDrawList* dl, float width, float height, float s) const {
  dl->AddRectFilled(ImVec2(0, 0), ImVec2(width, height), IM_COL32(0, 0, 0, 170));
  Rect panel{width / 2 - 300 * s, height / 2 - 160 * s, 600 * s, 320 * s};
  SkinCard(dl, panel, s);
  const std::string title = "Your privacy";
  float titleSize = 34 * s, icon = 40 * s;
  float titleW = font_->CalcTextSizeA(titleSize, FLT_MAX, 0, title.c_str()).x;
  float x = panel.x + (panel.w - titleW - icon - 12 * s) / 2;
  DrawIcon(dl, font_, IconKind::Privacy, {x, panel.y + 35 * s, icon, icon}, 1, 0);
  FittedLabel(dl, font_, titleSize, {x + icon + 12 * s, panel.y + 30 * s, titleW, 50 * s}, Rgba(1, 1, 1), title, true);
  dl->AddLine(ImVec2(panel.x + 40 * s, panel.y + 92 * s), ImVec2(panel.x + panel.w - 40 * s, panel.y + 92 * s),
              Rgba(1, 1, 1, 0.15f), std::max(1.0f, s));
  FittedLabel(dl, font_, 24 * s, {panel.x + 20 * s, panel.y + 110 * s, panel.w - 40 * s, 60 * s}, Rgba(0.9f, 0.93f, 1),
              "May we use your data to show ads that suit you?", true);
}

// A control of the ad or the form: the form's answers as the skin's buttons, the ad's close control a round one.
void AdsOverlay::DrawControl(ImDrawList* dl, const Control& c, float s) const {
  bool over = c.rect.Contains(pointerX_, pointerY_);
  ButtonState state = over && pointerDown_ ? ButtonState::Pressed : over ? ButtonState::Hovered : ButtonState::Normal;
  if (c.action == kClose) {
    ImVec2 centre(c.rect.x + c.rect.w / 2, c.rect.y + c.rect.h / 2);
    float radius = std::min(c.rect.w, c.rect.h) * 0.42f;
    float light = state == ButtonState::Pressed ? 0.6f : state == ButtonState::Hovered ? 1.4f : 1;
    dl->AddCircleFilled(ImVec2(centre.x + 2 * s, centre.y + 3 * s), radius, Rgba(0, 0, 0, 0.45f), 32);
    dl->AddCircleFilled(centre, radius, Rgba(0.22f * light, 0.24f * light, 0.3f * light), 32);
    dl->AddCircle(centre, radius, Rgba(1, 1, 1, 0.7f), 32, std::max(1.5f, 2 * s));
    Label(dl, font_, radius, c.rect, Rgba(1, 1, 1), c.label);
    return;
  }
  float drop = SkinButtonFace(dl, c.rect, c.action == kAccept ? ButtonTone::Go : ButtonTone::Back, state, s);
  FittedLabel(dl, font_, c.rect.h * 0.45f, {c.rect.x, c.rect.y + drop, c.rect.w, c.rect.h}, Rgba(1, 1, 1), c.label,
              true);
}

void AdsOverlay::Draw(double now, float width, float height) const {
  adsdk::Sdk* sdk = adsdk::Sdk::Current();
  if (!sdk) return;
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  float s = std::min(width / kReferenceWidth, height / kReferenceHeight);
  for (const auto& banner : sdk->banners())
    if (banner->visible()) DrawBanner(dl, BannerRect(*banner, sdk->network(), width, height), s);
  if (const adsdk::FullScreenAd* ad = sdk->onScreen()) DrawFullScreenAd(dl, *ad, now, width, height, s);
  if (sdk->consentFormShowing()) DrawConsentForm(dl, width, height, s);
  for (const Control& c : Controls(now, width, height)) DrawControl(dl, c, s);
}

bool AdsOverlay::HidesScreen() {
  adsdk::Sdk* sdk = adsdk::Sdk::Current();
  return sdk && sdk->onScreen();
}

void AdsOverlay::AppMoved(bool toForeground) {
  if (adsdk::Sdk* sdk = adsdk::Sdk::Current())
    sdk->RaiseAppState(toForeground ? adsdk::AppState::Foreground : adsdk::AppState::Background);
}

}  // namespace patrol::desktop
