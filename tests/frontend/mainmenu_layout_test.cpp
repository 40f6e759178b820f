// The "Mainmenu" scene as built: every widget has a place on screen, touch targets are large enough, and the
// lists the behaviours index are as long as the scene promises.
#include <gtest/gtest.h>

#include "apps/sim/sim_app.h"
#include "frontend/level_locks.h"
#include "frontend/main_menu.h"
#include "frontend/profile_script.h"
#include "foundation/saved_keys.h"
#include "platform/ads_sdk/network.h"
#include "platform/ads_sdk/sdk.h"
#include "platform/log.h"
#include "platform/ui_layout.h"
#include "rewards/daily_reward_police.h"
#include "rewards/spinning_wheel.h"

namespace patrol {
namespace {

template <class T>
T* Find(Engine& e) {
  T* found = nullptr;
  e.ForEachObject([&](GameObject& o) {
    if (!found) found = o.GetComponent<T>();
  });
  return found;
}

TEST(MainmenuScene, EveryWidgetHasAScreenRectangleAndButtonsAreTouchSized) {
  Log::SetEcho(false);
  sim::SimApp app;
  app.Start("Mainmenu");
  int widgets = 0;
  app.engine()->ForEachObject([&](GameObject& o) {
    bool widget = o.GetComponent<Text>() || o.GetComponent<Image>() || o.GetComponent<Button>() ||
                  o.GetComponent<Slider>() || o.GetComponent<InputField>();
    if (!widget) return;
    ++widgets;
    auto* rect = o.GetComponent<UiRect>();
    ASSERT_NE(rect, nullptr) << o.name << " has no screen rectangle";
    if (o.GetComponent<Button>() || o.GetComponent<Slider>() || o.GetComponent<InputField>()) {
      EXPECT_GE(rect->height, 48) << o.name;
    }
  });
  EXPECT_GT(widgets, 100);
}

TEST(MainmenuScene, IndexedListsLineUp) {
  Log::SetEcho(false);
  sim::SimApp app;
  app.Start("Mainmenu");
  Engine& e = *app.engine();
  MainMenu* m = Find<MainMenu>(e);
  ProfileScript* p = Find<ProfileScript>(e);
  DailyRewardPolice* d = Find<DailyRewardPolice>(e);
  LevelLockImagess* locks = Find<LevelLockImagess>(e);
  ASSERT_TRUE(m && p && d && locks && Find<SpinningWheel>(e));
  EXPECT_EQ(m->LevelButton.size(), 6u);
  ASSERT_EQ(locks->levels.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(&locks->levels[i]->gameObject(), m->LevelButton[i].get());
    EXPECT_EQ(locks->levels[i]->enabled(), i == 0);
  }
  for (size_t n : {p->profileButtons.size(), p->profileSelectors.size(), p->profileImages.size()})
    EXPECT_EQ(n, m->Profile_Images.size());
  for (size_t n : {p->countryFlagButtons.size(), p->flagSelectors.size(), p->flagImages.size()})
    EXPECT_EQ(n, m->Flag_Images.size());
  EXPECT_EQ(m->Profile_Images.size(), 6u);
  EXPECT_EQ(m->Flag_Images.size(), 8u);
  EXPECT_EQ(d->coinRewards, (std::vector<int>{100, 200, 300, 400, 500, 750, 1000}));
  for (size_t n : {d->claimButtons.size(), d->adButtons.size(), d->claimedImages.size(), d->coinEffect.size(),
                   d->Clock_Images.size()})
    EXPECT_EQ(n, d->rewardButtons.size());
}

// The quit question and the banners shown with it (the top one and the medium rectangle at the bottom left): no
// banner lies over any part of the card, on the desktop window's phone and on the scripted runs' one, each on a wide
// screen, a phone held either way and a long phone.
TEST(MainmenuScene, NoBannerCoversTheQuitCard) {
  Log::SetEcho(false);
  struct Phone {
    int width, height;
    float density;
  };
  for (const Phone& phone : {Phone{1280, 720, 1}, Phone{1920, 1080, 2}}) {
    sim::SimApp app;
    app.host().adNetwork->screenWidthPx = phone.width;
    app.host().adNetwork->screenHeightPx = phone.height;
    app.host().adNetwork->density = phone.density;
    app.store().SetInt(keys::GetInfo, 1);
    app.Start("Mainmenu");
    for (int f = 0; f < 60; ++f) app.Frame();  // the menu's banners load
    MainMenu::Instance->Exit();
    for (int f = 0; f < 60; ++f) app.Frame();  // and those of the question
    const adsdk::Sdk* sdk = adsdk::Sdk::Current();
    ASSERT_NE(sdk, nullptr);
    const float sizes[][2] = {{1280, 720}, {390, 844}, {844, 390}, {1600, 720}};
    for (const auto& [w, h] : sizes) {
      std::string where = std::to_string(phone.width) + "x" + std::to_string(phone.height) + " phone on " +
                          std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h));
      Rect card;
      for (const UiItem& i : LayoutUi(*app.engine(), w, h))
        if (i.object == MainMenu::Instance->ExitPanel.get()) card = i.rect;
      ASSERT_GT(card.w, 0) << "the quit card is on screen, " << where;
      int banners = 0;
      for (const auto& b : sdk->banners()) {
        if (!b || !b->visible()) continue;
        ++banners;
        Rect r = BannerRect(*b, sdk->network(), w, h);
        bool apart = r.x + r.w <= card.x || card.x + card.w <= r.x || r.y + r.h <= card.y || card.y + card.h <= r.y;
        EXPECT_TRUE(apart) << "a banner at " << r.x << "," << r.y << " " << r.w << "x" << r.h << " over the card at "
                           << card.x << "," << card.y << " " << card.w << "x" << card.h << ", " << where;
      }
      EXPECT_EQ(banners, 2) << "the top banner and the medium rectangle, " << where;
    }
  }
}

// The prize wheel's result card is never blank: before the first spin it names the wheel's top prize, in a size
// that fits the card; the spin's result then takes its place.
TEST(MainmenuScene, TheWheelsResultCardTellsWhatTheWheelGivesUntilTheFirstSpin) {
  Log::SetEcho(false);
  sim::SimApp app;
  app.store().SetInt(keys::GetInfo, 1);
  app.Start("Mainmenu");
  SpinningWheel* wheel = Find<SpinningWheel>(*app.engine());
  ASSERT_TRUE(wheel && wheel->SpinCanvas);
  int top = 0;
  for (const auto& s : wheel->rotationRewardRanges) top = std::max(top, s.rewardAmount);
  ASSERT_GT(top, 0);
  Text& message = *wheel->rewardMessageText;
  const std::string hint = message.text;
  EXPECT_NE(hint.find(std::to_string(top) + "$"), std::string::npos) << hint;
  const UiRect& r = *message.gameObject().GetComponent<UiRect>();
  EXPECT_TRUE(FitText({r.x, r.y, r.width, r.height}, 1, TextWidthAtSizeOne(hint)).fits) << hint;
  wheel->SpinCanvas->SetActive(true);  // the menu's spin control shows the wheel
  app.Frame();
  EXPECT_EQ(message.text, hint);
  wheel->StartSpin();
  for (int f = 0; f < 6 * 60; ++f) app.Frame();  // the longest spin
  EXPECT_NE(message.text, hint);
  EXPECT_FALSE(message.text.empty());
}

}  // namespace
}  // namespace patrol
