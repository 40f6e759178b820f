// The platform stand-ins the level play relies on: the rotation tween and the timeline player.
#include <gtest/gtest.h>

#include "apps/sim/sim_app.h"
#include "platform/log.h"
#include "platform/timeline.h"
#include "platform/tween.h"

namespace patrol::testing {
namespace {

class StandInsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    app.Start("Gameplay");
  }
  void Run(double seconds) {
    // The 1e-9 absorbs rounding: with a step of 0.1, ten additions give slightly less than 1, and
    // without it Run(1) would play an eleventh frame.
    for (double t = 0; t < seconds - 1e-9; t += app.step) app.Frame();
  }
  sim::SimApp app;
};

TEST_F(StandInsTest, RotationTweenReachesItsTargetByTheShortestWay) {
  GameObject* prop = app.engine()->CreateObject("Prop");
  prop->transform.SetEulerAngles({10, 0, 0});
  tween::RotateTo(*prop, {-20, 0, 0}, 1);
  Run(0.5);
  Vector3 half = prop->transform.eulerAngles();
  // Between 10 and -20 (340) degrees of pitch, never round the long way through 180.
  EXPECT_TRUE(half.x < 10 || half.x > 340) << half.x;
  // Halfway through, the prop must still be on its way; a tween that jumped to the target at once
  // would fail here.
  EXPECT_GT(Quaternion::Angle(prop->transform.rotation(), Quaternion::Euler(-20, 0, 0)), 0.5f);
  Run(0.55);
  // Angles between rotations are compared because a pitch of -20 may read back as 340.
  EXPECT_LT(Quaternion::Angle(prop->transform.rotation(), Quaternion::Euler(-20, 0, 0)), 0.01f);
}

TEST_F(StandInsTest, TimelinePlaysWhileActiveAndRestartsWhenShownAgain) {
  GameObject* cut = app.engine()->CreateObject("Cut");
  auto* t = cut->AddComponent<Timeline>("cut", 3.0);
  Run(1);
  EXPECT_TRUE(t->playing());
  cut->SetActive(false);
  double at = t->time;
  Run(1);
  EXPECT_DOUBLE_EQ(t->time, at);
  EXPECT_FALSE(t->playing());
  cut->SetActive(true);
  // No frame runs between showing the object and this check, so the rewind must happen in
  // SetActive itself.
  EXPECT_DOUBLE_EQ(t->time, 0);
  Run(3.1);
  EXPECT_FALSE(t->playing());
}

}  // namespace
}  // namespace patrol::testing
