// The wheel's payout rule on a bare wheel: sectors searched in list order, then the fixed bands override the coins.
#include <gtest/gtest.h>

#include "apps/sim/sim_app.h"
#include "foundation/saved_keys.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "rewards/spinning_wheel.h"

namespace patrol {
namespace {

struct Result {
  std::string message;
  int score;
  bool spinOpen;
};

// Builds a wheel with these sectors in a fresh menu, rests it at `angle` with a spin of zero speed.
Result SpinTo(const std::string& sectors, float angle) {
  sim::SimApp app;
  app.Start("Mainmenu");
  Engine& e = *app.engine();
  GameObject* wheelObject = e.CreateObject("TestWheel");
  auto* wheel = wheelObject->AddComponent<SpinningWheel>();
  auto* message = wheelObject->AddComponent<Text>();
  wheel->rewardMessageText = message;
  wheel->spinButton = wheelObject->AddComponent<Button>();
  EXPECT_TRUE(SpinningWheel::Class().Field("rotationRewardRanges")->set(wheel, sectors)) << sectors;
  wheel->minSpinSpeed = wheel->maxSpinSpeed = 0;
  wheelObject->transform.SetEulerAngles({0, 0, angle});
  app.Frame();
  wheel->StartSpin();
  app.Frame();
  return {message->text, app.store().GetInt(keys::Score, 0), wheel->spinButton->interactable};
}

// Sector texts with a number that is no number, or coins that are no whole int, are refused; the list stays.
TEST(WheelResult, SectorsWithNumbersOutOfReachAreRefused) {
  Log::SetEcho(false);
  sim::SimApp app;
  app.Start("Mainmenu");
  auto* wheel = app.engine()->CreateObject("TestWheel")->AddComponent<SpinningWheel>();
  const FieldInfo& field = *SpinningWheel::Class().Field("rotationRewardRanges");
  ASSERT_TRUE(field.set(wheel, "0 90 10"));
  for (const char* text : {"0 90 1e30", "0 90 -3e9", "0 90 2147483648", "0 90 inf", "0 90 nan", "nan 90 10", "0 inf 10",
                           "0 90 10.5", "0 90 10 nan"}) {
    EXPECT_FALSE(field.set(wheel, text)) << text;
    EXPECT_EQ(field.get(wheel), "0 90 10") << text;
  }
  EXPECT_TRUE(field.set(wheel, "0 90 2147483520, 90 180 -2147483648"));
}

TEST(WheelResult, FirstSectorInListOrderDecidesAndBandsOverrideItsCoins) {
  Log::SetEcho(false);
  struct Case {
    const char* sectors;
    float angle;
    Result want;
  } cases[] = {
      {"0 180 10, 90 270 20", 100, {"You won: 10$", 10, false}},
      {"90 270 20, 0 180 10", 100, {"You won: 20$", 20, false}},
      {"90 270 20, 0 180 10", 120, {"You got a free spin!", 0, true}},  // 120 lies in a free-spin band
      {"0 360 900", 26.56f, {"Better luck next time!", 0, false}},
      {"0 360 900", 338.886f, {"You got a free spin!", 0, true}},
      {"0 360 900", 338.9f, {"You won: 900$", 900, false}},
      {"0 100 50", 130, {"No reward, something went wrong.", 0, true}},  // free-spin band, but no sector
      {"", 10, {"No reward, something went wrong.", 0, true}},
  };
  for (const Case& k : cases) {
    Result got = SpinTo(k.sectors, k.angle);
    EXPECT_EQ(got.message, k.want.message) << k.sectors << " at " << k.angle;
    EXPECT_EQ(got.score, k.want.score) << k.sectors << " at " << k.angle;
    EXPECT_EQ(got.spinOpen, k.want.spinOpen) << k.sectors << " at " << k.angle;
  }
}

}  // namespace
}  // namespace patrol
