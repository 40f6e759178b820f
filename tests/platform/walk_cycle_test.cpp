#include "platform/walk_cycle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/animator.h"
#include "tests/platform/engine_fixture.h"

namespace patrol::testing {
namespace {

// A figure standing 0.9 m up (its feet on the ground), facing +z, with a head, a torso and a leg on a hip.
struct FallTest : ::testing::Test {
  EngineFixture f;
  GameObject* body = nullptr;
  GameObject* head = nullptr;
  GameObject* leg = nullptr;
  WalkCycle* walk = nullptr;
  Animator* animator = nullptr;
  void SetUp() override {
    f.buildA = [this](Engine& e) {
      body = e.CreateObject("Pedestrian");
      body->transform.SetPosition({5, 0.9f, 3});
      e.CreateObject("Torso", body)->transform.localPosition = {0, 0.32f, 0};
      head = e.CreateObject("Head", body);
      head->transform.localPosition = {0, 0.8f, 0};
      GameObject* hip = e.CreateObject("Hip", body);
      hip->transform.localPosition = {0.12f, 0.02f, 0};
      leg = hip;
      walk = body->AddComponent<WalkCycle>();
      walk->legs.push_back(hip);
      animator = body->AddComponent<Animator>();
      animator->SetBool("idle", true);
    };
    f.Launch();
  }
};

// Walking swings the legs and arms against each other; standing, the swing dies away and the limbs hang straight.
TEST(WalkCycleSwing, SwingsWhileWalkingAndComesToRestStanding) {
  EngineFixture f;
  GameObject* body = nullptr;
  WalkCycle* walk = nullptr;
  f.buildA = [&](Engine& e) {
    body = e.CreateObject("Walker");
    walk = body->AddComponent<WalkCycle>();
    for (const char* limb : {"LeftHip", "RightHip"}) walk->legs.push_back(e.CreateObject(limb, body));
    for (const char* limb : {"LeftShoulder", "RightShoulder"}) walk->arms.push_back(e.CreateObject(limb, body));
  };
  f.Launch();
  auto pitch = [](const Ref<GameObject>& limb) {  // degrees about its own x axis, in (-180, 180]
    float x = limb->transform.localEulerAngles().x;
    return x > 180 ? x - 360 : x;
  };
  for (int i = 0; i < 40; ++i) {
    body->transform.localPosition.z += 0.05f;  // 3 m/s at 60 frames a second
    f.Frames(1);
  }
  EXPECT_GT(walk->swing(), 20);
  const float left = pitch(walk->legs[0]);
  EXPECT_GT(std::fabs(left), 1) << "mid-stride";
  EXPECT_NEAR(pitch(walk->legs[1]), -left, 1e-3f) << "the other leg the other way";
  EXPECT_NEAR(pitch(walk->arms[0]), -0.8f * left, 1e-3f) << "the arm against its leg";
  f.Frames(200);
  EXPECT_EQ(walk->swing(), 0);
  for (const auto* limbs : {&walk->legs, &walk->arms})
    for (const Ref<GameObject>& limb : *limbs) {
      const Quaternion& q = limb->transform.localRotation;
      EXPECT_TRUE(q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1) << limb->name;
    }
}

TEST_F(FallTest, AHitFigureFallsOverBackwardsAndLiesOnTheGround) {
  f.Frames(30);
  EXPECT_NEAR(head->transform.position().y, 1.7f, 1e-3f) << "standing";
  EXPECT_EQ(walk->fallen(), 0);
  animator->SetBool("hit", true);
  f.Frames(6);  // a tenth of a second: on its way down
  EXPECT_GT(walk->fallen(), 5);
  EXPECT_LT(walk->fallen(), 90);
  EXPECT_LT(head->transform.position().y, 1.7f);
  f.Frames(60);
  EXPECT_EQ(walk->fallen(), 90);
  Vector3 h = head->transform.position();
  EXPECT_NEAR(h.y, 0.15f, 0.05f) << "the head lies on the ground";
  EXPECT_NEAR(h.z, 3 - 1.68f, 0.05f) << "behind where it stood, its length from the feet";
  EXPECT_NEAR(h.x, 5, 1e-3f);
  EXPECT_NEAR(leg->transform.position().x, 5.12f, 1e-3f) << "the legs keep their side";
  Vector3 lying = h;
  f.Frames(60);
  EXPECT_EQ(head->transform.position(), lying) << "and stays down";
}

}  // namespace
}  // namespace patrol::testing
