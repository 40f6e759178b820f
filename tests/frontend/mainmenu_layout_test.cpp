// The "Mainmenu" scene as built: every widget has a place on screen, touch targets are large enough, and the
// lists the behaviours index are as long as the scene promises.
#include <gtest/gtest.h>

#include "apps/sim/sim_app.h"
#include "frontend/level_locks.h"
#include "frontend/main_menu.h"
#include "frontend/profile_script.h"
#include "platform/log.h"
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

}  // namespace
}  // namespace patrol
