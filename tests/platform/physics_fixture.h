#pragma once
// A small engine with the physics system and a behaviour that records the contacts it receives.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/colliders.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/vehicle_physics.h"

namespace patrol::testing {

// Every contact as "enter OTHER", "exit OTHER" or "collide OTHER", in the order received.
class ContactLog : public Behaviour {
 public:
  std::vector<std::string> events;
  std::vector<Vector3> points;
  void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.gameObject().name); }
  void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.gameObject().name); }
  void OnCollisionEnter(const Collision& c) override {
    events.push_back("collide " + c.gameObject->name);
    points.push_back(c.point);
  }
};

struct PhysicsFixture {
  Host host;
  std::unique_ptr<Engine> engine;
  physics::PhysicsSystem* physics = nullptr;
  std::function<void(Engine&)> buildB = [](Engine&) {};
  bool ridersInBroadphase = false;  // given to the physics system before the first frame

  Engine& Launch(std::function<void(Engine&)> build) {
    EngineConfig config;
    config.buildList = {{"A", std::move(build)}, {"B", [this](Engine& e) { buildB(e); }}};
    engine = std::make_unique<Engine>(config, host);
    physics = &physics::PhysicsSystem::AddTo(*engine);
    physics->ridersInBroadphase = ridersInBroadphase;
    engine->Launch();
    return *engine;
  }
  void Run(double seconds, double step = 1.0 / 60) {
    for (long i = 0, n = std::lround(seconds / step); i < n; ++i) engine->Frame(step);
  }

  // A rigid body with a collider of `shape`, and a contact log.
  static GameObject* Body(Engine& e, const std::string& name, Vector3 at, ColliderShape shape = ColliderShape::Sphere,
                          bool gravity = false) {
    GameObject* o = e.CreateObject(name);
    o->transform.localPosition = at;
    auto* rb = o->AddComponent<Rigidbody>();
    rb->useGravity = gravity;
    o->AddComponent<Collider>(shape);
    o->AddComponent<ContactLog>();
    return o;
  }
  // A collider without a rigid body: a wall, the ground or (as a trigger) a zone.
  static GameObject* Fixed(Engine& e, const std::string& name, Vector3 at, Vector3 size, bool trigger) {
    GameObject* o = e.CreateObject(name);
    o->transform.localPosition = at;
    o->AddComponent<Collider>(ColliderShape::Box, trigger)->size = size;
    o->AddComponent<ContactLog>();
    return o;
  }
  static std::vector<std::string>& Events(GameObject* o) { return o->GetComponent<ContactLog>()->events; }
  static Rigidbody& Rb(GameObject* o) { return *o->GetComponent<Rigidbody>(); }
};

// One player car on a wide ground slab, engine started, settled on its springs, the held inputs cleared before
// and after; `extra` adds to the world as it is built.
struct CarOnGroundFixture : PhysicsFixture {
  GameObject* car = nullptr;
  VehicleController* vc = nullptr;

  explicit CarOnGroundFixture(std::function<void(Engine&)> extra = [](Engine&) {}) {
    Input::Reset();
    Launch([this, extra](Engine& e) {
      PhysicsFixture::Fixed(e, "ground", {0, -0.5f, 0}, {2000, 1, 2000}, false);
      car = e.CreateObject("car");
      car->transform.localPosition = {0, 0.8f, 0};
      car->AddComponent<Rigidbody>()->mass = 1500;
      car->AddComponent<Collider>(ColliderShape::Box)->size = {2, 1.5f, 4.6f};
      vc = car->AddComponent<VehicleController>();
      car->AddComponent<ContactLog>();
      extra(e);
    });
    VehicleKit::SetActivePlayerVehicle(vc);
    vc->StartEngine();
    Run(1);  // settles on its springs
  }
  ~CarOnGroundFixture() {
    Input::Reset();
    VehicleKit::SetActivePlayerVehicle(nullptr);
  }
  Rigidbody& rb() const { return *car->GetComponent<Rigidbody>(); }
};

}  // namespace patrol::testing
