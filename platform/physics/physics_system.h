#pragma once
// The physics of a scene on Bullet: one world per scene, stepped at a fixed 60 Hz on scaled time, kept in step
// with the scene's Rigidbody and Collider components, raising trigger and collision events after each step.
//
// Each frame: the scene is swept (new, changed, hidden, disabled and destroyed colliders and bodies take effect at
// once, and what leaves ends its trigger pairs with trigger left; only the places of the hierarchy the engine
// reports changed are walked again, a scene load empties the world), the game's writes reach Bullet (teleports,
// velocities, impulses, mass, gravity, kinematic), the fixed steps due run (drag first, as
// velocity x 1 / (1 + drag x step); triggers riding on bodies are tested apart just before each, see
// RidingTriggers), poses and velocities go back to the game, then the contacts are raised.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/contacts.h"
#include "platform/physics/physics_object.h"
#include "platform/physics/riding_triggers.h"

namespace patrol::physics {

// Something that moves bodies by its own rules (vehicles, characters), called around every fixed step.
class Actuator {
 public:
  virtual ~Actuator() = default;
  // After each sweep, with every body of the scene in the world.
  virtual void Sync(class PhysicsSystem& physics, Engine& engine) = 0;
  // Before each fixed step of `step` seconds.
  virtual void BeforeStep(PhysicsSystem& physics, double step) = 0;
  // The world is about to be rebuilt or destroyed: drop every Bullet object kept.
  virtual void Clear(PhysicsSystem& physics) = 0;
};

class VehiclePhysics;

class PhysicsSystem : public FrameSystem, private Engine::StructureWatcher {
 public:
  static constexpr double kFixedStep = 1.0 / 60;
  static constexpr int kMaxStepsPerFrame = 120;
  static constexpr float kGravity = -9.81f;

  explicit PhysicsSystem(Engine& engine);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // Adds a physics system to the engine (before its launch, or at any later frame) and returns it.
  static PhysicsSystem& AddTo(Engine& engine);
  // The engine's physics system, or null.
  static PhysicsSystem* Of(const Engine& engine);

  void Step(Engine& engine, double scaledDelta) override;
  // While false, the system does nothing at all: contacts come only from whoever raises them by hand.
  bool running = true;
  // Triggers riding on bodies stand in Bullet's broadphase like any other object instead of being tested apart:
  // the slower way, which the tests compare with. Set before the world takes its first trigger.
  bool ridersInBroadphase = false;

  btDiscreteDynamicsWorld& world() { return *world_; }
  // The Bullet body of a rigid body that is in the world, or null.
  btRigidBody* BodyOf(const Rigidbody& rb) const;
  void AddActuator(std::unique_ptr<Actuator> actuator) { actuators_.push_back(std::move(actuator)); }
  // This sweep's bodies in the world, in scene order.
  const std::vector<PhysicsObject*>& bodies() const { return bodies_; }
  // The wheels of the scene's vehicle controllers.
  const class VehiclePhysics& vehicles() const { return *vehicles_; }
  uint64_t stepCount() const { return steps_; }
  // How many times a fixed solid joined, left or moved in the world: what was gathered of them stays good while
  // this stays the same.
  uint64_t fixedChanges() const { return fixedChanges_; }
  size_t objectCount() const { return objects_.size(); }
  // How many objects of the hierarchy the last change to it made the system look at.
  size_t objectsLookedAt() const { return lookedAt_; }
  const Contacts& contacts() const { return contacts_; }
  const RidingTriggers& ridingTriggers() const { return *riding_; }

 private:
  struct Wanted {
    Role role;
    Object* owner;
    GameObject* frame;
    Rigidbody* rigidbody;
    std::vector<Collider*> colliders;
    GameObject* listed = nullptr;  // the object the owner is a component of
    Ref<Object> alive;             // the owner, while it exists
    bool fresh = true;             // listed since the last sweep
    // Found at the last sweep; good until the hierarchy changes.
    PhysicsObject* made = nullptr;
    PhysicsObject* carrier = nullptr;
  };

  void MakeWorld();
  void ClearWorld();
  void StructureChangedAt(GameObject* at) override;
  void Sweep(Engine& engine);
  void ListAll(Engine& engine);
  void ListAgain(Engine& engine, std::vector<const Object*>& leaving);
  void Walk(GameObject& o, int body, std::vector<Wanted>& out);
  void Reconcile(Wanted& w, bool restructured);
  void NoteRoleChanges();
  using Objects = std::unordered_map<const Object*, std::unique_ptr<PhysicsObject>>;
  void RemoveObjectsWhere(const std::function<bool(const PhysicsObject&)>& leaves);
  void Remove(std::vector<Objects::iterator>& leaving);
  PhysicsObject& Create(Wanted& w, std::vector<ShapeKey> keys);
  void AddToWorld(PhysicsObject& po);
  void RemoveFromWorld(PhysicsObject& po);
  void AddFixed(btCollisionObject& object, int group);
  void RemoveFixed(btCollisionObject& object);
  void SyncBody(PhysicsObject& po, Rigidbody& rb);
  void SetKinematic(PhysicsObject& po, bool kinematic);
  void SetMass(PhysicsObject& po, float mass);
  void SyncPlaced(PhysicsObject& po);
  void FollowCarriers();
  void ApplyDrag(double step);
  void WriteBack(bool stepped, double alpha);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> triggerPairs_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<RidingTriggers> riding_;

  Objects objects_;
  std::vector<PhysicsObject*> bodies_;  // this sweep's bodies, in scene order
  std::vector<PhysicsObject*> riders_;  // this sweep's triggers that ride on bodies
  std::unordered_set<const Collider*> inWorld_;
  std::vector<Wanted> wanted_;
  std::vector<size_t> changing_;  // the entries of wanted_ that may change between hierarchy changes
  std::vector<std::unique_ptr<Actuator>> actuators_;
  VehiclePhysics* vehicles_ = nullptr;
  Contacts contacts_;
  Engine& engine_;
  uint64_t sceneLoads_ = UINT64_MAX;  // the engine's count of scene loads the world was built for
  // Where the hierarchy changed since the last sweep (each place the nearest body above it, or itself), or anywhere.
  std::vector<Ref<GameObject>> changedAt_;
  bool changedAnywhere_ = true;
  size_t lookedAt_ = 0;
  double accumulator_ = 0;
  uint64_t steps_ = 0;
  uint64_t fixedChanges_ = 0;
  uint64_t sweep_ = 0;
  uint64_t made_ = 0;  // physics objects made so far
};

}  // namespace patrol::physics
