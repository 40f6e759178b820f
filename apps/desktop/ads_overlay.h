#pragma once
// Ads as a player sees them: test banners at their slots, full-screen test ads over the game on a black backdrop
// with a close control (rewarded kinds after a countdown that pays the reward), and the consent form.
#include <string>
#include <vector>

#include "apps/desktop/ui_layer.h"

namespace patrol::adsdk {
class Sdk;
class FullScreenAd;
}  // namespace patrol::adsdk

namespace patrol::desktop {

class AdsOverlay {
 public:
  static constexpr double kRewardCountdown = 5;  // real seconds before a rewarded ad pays and can be closed

  explicit AdsOverlay(ImFont* font) : font_(font) {}

  // Between engine frames: counts down, pays rewards and takes presses on the ad's or form's controls. True while
  // something of the SDK covers the screen, so the game under it gets no pointer.
  bool HandleInput(const Pointer& pointer, double now, float width, float height);
  // Notes which full-screen ad is on screen and since when (every frame, also when nobody plays).
  void Observe(double now);
  // Inside an ImGui frame, over the game's own widgets.
  void Draw(double now, float width, float height) const;
  // Whether what the SDK shows hides the whole screen (a full-screen ad on its opaque backdrop).
  static bool HidesScreen();
  // The game goes to the background or comes back to the foreground.
  static void AppMoved(bool toForeground);

  struct Control {
    Rect rect;
    std::string label;
    int action;  // what pressing it does
  };
  // The controls of what covers the screen now, where they sit on a screen of `width` x `height` pixels.
  std::vector<Control> Controls(double now, float width, float height) const;

 private:
  void DrawBanner(ImDrawList* dl, const Rect& r, float s) const;
  void DrawFullScreenAd(ImDrawList* dl, const adsdk::FullScreenAd& ad, double now, float width, float height,
                        float s) const;
  void DrawConsentForm(ImDrawList* dl, float width, float height, float s) const;
  void DrawControl(ImDrawList* dl, const Control& c, float s) const;

  ImFont* font_;
  float pointerX_ = -1, pointerY_ = -1;  // where the last pointer was, for the controls' hovered and pressed looks
  bool pointerDown_ = false;
  const adsdk::FullScreenAd* shown_ = nullptr;  // only compared, never read through: the SDK owns the ad
  double shownAt_ = 0;
  bool paid_ = false;
};

}  // namespace patrol::desktop
