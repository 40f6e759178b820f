#include "apps/desktop/ads_overlay.h"

#include <imgui.h>

#include <cmath>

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

void AdsOverlay::Draw(double now, float width, float height) const {
  adsdk::Sdk* sdk = adsdk::Sdk::Current();
  if (!sdk) return;
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  float s = std::min(width / kReferenceWidth, height / kReferenceHeight);
  const ImU32 white = IM_COL32(255, 255, 255, 255), ink = IM_COL32(30, 30, 40, 255);
  for (const auto& banner : sdk->banners()) {
    if (!banner->visible()) continue;
    Rect r = BannerRect(*banner, sdk->network(), width, height);
    dl->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), IM_COL32(250, 250, 245, 255));
    dl->AddRect(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), IM_COL32(60, 130, 60, 255), 0, 0, 2 * s);
    Label(dl, font_, std::min(r.h * 0.5f, 28 * s), r, ink, "Test Ad");
  }
  if (const adsdk::FullScreenAd* ad = sdk->onScreen()) {
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(width, height), IM_COL32(0, 0, 0, 255));
    Label(dl, font_, 48 * s, {0, height * 0.35f, width, 60 * s}, white, "Test Ad");
    Label(dl, font_, 30 * s, {0, height * 0.35f + 70 * s, width, 40 * s}, IM_COL32(200, 200, 200, 255),
          adsdk::FormatName(ad->format()));
    double left = Rewarded(ad->format()) ? kRewardCountdown - (now - shownAt_) : 0;
    if (left > 0)
      Label(dl, font_, 30 * s, {width - 300 * s, 20 * s, 280 * s, 70 * s}, white,
            "Reward in " + std::to_string(static_cast<int>(std::ceil(left))));
  }
  if (sdk->consentFormShowing()) {
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(width, height), IM_COL32(0, 0, 0, 170));
    Rect panel{width / 2 - 300 * s, height / 2 - 160 * s, 600 * s, 320 * s};
    dl->AddRectFilled(ImVec2(panel.x, panel.y), ImVec2(panel.x + panel.w, panel.y + panel.h),
                      IM_COL32(245, 245, 245, 255), 10 * s);
    Label(dl, font_, 34 * s, {panel.x, panel.y + 30 * s, panel.w, 50 * s}, ink, "Your privacy");
    Label(dl, font_, 22 * s, {panel.x, panel.y + 100 * s, panel.w, 60 * s}, ink,
          "May we use your data to show ads that suit you?");
  }
  for (const Control& c : Controls(now, width, height)) {
    dl->AddRectFilled(ImVec2(c.rect.x, c.rect.y), ImVec2(c.rect.x + c.rect.w, c.rect.y + c.rect.h),
                      IM_COL32(60, 110, 210, 255), 8 * s);
    Label(dl, font_, c.rect.h * 0.5f, c.rect, white, c.label);
  }
}

void AdsOverlay::AppMoved(bool toForeground) {
  if (adsdk::Sdk* sdk = adsdk::Sdk::Current())
    sdk->RaiseAppState(toForeground ? adsdk::AppState::Foreground : adsdk::AppState::Background);
}

}  // namespace patrol::desktop
