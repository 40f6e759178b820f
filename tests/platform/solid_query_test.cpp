// The cameras' questions about solid colliders: how far along a line the first one is, and whether a point is in
// one, for boxes that sit far from their own object under a turned, scaled parent and for a lying capsule.
#include "platform/solid_query.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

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

// A town of walls that never move, looked up by where they lie along x: a long wall is met far from its centre,
// a row of small ones only where each stands.
TEST(SolidQueryTown, FixedWallsAreMetWhereverTheyReach) {
  EngineFixture f;
  f.buildA = [](Engine& e) {
    auto wall = [&e](const char* name, Vector3 at, Vector3 size) {
      GameObject* o = e.CreateObject(name);
      o->isStatic = true;
      o->transform.SetPosition(at);
      o->AddComponent<Collider>()->size = size;
    };
    wall("long", {50, 0, 10}, {100, 4, 1});  // from x = 0 to 100
    for (int i = 0; i < 40; ++i) wall("small", {-200.0f + 10 * i, 0, -10}, {1, 1, 1});
  };
  f.Launch();
  const Vector3 north{0, 0, 1}, south{0, 0, -1};
  EXPECT_NEAR(FirstSolidAlong(*f.engine, {1, 0, 0}, north, 20), 9.5f, 1e-4f) << "the long wall near its end";
  EXPECT_NEAR(FirstSolidAlong(*f.engine, {99, 0, 0}, north, 20), 9.5f, 1e-4f) << "and near its other end";
  EXPECT_NEAR(FirstSolidAlong(*f.engine, {-1, 0, 0}, north, 20), 20, 1e-4f) << "just past it";
  EXPECT_NEAR(FirstSolidAlong(*f.engine, {-100, 0, 0}, south, 20), 9.5f, 1e-4f) << "a small wall";
  EXPECT_NEAR(FirstSolidAlong(*f.engine, {-105, 0, 0}, south, 20), 20, 1e-4f) << "between two small ones";
  EXPECT_NEAR(FirstSolidAlong(*f.engine, {-300, 0, -10}, {1, 0, 0}, 200, nullptr), 99.5f, 1e-3f)
      << "along the row, from far out";
  EXPECT_TRUE(InsideAnySolid(*f.engine, {95, 0, 10})) << "inside the long wall, far from its centre";
  EXPECT_FALSE(InsideAnySolid(*f.engine, {101, 0, 10}));
}

// A crowded town: fixed walls of every size, some turned, off their centres or squashed flat, and cars under a
// turned parent and under one not turned, with colliders of their own and on scaled children, triggers among them.
// Every answer must be the one that testing every collider in turn gives, also after the cars have moved and some
// have been made triggers with no change to the hierarchy.
struct SolidQueryCrowd : ::testing::Test {
  EngineFixture f;
  std::vector<GameObject*> cars;
  std::mt19937 random{7};
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
  Vector3 Around(float reach) { return {Uniform(-reach, reach), Uniform(-2, 4), Uniform(-reach, reach)}; }

  void SetUp() override {
    f.buildA = [this](Engine& e) {
      for (int i = 0; i < 150; ++i) {
        GameObject* wall = e.CreateObject("wall");
        wall->isStatic = true;
        wall->transform.SetPosition(Around(250));
        wall->transform.SetEulerAngles({0, Uniform(0, 360), i % 7 == 0 ? 20.0f : 0.0f});
        auto* c = wall->AddComponent<Collider>();
        const bool huge = i % 25 == 0;
        c->size = {Uniform(0.3f, huge ? 120 : 12), Uniform(0.5f, 6), Uniform(0.3f, 4)};
        if (i % 5 == 0) c->center = Around(3);
        if (i % 31 == 0) wall->transform.localScale = {1, 0, 1};  // flat: looked at exactly
        if (i % 11 == 0) wall->AddComponent<Collider>(ColliderShape::Sphere)->radius = Uniform(0.5f, 3);
      }
      GameObject* traffic = e.CreateObject("traffic");
      traffic->transform.SetPosition({3, 0, -2});
      traffic->transform.SetEulerAngles({0, 30, 0});
      GameObject* parked = e.CreateObject("parked");  // not turned
      parked->transform.SetPosition({-4, 0.5f, 6});
      for (int i = 0; i < 40; ++i) {
        GameObject* car = e.CreateObject("car", i % 2 ? traffic : parked);
        car->transform.localPosition = Around(200);
        car->AddComponent<Collider>()->size = {1.8f, 1.4f, 4.4f};
        car->AddComponent<Collider>(ColliderShape::Box, true)->size = {3, 2, 8};
        GameObject* rack = e.CreateObject("rack", car);
        rack->transform.localPosition = {0, 1.2f, -1};
        rack->transform.localScale = {2, 1, 0.5f};
        rack->AddComponent<Collider>(ColliderShape::Capsule)->center = {0.2f, 0.3f, 1};
        cars.push_back(car);
      }
      cars[3]->GetComponent<Collider>()->SetEnabled(false);
      cars[4]->SetActive(false);
    };
    f.Launch();
    Move();
  }

  // Turns and places every car anew, as driving does, with no change to the hierarchy.
  void Move() {
    for (GameObject* car : cars) {
      car->transform.localPosition = Around(200);
      car->transform.localRotation = Quaternion::Euler(Uniform(-10, 10), Uniform(0, 360), Uniform(-10, 10));
    }
  }

  std::vector<const Collider*> Solids(const GameObject* ignore) {
    std::vector<const Collider*> solids;
    f.engine->ForEachObject([&](GameObject& o) {
      for (const GameObject* up = &o; up; up = up->parent())
        if (up == ignore) return;
      for (const Collider* c : o.GetComponents<Collider>())
        if (!c->isTrigger && c->isActiveAndEnabled()) solids.push_back(c);
    });
    return solids;
  }

  // Compares both queries with every collider tested in turn, from places near random colliders; returns how many
  // lines met something.
  int Compare(int rounds) {
    std::vector<const Collider*> all;
    f.engine->ForEachObject([&](GameObject& o) {
      for (const Collider* c : o.GetComponents<Collider>()) all.push_back(c);
    });
    int met = 0;
    for (int i = 0; i < rounds; ++i) {
      const GameObject* ignore = i % 4 == 0 ? cars[i % cars.size()] : nullptr;
      const Vector3 origin = all[random() % all.size()]->transform().position() + Around(8);
      const Vector3 dir = Vector3{Uniform(-1, 1), Uniform(-0.5f, 0.5f), Uniform(-1, 1)}.Normalized();
      const float length = Uniform(0, 40);
      float expected = length;
      bool inside = false;
      for (const Collider* c : Solids(ignore)) {
        expected = std::min(expected, DistanceIntoCollider(*c, origin, dir, length));
        inside = inside || InsideCollider(*c, origin);
      }
      met += expected < length;
      EXPECT_EQ(FirstSolidAlong(*f.engine, origin, dir, length, ignore), expected) << "line " << i;
      EXPECT_EQ(InsideAnySolid(*f.engine, origin, ignore), inside) << "point " << i;
    }
    return met;
  }
};

TEST_F(SolidQueryCrowd, AnswersAsEveryColliderTestedInTurn) {
  EXPECT_GT(Compare(1500), 100);
  Move();
  EXPECT_GT(Compare(1500), 100) << "after the cars moved";
  for (int i = 0; i < 20; ++i) cars[i]->GetComponent<Collider>()->isTrigger = true;
  Move();
  EXPECT_GT(Compare(1500), 100) << "after some were made triggers";
}

}  // namespace
}  // namespace patrol::testing
