// Junction rules of the AI drivers: the light cycle, stopping at a red light and pulling away at green, at amber
// only with room to stop, giving way on a side road, waiting for a car crossing from the right. (The traffic
// command runs a busy town as its own test.)
#include <gtest/gtest.h>

#include "platform/junction.h"
#include "platform/physics/waypoint_route.h"
#include "platform/vehicle_kit.h"
#include "tests/platform/physics_fixture.h"

namespace patrol::testing {
namespace {

TEST(JunctionLights, CycleGivesEachRoadGreenAmberThenRed) {
  Host host;
  EngineConfig config;
  Junction* j = nullptr;
  config.buildList = {{"A", [&](Engine& e) { j = e.CreateObject("j")->AddComponent<Junction>(); }}};
  Engine engine(config, host);
  engine.Launch();
  j->lights = true;  // green 10, amber 2.5, all red 1.5: a 28 s cycle
  using L = SignalLight;
  struct Case {
    double t;
    L northSouth, eastWest;
  };
  const Case cases[] = {{0, L::Green, L::Red},  {9.9, L::Green, L::Red},  {10.5, L::Amber, L::Red},
                        {13, L::Red, L::Red},   {14.2, L::Red, L::Green}, {24.5, L::Red, L::Amber},
                        {27.5, L::Red, L::Red}, {28.1, L::Green, L::Red}, {-1, L::Red, L::Red}};
  for (const Case& c : cases) {
    EXPECT_EQ(j->LightFor(true, c.t), c.northSouth) << c.t;
    EXPECT_EQ(j->LightFor(false, c.t), c.eastWest) << c.t;
  }
  j->cycleOffset = 14;
  EXPECT_EQ(j->LightFor(false, 0), L::Green);
  j->lights = false;
  EXPECT_EQ(j->LightFor(true, 13), L::Green);
  EXPECT_EQ(j->LightFor(false, 13), L::Green);
  EXPECT_EQ(Junction::Of(engine), (std::vector<const Junction*>{j}));
}

GameObject* Car(Engine& e, const std::string& name, Vector3 at, float heading, std::vector<Vector3> route) {
  GameObject* car = e.CreateObject(name);
  car->transform.localPosition = at;
  car->transform.SetEulerAngles({0, heading, 0});
  car->AddComponent<Rigidbody>()->mass = 1200;
  car->AddComponent<Collider>(ColliderShape::Box)->size = {1.9f, 1.4f, 4.4f};
  car->AddComponent<VehicleController>()->engineRunning = true;
  car->AddComponent<ContactLog>();
  car->AddComponent<AiDriver>()->targetSpeed = 10;
  car->AddComponent<WaypointRoute>()->points = std::move(route);
  return car;
}

struct JunctionFixture : PhysicsFixture {
  Junction* junction = nullptr;
  GameObject* north = nullptr;  // drives north along x = 3.5, through the junction at the origin
  void Build(Engine& e, bool lights) {
    PhysicsFixture::Fixed(e, "ground", {0, -0.5f, 0}, {400, 1, 400}, false);
    junction = e.CreateObject("junction")->AddComponent<Junction>();
    junction->lights = lights;
    junction->mainRoadNorthSouth = false;  // at a give-way junction, the east-west road goes first
    north = Car(e, "north", {3.5f, 0.8f, -60}, 0, {{3.5f, 0, 150}});
  }
  float Z(GameObject* car) const { return car->transform.position().z; }
  float Speed(GameObject* car) const { return car->GetComponent<Rigidbody>()->velocity.Magnitude(); }
};

TEST(JunctionRules, StopsAtARedLightBeforeTheLineAndPullsAwayAtGreen) {
  JunctionFixture f;
  f.Launch([&](Engine& e) { f.Build(e, true); });
  f.junction->cycleOffset = 14;  // east-west green first: north-south red for 14 s
  f.Run(12);
  EXPECT_LT(f.Speed(f.north), 0.3f);
  // Its front bumper short of the stop line (12 m from the centre), not far back.
  EXPECT_LT(f.Z(f.north), -12 - 2.2f);
  EXPECT_GT(f.Z(f.north), -22);
  f.Run(8);  // green from 14 s
  EXPECT_GT(f.Z(f.north), 0);
  EXPECT_GT(f.Speed(f.north), 5);
  EXPECT_TRUE(PhysicsFixture::Events(f.north).empty());
}

// The light turns amber as the car comes up to it at 10 m/s: with room to stop at 5 m/s^2 (10 m) it stops at the
// line; too close to stop comfortably it goes on through.
TEST(JunctionRules, AmberStopsACarWithRoomToStopAndLetsACloserOneGo) {
  struct Case {
    float room;  // metres from its front bumper to the stop line when the light changes
    bool stops;
  };
  for (const Case c : {Case{25, true}, Case{6, false}}) {
    JunctionFixture f;
    f.Launch([&](Engine& e) { f.Build(e, true); });
    const float line = -12 - 2.5f;  // where its centre stands with the front bumper on the line
    while (f.Z(f.north) < line - c.room) f.Run(1.0 / 60);
    ASSERT_GT(f.Speed(f.north), 9) << c.room;
    f.junction->cycleOffset = f.junction->greenSeconds - float(f.engine->time().time);  // amber from now
    f.Run(8);  // amber, then red
    if (c.stops) {
      EXPECT_LT(f.Speed(f.north), 0.3f) << c.room;
      EXPECT_LT(f.Z(f.north), line + 0.3f) << c.room;
      EXPECT_GT(f.Z(f.north), line - 8) << c.room;
    } else {
      EXPECT_GT(f.Z(f.north), 12) << c.room;  // through and out of the junction
    }
    EXPECT_TRUE(PhysicsFixture::Events(f.north).empty()) << c.room;
  }
}

TEST(JunctionRules, SideRoadGivesWayToTheMainRoadThenGoes) {
  JunctionFixture f;
  GameObject* east = nullptr;
  f.Launch([&](Engine& e) {
    f.Build(e, false);
    // On the main road, coming from the west towards the junction, some way behind the side road's car.
    east = Car(e, "east", {-35, 0.8f, -3.5f}, 90, {{150, 0, -3.5f}});
  });
  f.north->transform.localPosition = {3.5f, 0.8f, -30};  // 15 m before its stop line
  // The side road's car comes up to its line and waits there while the main road's one goes by in front of it.
  f.Run(6);
  EXPECT_GT(east->transform.position().x, 5);
  EXPECT_LT(f.Z(f.north), -12 - 2.2f);
  EXPECT_LT(f.Speed(f.north), 1);
  f.Run(6);
  EXPECT_GT(f.Z(f.north), 12);  // then it went on
  EXPECT_TRUE(PhysicsFixture::Events(f.north).empty());
  EXPECT_TRUE(PhysicsFixture::Events(east).empty());
}

TEST(JunctionRules, WaitsForACarCrossingFromTheRight) {
  JunctionFixture f;
  GameObject* west = nullptr;
  f.Launch([&](Engine& e) {
    PhysicsFixture::Fixed(e, "ground", {0, -0.5f, 0}, {400, 1, 400}, false);
    f.north = Car(e, "north", {0, 0.8f, -30}, 0, {{0, 0, 150}});
    // From the right, slowly, across the north-bound car's way at z = 0.
    west = Car(e, "west", {14, 0.8f, 0}, 270, {{-150, 0, 0}});
    west->GetComponent<AiDriver>()->targetSpeed = 3;
  });
  f.Run(8);
  EXPECT_TRUE(PhysicsFixture::Events(f.north).empty());
  EXPECT_TRUE(PhysicsFixture::Events(west).empty());
  EXPECT_LT(west->transform.position().x, -3);  // it went by first
  f.Run(6);
  EXPECT_GT(f.Z(f.north), 10);  // and the other pulled away after it
}

}  // namespace
}  // namespace patrol::testing
