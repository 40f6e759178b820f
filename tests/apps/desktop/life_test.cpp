// The picture's life: exhaust, dust on the grass, skid marks, sparks and the shake of a ram, the quality levels'
// share of them, and the crows' wings.
#include <gtest/gtest.h>

#include <algorithm>

#include "apps/desktop/art/crows.h"
#include "apps/desktop/life.h"
#include "dressing/cutscene_staging.h"
#include "platform/audio.h"
#include "platform/colliders.h"
#include "platform/vehicle_kit.h"
#include "tests/apps/desktop/one_scene_engine.h"

namespace patrol::desktop {
namespace {

class LifeTest : public OneSceneEngine {
 protected:
  // The base fixture is set up before Launch, whose callback builds the car and fills the pointers
  // that the tests steer it by.
  void SetUp() override {
    OneSceneEngine::SetUp();
    Launch([this](Engine& e) {
      car = e.CreateObject("Car");
      car->AddComponent<Shape>(ShapeKind::Box, Vector3{1.9f, 1.4f, 4.4f}, Color{0, 0, 1, 1});
      vehicle = car->AddComponent<VehicleController>();
      body = car->AddComponent<Rigidbody>();
      crash = car->AddComponent<AudioSource>("crash");
    });
    view.camera.eye = {0, 3, -8};
    view.town.streets.push_back({0, 0, 10, 400});  // a street along z through the origin
  }
  // The player's vehicle is registered outside this fixture's engine, so it is cleared before the
  // engine and its car go; otherwise the next test could meet a pointer to a destroyed car.
  void TearDown() override {
    VehicleKit::SetActivePlayerVehicle(nullptr);
    OneSceneEngine::TearDown();
  }
  // Drives the car along +z at `speed` for `seconds`, looking at it each frame, from x = `x`.
  void Drive(float x, float speed, double seconds, int quality = 2) {
    // The velocity and the position are both set by hand and have to agree. z comes from the total
    // time, not from the way driven so far, so calls in a row join up only at the same speed:
    // after two seconds at 12 the car is at z 24, and a drive at 2 then starts near z 4.
    body->velocity = {0, 0, speed};
    for (int frame = 0; frame < seconds * 60; ++frame) {
      time += 1.0 / 60;
      car->transform.SetPosition({x, 0.8f, static_cast<float>(time) * speed});
      Look(quality);
    }
  }
  // Works on a copy of the view, so the shake that Update adds to the camera never builds up in
  // `view`, and `view.camera.eye` stays the unshaken eye to compare with. The caller moves `time`
  // on; Look itself does not.
  void Look(int quality = 2) {
    SceneView v = view;
    v.time = time;
    v.quality = quality;
    life.Update(*engine_, v);
    items = v.items;
    eye = v.camera.eye;
  }
  size_t Count(bool (*is)(const Particle&)) const {
    return static_cast<size_t>(std::count_if(life.particles().begin(), life.particles().end(), is));
  }
  // Dust is told from smoke by colour alone: red over blue by more than 0.15 is dust, so 0.5
  // against 0.3 is dusty and an even grey is smoky. Together with Spark the tests split the
  // particles without counting one twice.
  static bool Dusty(const Particle& p) { return !p.spark && p.color.r > p.color.b + 0.15f; }
  static bool Smoky(const Particle& p) { return !p.spark && p.color.r <= p.color.b + 0.15f; }
  static bool Spark(const Particle& p) { return p.spark; }

  GameObject* car = nullptr;
  VehicleController* vehicle = nullptr;
  Rigidbody* body = nullptr;
  AudioSource* crash = nullptr;
  SceneView view;
  StreetLife life;
  // Runs on when `life` is replaced; a test that needs the same drive again has to set it back
  // itself.
  double time = 0;
  std::vector<DrawItem> items;
  Vector3 eye;
};

TEST_F(LifeTest, ARunningEngineBlowsExhaustBehindTheCarThatRisesAndFades) {
  Drive(0, 5, 1);
  EXPECT_EQ(Count(Smoky), 0u) << "no exhaust with the engine off";
  vehicle->engineRunning = true;
  Drive(0, 5, 1);
  ASSERT_GT(Count(Smoky), 3u);
  for (const Particle& p : life.particles()) {
    Vector3 now = p.At(time);
    // The car is 4.4 long, so its tail is 2.2 behind its centre; 1.5 leaves 0.7 of slack for the
    // puffs' spread.
    EXPECT_LT(now.z, car->transform.position().z - 1.5f) << "behind the car";
    // A puff younger than this has hardly moved, so its rise is not judged yet.
    if (time - p.born > 0.3) {
      EXPECT_GT(now.y, p.from.y) << "rising";
    }
  }
  EXPECT_FALSE(items.empty());
  vehicle->engineRunning = false;
  // No new puffs come during these 1.2 seconds, so the last one blown has to be gone within that
  // time.
  Drive(0, 5, 1.2);
  EXPECT_EQ(Count(Smoky), 0u) << "faded away";
}

// A cut-scene's stand-in of a car (no vehicle of its own, on wheels) puffs exhaust as a running car does; a stand-in
// of a figure does not, nor the stand-in of the rammed car in its outro.
TEST_F(LifeTest, ACutscenesStandInOfACarBlowsExhaustAndOneOfAFigureDoesNot) {
  body->velocity = {};
  car->transform.SetPosition({50, 0.8f, 0});  // the fixture's car, engine off, out of the way
  GameObject* figure = engine_->CreateObject("OfficerStandIn");
  figure->transform.SetPosition({-3, 0.9f, 0});
  GameObject* standIn = engine_->CreateObject("MissionCar1StandIn");
  standIn->AddComponent<Shape>(ShapeKind::Box, Vector3{1.9f, 1.4f, 4.4f}, Color{0.3f, 0.3f, 0.3f, 1});
  engine_->CreateObject("RearWheel", standIn);
  for (int frame = 0; frame < 60; ++frame) {
    time += 1.0 / 60;
    standIn->transform.SetPosition({3, 0.8f, static_cast<float>(time) * 3});
    Look();
  }
  ASSERT_GT(Count(Smoky), 3u);
  for (const Particle& p : life.particles()) {
    EXPECT_NEAR(p.from.x, 3, 1.5f) << "from the stand-in, not the figure";
    EXPECT_LT(p.from.z, standIn->transform.position().z - 1.5f) << "behind it";
  }
  // The stand-in of the car rammed to a stop, in the outro that shows it, stands with its engine off.
  GameObject* outro = engine_->CreateObject("Outro");
  outro->SetActive(false);
  outro->AddComponent<OutroStaging>()->standIn = standIn;
  outro->SetActive(true);
  ASSERT_EQ(OutroStaging::Playing(), outro->GetComponent<OutroStaging>());
  // Starting with an empty life drops the puffs of the drive before, so that only new ones could
  // be counted.
  life = StreetLife();
  for (int frame = 0; frame < 60; ++frame) {
    time += 1.0 / 60;
    Look();
  }
  EXPECT_EQ(Count(Smoky), 0u) << "the rammed car's stand-in";
}

TEST_F(LifeTest, DustOnlyBehindWheelsOnTheGrass) {
  // The same speed on the street and then on the grass at x 30, so the ground alone makes the
  // difference. The engine is off throughout.
  Drive(0, 12, 1);
  EXPECT_EQ(Count(Dusty), 0u) << "on the street";
  Drive(30, 12, 1);
  EXPECT_GT(Count(Dusty), 10u) << "on the grass";
  life = StreetLife();
  Drive(30, 2, 1);
  EXPECT_EQ(Count(Dusty), 0u) << "too slow to raise dust";
}

TEST_F(LifeTest, BrakingHardOnTheRoadLeavesSkidMarksUnderTheRearWheels) {
  Drive(0, 15, 0.5);
  EXPECT_TRUE(life.marks().empty());
  vehicle->brakeInput = 1;
  Drive(0, 15, 0.5);
  ASSERT_GE(life.marks().size(), 4u);
  for (const SkidMark& m : life.marks()) {
    // The rear wheels sit at 0.8 of the half width: 0.95 x 0.8 = 0.76 to either side of the car's
    // centre, which drives at x 0. fabs takes both sides.
    EXPECT_NEAR(std::fabs(m.from.x), 1.9f / 2 * 0.8f, 0.01f) << "under a wheel";
    EXPECT_GT(m.to.z, m.from.z) << "along the way the car went";
    EXPECT_LT(m.from.y, 0.14f) << "under the markings";
  }
  size_t marks = life.marks().size();
  vehicle->brakeInput = 0.2f;
  Drive(0, 15, 0.5);
  // Equal, not merely no more: the light brake adds no marks, and the old ones are still lying
  // there half a second later.
  EXPECT_EQ(life.marks().size(), marks) << "a light brake leaves none";
}

TEST_F(LifeTest, ARamSparksAndShakesTheCameraBriefly) {
  // A first look while the crash sound is silent, so the sparks below can only come from the sound
  // started after it.
  Look();
  EXPECT_EQ(Count(Spark), 0u);
  crash->Play();  // the rammed car's crash sound
  time += 0.05;
  Look();
  EXPECT_GT(Count(Spark), 10u);
  EXPECT_GT((eye - view.camera.eye).Magnitude(), 0.01f) << "shaken";
  time += 1;
  Look();
  EXPECT_EQ(Count(Spark), 0u);
  // Compared exactly, so the shake has to end at zero and not just grow small.
  EXPECT_EQ(eye, view.camera.eye) << "still again";
}

TEST_F(LifeTest, ThePlayersCarStoppedDeadSparks) {
  VehicleKit::SetActivePlayerVehicle(vehicle);
  Drive(0, 15, 0.2);
  EXPECT_EQ(Count(Spark), 0u) << "driving steadily";
  // From 15 to 1 between two frames, with no crash sound played: the sudden loss of speed alone
  // has to make the sparks.
  body->velocity = {0, 0, 1};  // hit something
  time += 1.0 / 60;
  Look();
  EXPECT_GT(Count(Spark), 10u);
}

TEST_F(LifeTest, TheQualityLevelTurnsTheParticlesDown) {
  vehicle->engineRunning = true;
  size_t counts[3];
  for (int quality = 0; quality < 3; ++quality) {
    // Life and time both start over, so each level sees the very same drive; on the grass with the
    // engine running it raises dust and exhaust together.
    life = StreetLife();
    time = 0;
    Drive(30, 12, 1, quality);
    counts[quality] = life.particles().size();
  }
  EXPECT_EQ(counts[0], 0u);
  EXPECT_GT(counts[1], 0u);
  // Whole numbers, multiplied before dividing: with 40 particles at level 2, level 1 must stay
  // below 30.
  EXPECT_LT(counts[1], counts[2] * 3 / 4);
}

TEST(Crows, FlapTheirWingsAndCircleTheFlock) {
  std::vector<DrawItem> a, b;
  art::AddCrows({0, 40, 0}, 9, 1.0, a);
  art::AddCrows({0, 40, 0}, 9, 1.1, b);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_GE(a.size(), static_cast<size_t>(art::kCrowCount) * 4) << "body, head and two wings each";
  for (const DrawItem& item : a) {
    // The model's own origin carried into the world, which is where that part of the bird is
    // placed.
    Vector3 p = item.model.TransformPoint({0, 0, 0});
    EXPECT_LT(Vector3::Distance(p, {0, 40, 0}), 9) << "near the flock";
  }
  // The start values lie the wrong way round, so the first angle between them replaces both; fifty
  // samples over one second then find the swing.
  float lowest = 90, highest = -90;
  for (double t = 0; t < 1; t += 0.02) {
    lowest = std::min(lowest, art::WingAngle(0, t));
    highest = std::max(highest, art::WingAngle(0, t));
  }
  EXPECT_GT(highest - lowest, 45) << "the wings beat";
}

}  // namespace
}  // namespace patrol::desktop
