// The physics system on Bullet: drag, gravity, mass and impulses, kinematic bodies, triggers and collisions,
// and what leaves the world.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <cmath>

#include "tests/platform/physics_fixture.h"

namespace patrol::testing {
namespace {

using V = std::vector<std::string>;

// --- Motion ---

struct DragCase {
  float drag;
  double seconds;
  bool stops;  // below 0.5 m/s in the end, or else still above 90% of the start speed
};

class DragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragTest, SlowsByTheFactorOfEachStep) {
  const DragCase c = GetParam();
  PhysicsFixture f;
  GameObject* car = nullptr;
  f.Launch([&](Engine& e) { car = PhysicsFixture::Body(e, "car", {}, ColliderShape::Box); });
  Rigidbody& rb = PhysicsFixture::Rb(car);
  rb.drag = c.drag;
  rb.velocity = {0, 0, 20};
  f.Run(c.seconds);
  double steps = std::round(c.seconds * 60);
  double expected = 20 * std::pow(1 / (1 + c.drag / 60.0), steps);
  EXPECT_NEAR(rb.velocity.z, expected, expected * 1e-3 + 1e-4);
  if (c.stops)
    EXPECT_LT(rb.velocity.Magnitude(), 0.5f);
  else
    EXPECT_GT(rb.velocity.Magnitude(), 18.0f);
  EXPECT_GT(car->transform.position().z, 0.5f);  // the car moved while it slowed
}

INSTANTIATE_TEST_SUITE_P(Drags, DragTest,
                         ::testing::Values(DragCase{2, 3, true}, DragCase{10, 1, true}, DragCase{0.01f, 5, false},
                                           DragCase{0, 2, false}));

TEST(PhysicsMotion, GravityMassAndImpulses) {
  PhysicsFixture f;
  GameObject *falling = nullptr, *floating = nullptr, *pushed = nullptr;
  f.Launch([&](Engine& e) {
    falling = PhysicsFixture::Body(e, "falling", {0, 100, 0}, ColliderShape::Sphere, true);
    floating = PhysicsFixture::Body(e, "floating", {10, 100, 0}, ColliderShape::Sphere, false);
    pushed = PhysicsFixture::Body(e, "pushed", {20, 100, 0}, ColliderShape::Sphere, false);
  });
  PhysicsFixture::Rb(pushed).mass = 4;
  f.Run(0.1);
  PhysicsFixture::Rb(pushed).AddImpulse({8, 0, 0});
  f.Run(1);
  // Free fall over 1.1 s: 0.5 g t^2, within a step's worth of integration error.
  EXPECT_NEAR(falling->transform.position().y, 100 - 0.5 * 9.81 * 1.1 * 1.1, 0.15);
  EXPECT_NEAR(PhysicsFixture::Rb(falling).velocity.y, -9.81 * 1.1, 0.05);
  EXPECT_FLOAT_EQ(floating->transform.position().y, 100);
  // 8 N s on 4 kg: 2 m/s for one second.
  EXPECT_NEAR(PhysicsFixture::Rb(pushed).velocity.x, 2, 1e-4);
  EXPECT_NEAR(pushed->transform.position().x, 22, 0.05);
}

TEST(PhysicsMotion, StandsStillAtTimeScaleZero) {
  PhysicsFixture f;
  GameObject* ball = nullptr;
  f.Launch([&](Engine& e) { ball = PhysicsFixture::Body(e, "ball", {0, 10, 0}, ColliderShape::Sphere, true); });
  PhysicsFixture::Rb(ball).velocity = {3, 0, 0};
  f.engine->SetTimeScale(0);
  uint64_t steps = f.physics->stepCount();
  f.Run(2);
  EXPECT_EQ(f.physics->stepCount(), steps);
  EXPECT_EQ(ball->transform.position(), (Vector3{0, 10, 0}));
  f.engine->SetTimeScale(0.5);
  f.Run(1);  // half a second of game time
  EXPECT_EQ(f.physics->stepCount(), steps + 30);
  EXPECT_NEAR(ball->transform.position().x, 1.5, 0.01);
}

// One frame far too long, however it came (a huge time scale), costs its capped steps and leaves the world running.
TEST(PhysicsMotion, AFrameOfHugeDurationDoesNotStopTheWorld) {
  for (double scaledDelta : {1e10, 1e300, std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(scaledDelta);
    PhysicsFixture f;
    GameObject* ball = nullptr;
    f.Launch([&](Engine& e) { ball = PhysicsFixture::Body(e, "ball", {0, 10, 0}, ColliderShape::Sphere, true); });
    f.physics->Step(*f.engine, scaledDelta);
    uint64_t steps = f.physics->stepCount();
    PhysicsFixture::Rb(ball).velocity = {3, 0, 0};
    float x = ball->transform.position().x;
    f.Run(1);
    EXPECT_EQ(f.physics->stepCount(), steps + 60);
    EXPECT_NEAR(ball->transform.position().x - x, 3, 0.01);
  }
}

TEST(PhysicsMotion, TheGamePuttingABodySomewhereMovesIt) {
  PhysicsFixture f;
  GameObject* ball = nullptr;
  f.Launch([&](Engine& e) { ball = PhysicsFixture::Body(e, "ball", {}); });
  PhysicsFixture::Rb(ball).velocity = {1, 0, 0};
  f.Run(1);
  ball->transform.SetPosition({50, 5, 5});
  f.Run(1);
  EXPECT_NEAR(ball->transform.position().x, 51, 0.02);
  EXPECT_NEAR(ball->transform.position().y, 5, 1e-4);
}

TEST(PhysicsMotion, InterpolationSmoothsWhatIsDrawn) {
  // Frames at 120 Hz see a fixed step every other frame; interpolated bodies move in every frame.
  for (Interpolation mode : {Interpolation::None, Interpolation::Interpolate}) {
    PhysicsFixture f;
    GameObject* ball = nullptr;
    f.Launch([&](Engine& e) { ball = PhysicsFixture::Body(e, "ball", {}); });
    Rigidbody& rb = PhysicsFixture::Rb(ball);
    rb.interpolation = mode;
    rb.velocity = {6, 0, 0};
    f.Run(0.5, 1.0 / 120);
    int still = 0;
    for (int i = 0; i < 20; ++i) {
      float before = ball->transform.position().x;
      f.engine->Frame(1.0 / 120);
      float moved = ball->transform.position().x - before;
      if (moved < 0.01f) ++still;
      EXPECT_LT(moved, 0.11f);  // never more than one step's travel in a frame
    }
    EXPECT_EQ(still, mode == Interpolation::None ? 10 : 0);
  }
}

// --- Kinematic bodies ---

TEST(PhysicsKinematic, FollowsItsTransformAndPushesDynamicBodies) {
  PhysicsFixture f;
  GameObject *pusher = nullptr, *ball = nullptr;
  f.Launch([&](Engine& e) {
    pusher = PhysicsFixture::Body(e, "pusher", {0, 50, 0}, ColliderShape::Box, true);
    ball = PhysicsFixture::Body(e, "ball", {3, 50, 0});
  });
  Rigidbody& rb = PhysicsFixture::Rb(pusher);
  rb.isKinematic = true;
  f.Run(1);
  EXPECT_EQ(pusher->transform.position(), (Vector3{0, 50, 0}));  // no gravity while kinematic
  EXPECT_EQ(rb.velocity, Vector3{});
  for (int i = 0; i < 60; ++i) {  // the game moves it 5 cm a frame, into the ball
    pusher->transform.localPosition.x += 0.05f;
    f.engine->Frame(1.0 / 60);
  }
  EXPECT_NEAR(pusher->transform.position().x, 3, 1e-4);
  EXPECT_GT(ball->transform.position().x, 3.5f);
  EXPECT_EQ(PhysicsFixture::Events(ball), V{"collide pusher"});

  rb.isKinematic = false;  // released: gravity takes it
  f.Run(0.5);
  EXPECT_LT(pusher->transform.position().y, 49);
}

// --- Triggers and collisions ---

TEST(PhysicsContacts, ABodyPassingThroughATriggerEntersAndLeavesOnce) {
  for (float speed : {5.0f, 40.0f}) {
    PhysicsFixture f;
    GameObject *zone = nullptr, *ball = nullptr;
    f.Launch([&](Engine& e) {
      zone = PhysicsFixture::Fixed(e, "zone", {0, 0, 10}, {4, 4, 2}, true);
      ball = PhysicsFixture::Body(e, "ball", {});
    });
    PhysicsFixture::Rb(ball).velocity = {0, 0, speed};
    f.Run(30 / speed);
    EXPECT_EQ(PhysicsFixture::Events(zone), (V{"enter ball", "exit ball"})) << speed;
    EXPECT_EQ(PhysicsFixture::Events(ball), (V{"enter zone", "exit zone"})) << speed;
    EXPECT_GT(ball->transform.position().z, 25);  // a trigger does not stop anything
  }
}

TEST(PhysicsContacts, ATriggerRidingOnABodyMeetsOthersButNotItsOwnBody) {
  PhysicsFixture f;
  GameObject *car = nullptr, *walker = nullptr, *volume = nullptr;
  f.Launch([&](Engine& e) {
    car = PhysicsFixture::Body(e, "car", {0, 50, 0}, ColliderShape::Box);
    volume = e.CreateObject("volume", car);
    volume->transform.localPosition = {3, 0, 0};
    volume->AddComponent<Collider>(ColliderShape::Box, true)->size = {2, 2, 2};
    volume->AddComponent<ContactLog>();
    walker = PhysicsFixture::Body(e, "walker", {3, 50, 20});
  });
  PhysicsFixture::Rb(car).velocity = {0, 0, 10};  // the volume comes to the walker
  f.Run(2);
  EXPECT_EQ(PhysicsFixture::Events(volume), (V{"enter walker"}));
  EXPECT_EQ(PhysicsFixture::Events(walker), (V{"enter volume"}));
  EXPECT_TRUE(PhysicsFixture::Events(car).empty());
}

// Bullet keeps the contacts of a pair it has watched for a while ahead of a new pair's; what begins in the same
// step still comes out in the order the objects were made, and they leave in the order they came.
TEST(PhysicsContacts, WhatBeginsInTheSameStepComesOutInTheOrderTheObjectsWereMade) {
  for (bool firstWaitsClose : {false, true}) {
    PhysicsFixture f;
    GameObject *zone = nullptr, *first = nullptr, *second = nullptr;
    f.Launch([&](Engine& e) {
      zone = PhysicsFixture::Fixed(e, "zone", {}, {2, 2, 2}, true);
      first = PhysicsFixture::Body(e, "first", {firstWaitsClose ? 1.53f : -20, 0, 0}, ColliderShape::Box);
      second = PhysicsFixture::Body(e, "second", {firstWaitsClose ? 20 : 1.53f, 0, 0}, ColliderShape::Box);
    });
    f.Run(0.5);  // the one waiting close has been watched against the zone all along
    EXPECT_TRUE(PhysicsFixture::Events(zone).empty()) << firstWaitsClose;
    first->transform.localPosition = {0, 0.5f, 0};  // both put into the zone in one frame
    second->transform.localPosition = {0, -0.5f, 0};
    f.Run(1.0 / 60);
    EXPECT_EQ(PhysicsFixture::Events(zone), (V{"enter first", "enter second"})) << firstWaitsClose;
    first->transform.localPosition = {0, 10, 0};
    second->transform.localPosition = {0, -10, 0};
    f.Run(0.2);
    EXPECT_EQ(PhysicsFixture::Events(zone), (V{"enter first", "enter second", "exit first", "exit second"}))
        << firstWaitsClose;
  }
}

TEST(PhysicsContacts, ACollisionRaisesTheContactPointOnBothSidesOnce) {
  PhysicsFixture f;
  GameObject *ground = nullptr, *ball = nullptr;
  f.Launch([&](Engine& e) {
    ground = PhysicsFixture::Fixed(e, "ground", {0, -1, 0}, {40, 2, 40}, false);
    ball = PhysicsFixture::Body(e, "ball", {3, 2, -4}, ColliderShape::Sphere, true);
  });
  f.Run(3);  // falls, lands and rests
  EXPECT_EQ(PhysicsFixture::Events(ground), V{"collide ball"});
  EXPECT_EQ(PhysicsFixture::Events(ball), V{"collide ground"});
  for (GameObject* o : {ground, ball}) {
    const Vector3& p = o->GetComponent<ContactLog>()->points.at(0);
    EXPECT_NEAR(p.x, 3, 0.05);
    EXPECT_NEAR(p.y, 0, 0.05);
    EXPECT_NEAR(p.z, -4, 0.05);
  }
  EXPECT_NEAR(ball->transform.position().y, 0.5, 0.05);  // resting on the ground, not sunk into it
}

TEST(PhysicsContacts, ColliderThatBecomesATriggerOrSolidChangesAtOnce) {
  PhysicsFixture f;
  GameObject *wall = nullptr, *ball = nullptr;
  f.Launch([&](Engine& e) {
    wall = PhysicsFixture::Fixed(e, "wall", {0, 0, 5}, {10, 10, 1}, false);
    ball = PhysicsFixture::Body(e, "ball", {});
  });
  PhysicsFixture::Rb(ball).velocity = {0, 0, 5};
  f.Run(1.5);
  EXPECT_LT(ball->transform.position().z, 4.6f);  // stopped by the wall
  wall->GetComponent<Collider>()->isTrigger = true;
  PhysicsFixture::Rb(ball).velocity = {0, 0, 5};
  f.Run(2);
  EXPECT_GT(ball->transform.position().z, 9);
  EXPECT_EQ(PhysicsFixture::Events(wall), (V{"collide ball", "enter ball", "exit ball"}));
  // And back, as a knocked prop's collider is made solid again: the ball coming back is stopped.
  wall->GetComponent<Collider>()->isTrigger = false;
  PhysicsFixture::Rb(ball).velocity = {0, 0, -5};
  f.Run(2);
  EXPECT_GT(ball->transform.position().z, 5.4f);
  EXPECT_EQ(PhysicsFixture::Events(wall), (V{"collide ball", "enter ball", "exit ball", "collide ball"}));
}

// The game resizing or moving a wall between frames changes no hierarchy; the world follows it all the same.
TEST(PhysicsContacts, AWallResizedOrMovedByTheGameTakesEffectNextFrame) {
  PhysicsFixture f;
  GameObject *wall = nullptr, *ball = nullptr;
  f.Launch([&](Engine& e) {
    wall = PhysicsFixture::Fixed(e, "wall", {0, 0, 5}, {10, 10, 1}, false);
    ball = PhysicsFixture::Body(e, "ball", {});
  });
  f.Run(0.1);
  wall->transform.localPosition = {0, 0, 3};
  PhysicsFixture::Rb(ball).velocity = {0, 0, 5};
  f.Run(1.5);
  EXPECT_LT(ball->transform.position().z, 2.6f);  // stopped at the wall's new place
  EXPECT_EQ(PhysicsFixture::Events(wall), V{"collide ball"});
  wall->GetComponent<Collider>()->center = {0, 20, 0};  // its box lifted clear of the ball's way
  PhysicsFixture::Rb(ball).velocity = {0, 0, 5};
  f.Run(1.5);
  EXPECT_GT(ball->transform.position().z, 5);
}

// A box whose centre lies off its turned object stands at the centre, not at the object, whether it is a wall,
// a zone or a trigger carried by a moving body: of two balls coming the same way, only the one in the centre's
// lane meets it.
TEST(PhysicsContacts, AnOffCentreBoxStandsAtItsCentre) {
  for (const char* kind : {"wall", "zone", "carried"}) {
    SCOPED_TRACE(kind);
    const bool carried = std::string(kind) == "carried";
    PhysicsFixture f;
    GameObject *box = nullptr, *carrier = nullptr, *inLane = nullptr, *atObject = nullptr;
    f.Launch([&](Engine& e) {
      GameObject* parent = nullptr;
      // The carrier runs in a lane of its own, clear of both balls.
      if (carried) parent = carrier = PhysicsFixture::Body(e, "carrier", {-3, 0, -10}, ColliderShape::Box);
      box = e.CreateObject("box", parent);
      box->transform.localPosition = carried ? Vector3{3, 0, 3} : Vector3{0, 0, 10};
      box->transform.localRotation = Quaternion::Euler(0, 90, 0);
      auto* c = box->AddComponent<Collider>(ColliderShape::Box, std::string(kind) != "wall");
      c->size = {2, 2, 2};
      c->center = {0, 0, 6};  // turned with the object: 6 m to one side of it
      box->AddComponent<ContactLog>();
    });
    const float side = box->transform.TransformPoint({0, 0, 6}).x;
    ASSERT_GT(std::fabs(side), 5.9f);
    inLane = PhysicsFixture::Body(*f.engine, "inLane", {side, 0, carried ? 10.0f : 0.0f});
    atObject = PhysicsFixture::Body(*f.engine, "atObject", {0, 0, carried ? 10.0f : 0.0f});
    if (carried)
      PhysicsFixture::Rb(carrier).velocity = {0, 0, 10};  // the box comes to the standing balls
    else
      PhysicsFixture::Rb(inLane).velocity = PhysicsFixture::Rb(atObject).velocity = {0, 0, 10};
    f.Run(3);
    const V met = std::string(kind) == "wall" ? V{"collide inLane"} : V{"enter inLane", "exit inLane"};
    EXPECT_EQ(PhysicsFixture::Events(box), met);
    EXPECT_TRUE(PhysicsFixture::Events(atObject).empty());
  }
}

// A wall marked as never moving is placed only when the hierarchy changes: it stops the ball all the same, leaves the
// world when hidden and is back when shown. Bullet's own list of objects, walked every step, holds only the ball.
TEST(PhysicsContacts, AStaticWallStopsABallAndLeavesAndComesBackWithTheHierarchy) {
  PhysicsFixture f;
  GameObject *wall = nullptr, *ball = nullptr;
  f.Launch([&](Engine& e) {
    wall = PhysicsFixture::Fixed(e, "wall", {0, 0, 5}, {10, 10, 1}, false);
    wall->isStatic = true;
    ball = PhysicsFixture::Body(e, "ball", {});
  });
  PhysicsFixture::Rb(ball).velocity = {0, 0, 5};
  f.Run(1.5);
  EXPECT_LT(ball->transform.position().z, 4.6f);
  EXPECT_EQ(f.physics->objectCount(), 2u);
  EXPECT_EQ(f.physics->world().getNumCollisionObjects(), 1);
  EXPECT_EQ(PhysicsFixture::Events(wall), V{"collide ball"});
  wall->SetActive(false);
  PhysicsFixture::Rb(ball).velocity = {0, 0, 5};
  f.Run(1.5);
  EXPECT_GT(ball->transform.position().z, 6);  // through where the wall stood
  wall->SetActive(true);
  PhysicsFixture::Rb(ball).velocity = {0, 0, -5};
  f.Run(2);
  EXPECT_GT(ball->transform.position().z, 5.4f);  // stopped again on its far side
  EXPECT_EQ(PhysicsFixture::Events(wall), (V{"collide ball", "collide ball"}));
}

// A ball resting inside a zone leaves the world in several ways; each ends the overlap at once.
struct LeaveCase {
  const char* how;
  V zoneSees;
  size_t objectsLeft;  // in the world afterwards
};

class LeaveTest : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeaveTest, WhatLeavesTheWorldEndsItsOverlaps) {
  const LeaveCase& c = GetParam();
  PhysicsFixture f;
  GameObject *zone = nullptr, *ball = nullptr;
  f.Launch([&](Engine& e) {
    zone = PhysicsFixture::Fixed(e, "zone", {}, {4, 4, 4}, true);
    ball = PhysicsFixture::Body(e, "ball", {});
  });
  f.Run(0.1);
  ASSERT_EQ(PhysicsFixture::Events(zone), V{"enter ball"});
  std::string how = c.how;
  if (how == "hide") ball->SetActive(false);
  if (how == "disable") ball->GetComponent<Collider>()->SetEnabled(false);
  if (how == "destroy" || how == "destroy-in-frame") f.engine->Destroy(ball);
  // Destroyed by a hook during a frame, the object is gone at the end of it, before the next step.
  if (how == "destroy-in-frame") f.engine->EndOfFrame();
  f.engine->SetTimeScale(0);  // "at once": no physics step is needed
  f.Run(0.1);
  EXPECT_EQ(PhysicsFixture::Events(zone), c.zoneSees);
  EXPECT_EQ(f.physics->objectCount(), c.objectsLeft);
  EXPECT_EQ(f.physics->contacts().triggerPairs(), 0u);
  f.engine->SetTimeScale(1);
  f.Run(0.5);  // nothing comes back while it stays out
  EXPECT_EQ(PhysicsFixture::Events(zone), c.zoneSees);
  if (how == "hide") {
    ball->SetActive(true);
    f.Run(0.1);
    EXPECT_EQ(PhysicsFixture::Events(zone), (V{"enter ball", "exit ball", "enter ball"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveTest,
                         ::testing::Values(LeaveCase{"hide", {"enter ball", "exit ball"}, 1},
                                           // the body stays, without its only collider
                                           LeaveCase{"disable", {"enter ball", "exit ball"}, 2},
                                           // marked before the step: still there to be told about
                                           LeaveCase{"destroy", {"enter ball", "exit ball"}, 1},
                                           // gone before the step: nothing left to name as the other side
                                           LeaveCase{"destroy-in-frame", {"enter ball"}, 1}),
                         [](const auto& info) {
                           std::string name = info.param.how;
                           std::erase(name, '-');
                           return name;
                         });

// What the world holds, as the bodies in order with their pieces, and the count of every object.
std::string Listing(const physics::PhysicsSystem& p) {
  std::string out = std::to_string(p.objectCount()) + ":";
  for (const physics::PhysicsObject* po : p.bodies())
    out += " " + po->frame->name + "/" + std::to_string(po->colliders.size());
  return out;
}

// A change is listed again where it happens, and the world holds after it what a walk of the whole hierarchy
// lists: a second system made afresh on the same scene tells.
TEST(PhysicsWorld, ChangesAreListedWhereTheyHappenAsAWholeWalkWouldListThem) {
  PhysicsFixture f;
  GameObject *a = nullptr, *b = nullptr, *c = nullptr, *rack = nullptr, *wall = nullptr;
  auto part = [](Engine& e, const char* name, GameObject* under, bool trigger) {
    GameObject* o = e.CreateObject(name, under);
    o->transform.localPosition = {0, 1, 0};
    o->AddComponent<Collider>(ColliderShape::Box, trigger);
    return o;
  };
  f.Launch([&](Engine& e) {
    for (int i = 0; i < 40; ++i)
      PhysicsFixture::Fixed(e, "wall" + std::to_string(i), {i * 3.0f, 0, 30}, {1, 1, 1}, false);
    wall = e.FindByName("wall3");
    a = PhysicsFixture::Body(e, "a", {0, 0, 0});
    part(e, "a.zone", a, true);
    b = PhysicsFixture::Body(e, "b", {5, 0, 0});
    part(e, "b.part", b, false);
    c = PhysicsFixture::Body(e, "c", {10, 0, 0});
    part(e, "c.part", c, false);
    rack = e.CreateObject("rack");
    part(e, "rack.one", rack, false);
    part(e, "rack.two", rack, true);
  });
  f.Run(0.1);
  Engine& e = *f.engine;
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"hide a body's part", [&] { e.FindByName("b.part")->SetActive(false); }},
      {"show it again", [&] { e.FindByName("b.part")->SetActive(true); }},
      {"disable a body's own collider", [&] { a->GetComponent<Collider>()->SetEnabled(false); }},
      {"a body's part moved under a plain object", [&] { e.FindByName("c.part")->SetParent(rack); }},
      {"a plain object's part moved under a body", [&] { e.FindByName("rack.one")->SetParent(b); }},
      {"a body given to a plain object", [&] { rack->AddComponent<Rigidbody>()->useGravity = false; }},
      {"and taken away", [&] { rack->RemoveComponent(rack->GetComponent<Rigidbody>()); }},
      {"a part destroyed", [&] { e.Destroy(e.FindByName("b.part")); }},
      {"a new part under a body", [&] { part(e, "c.new", c, false); }},
      {"a trigger made solid as a wall hides",
       [&] {
         e.FindByName("a.zone")->GetComponent<Collider>()->isTrigger = false;
         wall->SetActive(false);
       }},
      {"the last body moved under the first wall, ahead of the others", [&] { c->SetParent(e.FindByName("wall0")); }},
      {"a body hidden with its parts", [&] { c->SetActive(false); }},
  };
  for (const Change& change : changes) {
    change.make();
    f.Run(1.0 / 60);
    physics::PhysicsSystem fresh(e);
    fresh.Step(e, 0);
    EXPECT_EQ(Listing(*f.physics), Listing(fresh)) << change.what;
    // The bodies and the plain object changed, with their parts (and a part freed at the end of the last
    // frame): not the whole scene of 52 objects.
    EXPECT_LE(f.physics->objectsLookedAt(), 6u) << change.what;
  }
}

TEST(PhysicsWorld, ASceneLoadReplacesTheWorldsContents) {
  PhysicsFixture f;
  GameObject* b = nullptr;
  f.buildB = [&](Engine& e) { b = PhysicsFixture::Body(e, "b", {0, 0, 0}, ColliderShape::Sphere, true); };
  f.Launch([](Engine& e) {
    PhysicsFixture::Fixed(e, "ground", {0, -1, 0}, {40, 2, 40}, false);
    PhysicsFixture::Body(e, "a", {0, 1, 0}, ColliderShape::Sphere, true);
  });
  f.Run(0.5);
  EXPECT_EQ(f.physics->objectCount(), 2u);
  f.engine->LoadScene("B");
  f.Run(1);
  EXPECT_EQ(f.physics->objectCount(), 1u);
  EXPECT_LT(b->transform.position().y, -3);  // the old scene's ground is gone from under it
  EXPECT_TRUE(PhysicsFixture::Events(b).empty());
}

}  // namespace
}  // namespace patrol::testing
