// The cameras' questions about solid colliders: how far along a line the first one is, and whether a point is in
// one, for boxes that sit far from their own object under a turned, scaled parent and for a lying capsule.
#include "platform/solid_query.h"

#include <gtest/gtest.h>

#include "tests/platform/engine_fixture.h"

namespace patrol::testing {
namespace {

struct SolidQueryTest : ::testing::Test {
  EngineFixture f;
  GameObject* rack = nullptr;
  Vector3 box;  // the world centre of the box, a cube of half-side 1 along the world axes
  void SetUp() override {
    f.buildA = [this](Engine& e) {
      rack = e.CreateObject("rack");
      rack->transform.SetPosition({10, 0, 0});
      rack->transform.SetEulerAngles({0, 90, 0});
      rack->transform.localScale = {2, 2, 2};
      GameObject* holder = e.CreateObject("holder", rack);
      holder->transform.localPosition = {1, 0, 0};
      auto* c = holder->AddComponent<Collider>();
      c->center = {0, 0, 3};  // 6 m from the holder in the world
      box = holder->transform.TransformPoint(c->center);

      // A capsule lying along x, 4 m long: the box round it reaches 2 m along x and 0.5 m across.
      GameObject* log = e.CreateObject("log");
      log->transform.SetPosition({-20, 0, 0});
      log->transform.SetEulerAngles({0, 0, 90});
      auto* capsule = log->AddComponent<Collider>(ColliderShape::Capsule);
      capsule->radius = 0.5f;
      capsule->height = 4;
    };
    f.Launch();
  }
};

TEST_F(SolidQueryTest, FirstSolidAlongMeetsTheBoxesAsTheyStandInTheWorld) {
  const Vector3 x{1, 0, 0}, down{0, -1, 0};
  struct Case {
    const char* what;
    Vector3 origin, dir;
    float maxDistance, expected;
    bool ignoreRack = false;
  };
  const Case cases[] = {
      {"straight at its face", box + Vector3{-5, 0, 0}, x, 10, 4},
      {"grazing near its edge", box + Vector3{-5, 0.99f, 0.99f}, x, 10, 4},
      {"passing just over it", box + Vector3{-5, 1.02f, 0}, x, 10, 10},
      {"stopping short of it", box + Vector3{-5, 0, 0}, x, 3.9f, 3.9f},
      {"starting inside it", box, x, 10, 0},
      {"looking away from it", box + Vector3{-5, 0, 0}, -x, 10, 10},
      {"through it when its parent is passed through", box + Vector3{-5, 0, 0}, x, 10, 10, true},
      {"down onto the lying capsule's end", {-20 + 1.9f, 5, 0}, down, 10, 4.5f},
      {"down past the lying capsule's end", {-20 + 2.1f, 5, 0}, down, 10, 10},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(FirstSolidAlong(*f.engine, c.origin, c.dir, c.maxDistance, c.ignoreRack ? rack : nullptr), c.expected,
                1e-4f)
        << c.what;
}

TEST_F(SolidQueryTest, InsideAnySolidFindsPointsInTheBoxNotAtItsObject) {
  EXPECT_TRUE(InsideAnySolid(*f.engine, box + Vector3{0.99f, 0.99f, -0.99f}));
  EXPECT_FALSE(InsideAnySolid(*f.engine, box + Vector3{1.02f, 0, 0}));
  EXPECT_FALSE(InsideAnySolid(*f.engine, box, rack)) << "its parent passed through";
  EXPECT_FALSE(InsideAnySolid(*f.engine, rack->transform.position() + Vector3{2, 0, 0})) << "where the holder is";
  EXPECT_TRUE(InsideAnySolid(*f.engine, {-20 - 1.8f, 0, 0})) << "in the lying capsule's far end";
}

}  // namespace
}  // namespace patrol::testing
