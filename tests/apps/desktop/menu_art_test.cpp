// What the menus draw from the scene's data: the prize wheel's labels and the pictures drawn as icons.
#include <gtest/gtest.h>

#include <cmath>

#include "apps/desktop/ui_layer.h"
#include "apps/sim/sim_app.h"
#include "foundation/saved_keys.h"
#include "platform/log.h"
#include "rewards/spinning_wheel.h"

namespace patrol::desktop {
namespace {

TEST(PrizeWheelLabels, EachSectorSaysWhatTheWheelPaysWhenItStopsThere) {
  Log::SetEcho(false);
  sim::SimApp app;
  app.Start("Mainmenu");
  SpinningWheel* menuWheel = nullptr;
  app.engine()->ForEachObject([&](GameObject& o) {
    if (!menuWheel) menuWheel = o.GetComponent<SpinningWheel>();
  });
  ASSERT_NE(menuWheel, nullptr);
  std::vector<WheelSector> sectors = WheelSectors(*menuWheel);
  // A wheel on screen with the menu wheel's prizes, its message shown beside it.
  GameObject* object = app.engine()->CreateObject("TestWheel");
  auto* wheel = object->AddComponent<SpinningWheel>();
  wheel->rotationRewardRanges = menuWheel->rotationRewardRanges;
  wheel->rewardMessageText = object->AddComponent<Text>();
  wheel->spinButton = object->AddComponent<Button>();
  ASSERT_EQ(sectors.size(), 8u) << "the prize over the top is one sector";
  float covered = 0;
  for (size_t i = 0; i < sectors.size(); ++i) {
    const WheelSector& s = sectors[i];
    covered += s.to - s.from;
    if (i > 0) {
      EXPECT_FLOAT_EQ(s.from, sectors[i - 1].to) << "no gap before sector " << i;
    }
    // The wheel comes to rest with the sector's middle under the pointer: a spin of zero speed.
    float mid = std::fmod((s.from + s.to) / 2 + 360, 360.0f);
    int before = app.store().GetInt(keys::Score, 0);
    wheel->minSpinSpeed = wheel->maxSpinSpeed = 0;
    wheel->transform().SetEulerAngles({0, 0, mid});
    app.Frame();
    wheel->StartSpin();
    app.Frame();
    int paid = app.store().GetInt(keys::Score, 0) - before;
    const std::string& said = wheel->rewardMessageText->text;
    if (said == "You got a free spin!")
      EXPECT_EQ(s.label, "FREE\nSPIN") << mid;
    else if (said == "Better luck next time!")
      EXPECT_EQ(s.label, "NO\nPRIZE") << mid;
    else
      EXPECT_EQ(s.label, std::to_string(paid)) << mid << ": " << said;
    EXPECT_EQ(s.coins, paid > 0) << mid;
  }
  EXPECT_NEAR(covered, 360, 1e-3);
}

TEST(MenuIcons, CoinAndLockPicturesAreDrawnAsIconsAndLookAlikesAreNot) {
  const std::pair<const char*, IconKind> cases[] = {
      {"coinicon", IconKind::Coin}, {"money", IconKind::Coin},     {"coineffect", IconKind::None},
      {"lock", IconKind::Padlock},  {"clockmark", IconKind::None}, {"wheel", IconKind::None},
  };
  for (const auto& [sprite, kind] : cases) EXPECT_EQ(Icon(sprite), kind) << sprite;
}

}  // namespace
}  // namespace patrol::desktop
