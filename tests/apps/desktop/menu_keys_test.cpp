// Esc (and a gamepad's back) on the real main menu: on the bare menu it asks whether to quit, on the quit question
// it answers no, on an open panel it goes back from that panel; it never quits by itself.
#include <gtest/gtest.h>

#include <optional>

#include "apps/desktop/controls.h"
#include "apps/desktop/ui_layer.h"
#include "apps/sim/sim_app.h"
#include "foundation/saved_keys.h"
#include "frontend/main_menu.h"
#include "platform/log.h"

namespace patrol::desktop {
namespace {

class MenuKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    app.store().SetInt(keys::GetInfo, 1);  // a returning player: the menu itself, no profile pages
    app.Start("Mainmenu");
    app.engine()->ForEachObject([&](GameObject& o) { menu = menu ? menu : o.GetComponent<MainMenu>(); });
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < 3; ++i) app.Frame();
  }
  // Esc, or the gamepad button given, pressed once, then a frame.
  bool Esc(std::optional<Uint8> gamepadButton = std::nullopt) {
    SDL_Keycode key = gamepadButton ? KeyForGamepadButton(*gamepadButton) : SDLK_ESCAPE;
    bool pressed = PressControl(LayoutUi(*app.engine(), 1280, 720), RolesForKey(key));
    app.Frame();
    return pressed;
  }
  bool Shown(const Ref<GameObject>& o) const { return o && o->activeInHierarchy(); }

  sim::SimApp app;
  MainMenu* menu = nullptr;
};

TEST_F(MenuKeysTest, EscOnTheMenuAsksToQuitAndAgainAnswersNo) {
  ASSERT_TRUE(Shown(menu->mainMenuPanel));
  ASSERT_FALSE(Shown(menu->ExitPanel));
  EXPECT_TRUE(Esc());
  EXPECT_TRUE(Shown(menu->ExitPanel)) << "the quit question";
  EXPECT_FALSE(Shown(menu->mainMenuPanel));
  EXPECT_TRUE(Esc(SDL_CONTROLLER_BUTTON_BACK));
  EXPECT_FALSE(Shown(menu->ExitPanel)) << "answered no";
  EXPECT_TRUE(Shown(menu->mainMenuPanel));
  EXPECT_TRUE(Esc(SDL_CONTROLLER_BUTTON_START));
  EXPECT_TRUE(Shown(menu->ExitPanel));
  EXPECT_FALSE(app.host().device.quitRequested()) << "only Yes quits";
}

TEST_F(MenuKeysTest, EscOnAnOpenPanelGoesBackFromItNotToTheQuitQuestion) {
  menu->ModeSelection();
  app.Frame();
  ASSERT_TRUE(Shown(menu->modePanel));
  EXPECT_TRUE(Esc());
  EXPECT_FALSE(Shown(menu->modePanel));
  EXPECT_TRUE(Shown(menu->mainMenuPanel));
  EXPECT_FALSE(Shown(menu->ExitPanel));
}

}  // namespace
}  // namespace patrol::desktop
