// Triggers riding on bodies, tested apart from Bullet's broadphase, raise the very events they raised inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "apps/sim/sim_app.h"
#include "level/game_manager.h"
#include "platform/colliders.h"
#include "platform/log.h"
#include "platform/physics/physics_system.h"
#include "scenes/gameplay_build.h"
#include "tests/platform/physics_fixture.h"

namespace patrol {
namespace {

using physics::PhysicsSystem;

// Writes every trigger and collision event its object receives into a shared log, with the frame it came in.
class EventLog : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  const long* frame = nullptr;
  EventLog() { wantsUpdate_ = false; }
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }
  void OnCollisionEnter(const Collision& c) override { Note("collide", *c.collider); }

 private:
  void Note(const char* what, Collider& other) {
    log->push_back(std::to_string(*frame) + " " + gameObject().name + " " + what + " " + other.gameObject().name +
                   " [" + other.gameObject().tag + (other.isTrigger ? ", trigger]" : "]"));
  }
};

struct Outcome {
  std::vector<std::string> events;
  std::vector<Vector3> cars;   // where each traffic car ended
  size_t ridingPairs = 0;      // the most pairs the triggers tested apart held at once
  size_t ridingAfterLoad = 0;  // triggers tested apart after the scene was loaded again
  size_t ridersInScene = 0;    // and how many the loaded scene holds
};

// Free roam with 50 traffic cars and the character walking among them, while the game hides and shows cars, makes
// a noticing volume solid and a trigger again, switches one off and on, and at last loads the scene again.
Outcome Drive(bool ridersInBroadphase) {
  Log::SetEcho(false);
  Outcome run;
  long frame = 0;
  sim::SimApp app;
  app.Start("Gameplay");
  Engine& e = *app.engine();
  PhysicsSystem& physics = PhysicsSystem::AddTo(e);
  physics.ridersInBroadphase = ridersInBroadphase;
  GameManager& gm = *GameManager::instance;
  SetActive(gm.Traffic, true);
  gameplay::AddTrafficCars(e, gm, 50, 7);
  GameObject* walker = gm.ThirdPerson_Controller.get();
  SetActive(walker, true);
  std::vector<GameObject*> all;
  std::function<void(GameObject&)> gather = [&](GameObject& o) {
    all.push_back(&o);
    for (auto& c : o.children()) gather(*c);
  };
  for (auto& r : e.roots()) gather(*r);
  for (GameObject* o : all)
    if (o->GetComponent<Collider>()) {
      auto* log = o->AddComponent<EventLog>();
      log->log = &run.events;
      log->frame = &frame;
    }
  GameObject* hidden = gm.Traffic->FindChild("TrafficCar2");
  GameObject* flipped = gm.Traffic->FindChild("TrafficCar3");
  GameObject* switched = gm.Traffic->FindChild("TrafficCar4");
  auto volumeOf = [](GameObject* car) {
    for (Collider* c : car->GetComponents<Collider>())
      if (c->size.x == 8) return c;  // the noticing volume, trigger or not
    return static_cast<Collider*>(nullptr);
  };
  GameObject* building = *std::find_if(all.begin(), all.end(), [](GameObject* o) { return o->CompareTag("Building"); });
  const Collider& wall = *building->GetComponent<Collider>();
  const Vector3 face = building->transform.position() + wall.center + Vector3{wall.size.x / 2, 0, 0};
  const Vector3 besideBuilding{face.x + 3, 0.8f, face.z};
  for (frame = 0; frame < 900; ++frame) {
    // The character crosses the avenue's lanes to and fro, where the cars pass.
    if (frame % 90 == 0) walker->transform.SetPosition({frame % 180 == 0 ? -6.0f : 6.0f, 0.9f, -60.0f + frame * 0.1f});
    if (frame == 100) SetActive(hidden, false);
    if (frame == 160) {  // back beside a building, close enough for its volume to reach the wall
      hidden->transform.SetPosition(besideBuilding);
      SetActive(hidden, true);
    }
    if (frame == 200) volumeOf(flipped)->isTrigger = false;
    if (frame == 260) volumeOf(flipped)->isTrigger = true;
    if (frame == 300) volumeOf(switched)->SetEnabled(false);
    if (frame == 330) volumeOf(switched)->SetEnabled(true);
    app.Frame();
    run.ridingPairs = std::max(run.ridingPairs, physics.ridingTriggers().pairCount());
  }
  for (auto& car : gm.Traffic->children()) run.cars.push_back(car->transform.position());
  e.LoadScene("Gameplay");
  for (int i = 0; i < 10; ++i, ++frame) app.Frame();
  run.ridingAfterLoad = physics.ridingTriggers().triggerCount();
  // What the new scene holds of them: the enabled triggers shown at or below a rigid body.
  std::function<void(GameObject&, bool)> count = [&](GameObject& o, bool onBody) {
    if (!o.activeSelf()) return;
    onBody = onBody || o.GetComponent<Rigidbody>();
    for (Collider* c : o.GetComponents<Collider>()) run.ridersInScene += onBody && c->isTrigger && c->enabled();
    for (auto& child : o.children()) count(*child, onBody);
  };
  for (auto& r : e.roots()) count(*r, false);
  return run;
}

bool Has(const std::vector<std::string>& events, const std::string& part) {
  return std::any_of(events.begin(), events.end(), [&](const std::string& s) { return s.find(part) != s.npos; });
}

TEST(RidingTriggers, RaiseTheEventsBulletsBroadphaseRaisedThroughAWholeRunOfTraffic) {
  const Outcome reference = Drive(true);
  const Outcome apart = Drive(false);
  EXPECT_EQ(reference.ridingPairs, 0u);
  EXPECT_GT(apart.ridingPairs, 50u);
  EXPECT_EQ(apart.cars, reference.cars);
  ASSERT_EQ(apart.events.size(), reference.events.size());
  for (size_t i = 0; i < apart.events.size(); ++i) ASSERT_EQ(apart.events[i], reference.events[i]) << "event " << i;
  // The run met what matters: other cars' volumes and bodies, buildings, the character, hiding and switching off.
  for (const char* part : {"TrafficCar1 enter TrafficCar", "[Building]", "ThirdPerson_Controller enter TrafficCar",
                           "TrafficCar2 exit", "exit TrafficCar2", "TrafficCar4 exit", "collide TrafficCar3"})
    EXPECT_TRUE(Has(reference.events, part)) << part;
  // A scene load empties the world: only the new scene's triggers are tested.
  EXPECT_EQ(reference.ridingAfterLoad, 0u);
  EXPECT_GT(apart.ridersInScene, 5u);
  EXPECT_EQ(apart.ridingAfterLoad, apart.ridersInScene);
}

// Small worlds where a riding trigger meets each kind of thing under the rules that bear on it, played the same
// way with the triggers in Bullet's broadphase and tested apart; each case names events it must hold.
struct SmallWorld {
  const char* name;
  std::function<void(Engine&)> build;
  std::function<void(Engine&, int frame)> script;
  struct Must {
    const char* what;
    int from = 0, to = 240;  // the frames it comes within
  };
  std::vector<Must> musts;
};

using testing::PhysicsFixture;

GameObject* Rider(Engine& e, GameObject* body, const std::string& name, Vector3 at, Vector3 size) {
  GameObject* v = e.CreateObject(name, body);
  v->transform.localPosition = at;
  v->AddComponent<Collider>(ColliderShape::Box, true)->size = size;
  v->AddComponent<testing::ContactLog>();
  return v;
}

// Every object's events, named, frame by frame, and in each frame in the order of the hierarchy.
std::vector<std::string> Play(const SmallWorld& w, bool ridersInBroadphase) {
  PhysicsFixture f;
  f.ridersInBroadphase = ridersInBroadphase;
  f.Launch(w.build);
  std::vector<std::string> all;
  std::map<const GameObject*, size_t> told;
  std::function<void(GameObject&, int)> gather = [&](GameObject& o, int frame) {
    if (auto* log = o.GetComponent<testing::ContactLog>())
      for (size_t& i = told[&o]; i < log->events.size(); ++i)
        all.push_back(std::to_string(frame) + " " + o.name + " " + log->events[i]);
    for (auto& c : o.children()) gather(*c, frame);
  };
  for (int frame = 0; frame < 240; ++frame) {
    w.script(*f.engine, frame);
    f.Run(1.0 / 60);
    for (auto& r : f.engine->roots()) gather(*r, frame);
  }
  all.push_back("tested apart: " + std::to_string(f.physics->ridingTriggers().triggerCount()));
  return all;
}

bool Holds(const std::vector<std::string>& events, const std::string& what, int from, int to) {
  return std::any_of(events.begin(), events.end(), [&](const std::string& s) {
    const int frame = std::stoi(s);
    return frame >= from && frame <= to && s.substr(s.find(' ') + 1) == what;
  });
}

GameObject* Named(Engine& e, const char* name) { return e.FindByName(name); }

TEST(RidingTriggers, MeetEachKindOfThingAsInBulletsBroadphase) {
  const SmallWorld worlds[] = {
      {"a volume sweeping past bodies of every shape, a kinematic one and another body's volume",
       [](Engine& e) {
         GameObject* carrier = PhysicsFixture::Body(e, "carrier", {-6, 5, 0}, ColliderShape::Box);
         PhysicsFixture::Rb(carrier).isKinematic = true;
         Rider(e, carrier, "volume", {0, -5, 0}, {2, 2, 2});
         PhysicsFixture::Body(e, "ball", {0, 0, 0}, ColliderShape::Sphere);
         PhysicsFixture::Body(e, "pill", {3, 0, 0}, ColliderShape::Capsule);
         GameObject* pair = PhysicsFixture::Body(e, "pair", {6, 0, 0}, ColliderShape::Box);
         GameObject* part = e.CreateObject("part", pair);
         part->transform.localPosition = {0, 0, 1.5f};
         part->AddComponent<Collider>(ColliderShape::Box);
         GameObject* held = PhysicsFixture::Body(e, "held", {9, 0, 0}, ColliderShape::Box);
         PhysicsFixture::Rb(held).isKinematic = true;
         GameObject* other = PhysicsFixture::Body(e, "other", {12, 20, 0}, ColliderShape::Box);
         Rider(e, other, "otherVolume", {0, -20, 0}, {1, 1, 1});
         GameObject* standing = e.CreateObject("standing");
         standing->transform.localPosition = {15, 0, 0};
         standing->AddComponent<Collider>(ColliderShape::Capsule);
         standing->AddComponent<testing::ContactLog>();
       },
       [](Engine& e, int frame) {
         Named(e, "carrier")->transform.localPosition = {-6 + frame * 0.1f, 5, 0};
       },
       {{"volume enter ball"},
        {"volume exit pill"},
        {"volume enter part"},
        {"volume enter held"},
        {"volume exit otherVolume"},
        {"otherVolume enter volume"},
        {"standing enter volume"}}},
      {"a wall that appears and is moved beside a slow volume",
       [](Engine& e) {
         GameObject* car = PhysicsFixture::Body(e, "car", {0, 0, 0}, ColliderShape::Box);
         Rider(e, car, "volume", {}, {4, 2, 6});
         SetActive(PhysicsFixture::Fixed(e, "wall", {5, 0, 2}, {1, 2, 1}, false), false);
         PhysicsFixture::Fixed(e, "zone", {-8, 0, 2}, {1, 2, 1}, true);
       },
       [](Engine& e, int frame) {
         if (frame == 0) PhysicsFixture::Rb(Named(e, "car")).velocity = {0, 0, 1};
         if (frame == 30) SetActive(Named(e, "wall"), true);
         if (frame == 60) Named(e, "wall")->transform.localPosition = {2.4f, 0, 2};
         if (frame == 90) Named(e, "zone")->transform.localPosition = {-2.4f, 0, 2};
         if (frame == 150) SetActive(Named(e, "wall"), false);
       },
       {{"volume enter wall", 60, 61},
        {"volume exit wall", 150, 153},
        {"volume enter zone", 90, 91},
        {"zone enter volume", 90, 91}}},
      {"a car asleep on the ground, a wall put into its volume, and the car woken",
       [](Engine& e) {
         PhysicsFixture::Fixed(e, "ground", {0, -0.5f, 0}, {40, 1, 40}, false);
         GameObject* car = PhysicsFixture::Body(e, "car", {0, 0.5f, 0}, ColliderShape::Box, true);
         Rider(e, car, "volume", {}, {4, 2, 6});
         PhysicsFixture::Fixed(e, "wall", {10, 0.5f, 0}, {1, 1, 1}, false);
       },
       [](Engine& e, int frame) {
         if (frame == 170) Named(e, "wall")->transform.localPosition = {1.5f, 0.5f, 0};
         if (frame == 200) PhysicsFixture::Rb(Named(e, "car")).velocity = {0, 0, 0.5f};
       },
       // The wall meets the volume only once the car wakes: a pair of which neither side is awake is not tested.
       {{"volume enter ground", 0, 1}, {"volume enter wall", 200, 201}}},
      {"a car that fell asleep on the ground, its volume moved on it by the game to reach a zone",
       [](Engine& e) {
         PhysicsFixture::Fixed(e, "ground", {0, -0.5f, 0}, {40, 1, 40}, false);
         Rider(e, PhysicsFixture::Body(e, "car", {0, 3, 0}, ColliderShape::Box, true), "volume", {}, {2, 2, 2});
         PhysicsFixture::Fixed(e, "zone", {3.5f, 0.3f, 0}, {1, 0.4f, 1}, true);
       },
       [](Engine& e, int frame) {
         if (frame == 200) Named(e, "volume")->transform.localPosition = {2.5f, 0, 0};
       },
       {{"volume enter ground", 30, 60}, {"volume enter zone", 200, 201}}},
      {"two cars asleep side by side, each volume over the other car, and a ball rolled between them",
       [](Engine& e) {
         PhysicsFixture::Fixed(e, "ground", {0, -0.5f, 0}, {40, 1, 40}, false);
         Rider(e, PhysicsFixture::Body(e, "carA", {0, 0.5f, 0}, ColliderShape::Box, true), "volumeA", {}, {6, 2, 6});
         Rider(e, PhysicsFixture::Body(e, "carB", {3, 0.5f, 0}, ColliderShape::Box, true), "volumeB", {}, {6, 2, 6});
         PhysicsFixture::Body(e, "ball", {1.5f, 0.5f, -15}, ColliderShape::Sphere);
       },
       [](Engine& e, int frame) {
         if (frame == 160) PhysicsFixture::Rb(Named(e, "ball")).velocity = {0, 0, 15};
       },
       // Asleep, they keep meeting each other: nothing leaves until the ball has passed.
       {{"volumeA enter carB", 0, 1},
        {"volumeB enter volumeA", 0, 1},
        {"volumeA enter ball", 200, 210},
        {"volumeB exit ball", 230, 240}}},
  };
  for (const SmallWorld& w : worlds) {
    std::vector<std::string> reference = Play(w, true);
    std::vector<std::string> apart = Play(w, false);
    EXPECT_EQ(reference.back(), "tested apart: 0") << w.name;
    EXPECT_NE(apart.back(), "tested apart: 0") << w.name;
    apart.pop_back();
    reference.pop_back();
    EXPECT_EQ(apart, reference) << w.name;
    for (const auto& must : w.musts)
      EXPECT_TRUE(Holds(reference, must.what, must.from, must.to)) << w.name << ": " << must.what;
  }
}

}  // namespace
}  // namespace patrol
