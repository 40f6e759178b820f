// AI drivers: a route driven in order at the target speed, slowing and stopping behind a car ahead (the player's
// too), and stopping
// for good when the driving component is disabled.
#include <gtest/gtest.h>

#include "platform/physics/waypoint_route.h"
#include "platform/vehicle_kit.h"
#include "tests/platform/physics_fixture.h"

namespace patrol::testing {
namespace {

GameObject* Car(Engine& e, const std::string& name, Vector3 at, bool ai) {
  GameObject* car = e.CreateObject(name);
  car->transform.localPosition = at;
  car->AddComponent<Rigidbody>()->mass = 1200;
  car->AddComponent<Collider>(ColliderShape::Box)->size = {1.9f, 1.4f, 4.4f};
  car->AddComponent<VehicleController>()->engineRunning = true;
  car->AddComponent<ContactLog>();
  if (ai) car->AddComponent<AiDriver>()->targetSpeed = 10;
  return car;
}

struct AiFixture : PhysicsFixture {
  GameObject* car = nullptr;
  WaypointRoute* route = nullptr;
  explicit AiFixture(std::function<void(Engine&)> extra = [](Engine&) {}) {
    Launch([this, extra](Engine& e) {
      PhysicsFixture::Fixed(e, "ground", {0, -0.5f, 0}, {400, 1, 400}, false);
      car = Car(e, "car", {0, 0.8f, 0}, true);
      route = car->AddComponent<WaypointRoute>();
      // A square loop, 60 m a side, driven anticlockwise seen from above: north, west, south, east.
      route->points = {{0, 0, 60}, {-60, 0, 60}, {-60, 0, 0}, {0, 0, 0}};
      extra(e);
    });
  }
  float speed() const { return car->GetComponent<Rigidbody>()->velocity.Magnitude(); }
};

TEST(AiDriver, DrivesItsRouteInOrderAtTheTargetSpeed) {
  AiFixture f;
  f.Run(8);
  EXPECT_NEAR(f.speed(), 10, 1.5);
  EXPECT_EQ(f.route->next, 1u);  // reached the first corner, now on the way to the second
  std::vector<size_t> order;
  for (int i = 0; i < 60 && order.size() < 5; ++i) {
    f.Run(0.5);
    if (order.empty() || order.back() != f.route->next) order.push_back(f.route->next);
  }
  EXPECT_EQ(order, (std::vector<size_t>{1, 2, 3, 0, 1}));  // all the way round, and on again
  EXPECT_TRUE(PhysicsFixture::Events(f.car).empty());      // without touching anything
  EXPECT_GT(f.car->transform.up().y, 0.95f);
}

// The car ahead is another car standing in the lane, or the player's car: standing with nobody at the pedals,
// or frozen where the game holds it (kinematic).
TEST(AiDriver, SlowsBehindACarAheadAndStopsShortOfIt) {
  enum Ahead { Traffic, Player, PlayerFrozen };
  for (Ahead ahead : {Traffic, Player, PlayerFrozen}) {
    GameObject* parked = nullptr;
    AiFixture f([&](Engine& e) {
      parked = Car(e, "parked", {0, 0.8f, 40}, false);
      parked->GetComponent<Rigidbody>()->isKinematic = ahead == PlayerFrozen;
    });
    if (ahead != Traffic) VehicleKit::SetActivePlayerVehicle(parked->GetComponent<VehicleController>());
    f.Run(3.5);
    float cruising = f.speed();
    f.Run(6);
    EXPECT_LT(f.speed(), 0.5f) << ahead;
    float gap = parked->transform.position().z - f.car->transform.position().z;
    EXPECT_GT(gap, 5) << ahead;
    EXPECT_LT(gap, 12) << ahead;
    EXPECT_GT(cruising, 5) << ahead;
    EXPECT_TRUE(PhysicsFixture::Events(parked).empty()) << ahead;
    // The car ahead is gone: this one drives on.
    VehicleKit::SetActivePlayerVehicle(nullptr);
    f.engine->Destroy(parked);
    f.Run(3);
    EXPECT_GT(f.speed(), 5) << ahead;
  }
}

TEST(AiDriver, DisabledItStopsForGood) {
  AiFixture f;
  f.Run(4);
  ASSERT_GT(f.speed(), 7);
  f.car->GetComponent<AiDriver>()->SetEnabled(false);
  f.Run(3);
  EXPECT_LT(f.speed(), 0.3f);
  Vector3 stopped = f.car->transform.position();
  f.Run(5);
  EXPECT_LT(Vector3::Distance(stopped, f.car->transform.position()), 0.1f);
}

}  // namespace
}  // namespace patrol::testing
