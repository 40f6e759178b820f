// The town of the gameplay map as scene data: every building stands on its plot off the streets and lots, clear of
// the scene's things, as static colliders tagged as a building that match the town table; a car driven at one stops.
#include <algorithm>
#include <cmath>
#include <map>

#include "../level/gameplay_fixture.h"
#include "platform/colliders.h"
#include "platform/input.h"
#include "platform/main_camera.h"
#include "platform/solid_query.h"
#include "platform/vehicle_kit.h"
#include "scenes/town_plan.h"

namespace patrol::testing {
namespace {

class TownSceneTest : public GameplayTest {
 protected:
  void SetUp() override {
    Input::Reset();
    app.physics = true;
    GameplayTest::SetUp();
  }
  void TearDown() override { Input::Reset(); }
  const town::TownTable& table() {
    const GameObject* town = app.engine()->FindByName("Town");
    const town::TownTable* t = town ? town->GetComponent<town::TownTable>() : nullptr;
    if (!t) throw std::runtime_error("no town table");
    return *t;
  }
};

// Whether two boxes (centre and size) overlap on the ground by more than `margin`.
bool Overlap(const town::Block& a, const town::Block& b, float margin = 0) {
  return std::fabs(a.centre.x - b.centre.x) < (a.size.x + b.size.x) / 2 - margin &&
         std::fabs(a.centre.z - b.centre.z) < (a.size.z + b.size.z) / 2 - margin;
}
town::Block Of(const town::GroundRect& r) { return {{r.x, 0, r.z}, {r.width, 1, r.depth}}; }

TEST_F(TownSceneTest, EveryBuildingStandsOnItsPlotAsTheSolidPartsOfTheTable) {
  const town::TownTable& t = table();
  std::map<town::BuildingKind, int> kinds;
  for (const town::Building& b : t.buildings) ++kinds[b.kind];
  EXPECT_GT(kinds[town::BuildingKind::House], 20);
  EXPECT_GT(kinds[town::BuildingKind::Shop], 5);
  EXPECT_GT(kinds[town::BuildingKind::Flats], 0);
  EXPECT_EQ(kinds[town::BuildingKind::PetrolStation], 1);
  EXPECT_EQ(kinds[town::BuildingKind::PoliceStation], 1);

  // The colliders tagged as buildings are the table's solid parts, in order, and nothing else.
  std::vector<const GameObject*> objects;
  app.engine()->ForEachObject([&](GameObject& o) {
    if (o.CompareTag(town::kBuildingTag)) objects.push_back(&o);
  });
  std::vector<town::Block> solid;
  size_t next = 0;
  for (const town::Building& b : t.buildings) {
    const auto& parts = town::SolidParts(b.kind);
    if (parts.empty()) continue;
    ASSERT_LT(next, objects.size());
    std::vector<Collider*> colliders = objects[next++]->GetComponents<Collider>();
    ASSERT_EQ(colliders.size(), parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
      town::Block want = b.InWorld(parts[i]);
      EXPECT_FALSE(colliders[i]->isTrigger);
      EXPECT_TRUE(InsideAnySolid(*app.engine(), want.centre));
      Vector3 at = colliders[i]->transform().position() + colliders[i]->center;
      EXPECT_LT(Vector3::Distance(at, want.centre), 1e-3f);
      EXPECT_LT(Vector3::Distance(colliders[i]->size, want.size), 1e-3f);
      solid.push_back(want);
    }
  }
  EXPECT_EQ(next, objects.size());

  // Off every street and lot, clear of the scene's things, and apart from each other's bodies.
  for (const town::Block& s : solid) {
    for (const town::GroundRect& r : t.plan.streets) EXPECT_FALSE(Overlap(s, Of(r))) << s.centre.x << " " << s.centre.z;
    for (const town::GroundRect& r : t.plan.lots) EXPECT_FALSE(Overlap(s, Of(r))) << s.centre.x << " " << s.centre.z;
    for (const Vector3& p : t.plan.keepClear) EXPECT_FALSE(Overlap(s, {p, {0, 0, 0}})) << p.x << " " << p.z;
  }
  for (size_t i = 0; i < t.buildings.size(); ++i)
    for (size_t j = i + 1; j < t.buildings.size(); ++j) {
      const auto &a = t.buildings[i], &b = t.buildings[j];
      if (a.kind == town::BuildingKind::Garden || b.kind == town::BuildingKind::Garden) continue;
      EXPECT_FALSE(Overlap(a.InWorld(town::SolidParts(a.kind)[0]), b.InWorld(town::SolidParts(b.kind)[0])))
          << i << " " << j;
    }
}

// Driven straight at a house from the road, a player's car is stopped by the hedge and the walls.
TEST_F(TownSceneTest, ACarDrivenAtAHouseStopsAtIt) {
  Run(14.5);  // the opening sequence has handed over to the character
  GameManager::activePlayerIndex = 0;
  gm().OnCarEnter();
  Run(2.1);
  gm().StartEngine();
  const town::Building* house = nullptr;
  for (const town::Building& b : table().buildings)
    if (b.kind == town::BuildingKind::House) house = house ? house : &b;
  ASSERT_NE(house, nullptr);
  GameObject& car = *gm().players[0];
  auto* rb = car.GetComponent<Rigidbody>();
  rb->isKinematic = true;
  car.transform.SetPositionAndRotation(house->At({0, car.transform.position().y, -12}), LookRotation(house->out));
  Run(0.2);
  rb->isKinematic = false;
  Input::State().throttle = 1;
  float deepest = -1e9f;
  for (int i = 0; i < 60; ++i) {
    Run(0.1);
    deepest = std::max(deepest, Vector3::Dot(car.transform.position() - house->front, house->out));
  }
  const town::Block& hedge = town::SolidParts(town::BuildingKind::House)[2];
  EXPECT_GT(deepest, -6) << "the car drove up to the house";
  EXPECT_LT(deepest, hedge.centre.z - hedge.size.z / 2) << "the car's middle stays before the hedge";
}

}  // namespace
}  // namespace patrol::testing
