#include "platform/physics/physics_system.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>

#include "platform/log.h"
#include "platform/math.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/ai_driving.h"
#include "platform/physics/character_physics.h"
#include "platform/physics/trigger_overlap.h"
#include "platform/physics/vehicle_physics.h"

namespace patrol::physics {
namespace {

std::vector<std::pair<const Engine*, PhysicsSystem*>>& Systems() {
  static std::vector<std::pair<const Engine*, PhysicsSystem*>> systems;
  return systems;
}

// A kinematic body moved further than this in one frame was put there, not driven there: it pushes nothing.
constexpr btScalar kTeleport = 1.0f;
constexpr float kMinMass = 0.001f;

float UsableMass(float mass) { return mass > 0 ? mass : kMinMass; }

bool SameRotation(const Quaternion& a, const Quaternion& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

btTransform Between(const btTransform& from, const btTransform& to, btScalar t) {
  btTransform out;
  out.setOrigin(from.getOrigin().lerp(to.getOrigin(), t));
  out.setRotation(from.getRotation().slerp(to.getRotation(), t));
  return out;
}

// A trigger riding on a body never meets that body (its contacts would be dropped anyway): the pair is not tested.
class Dispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    auto* pa = static_cast<const PhysicsObject*>(a->getUserPointer());
    auto* pb = static_cast<const PhysicsObject*>(b->getUserPointer());
    if (pa && pb && (pa->role == Role::Trigger || pb->role == Role::Trigger) && pa->rigidbody &&
        pa->rigidbody.get() == pb->rigidbody.get())
      return false;
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine) {
  engine.Watch(this);
  MakeWorld();
  AddActuator(std::make_unique<AiDriving>());  // writes the AI cars' inputs before the vehicles read them
  auto vehicles = std::make_unique<VehiclePhysics>();
  vehicles_ = vehicles.get();
  AddActuator(std::move(vehicles));
  AddActuator(std::make_unique<CharacterPhysics>());
  Systems().push_back({&engine, this});
}

PhysicsSystem::~PhysicsSystem() {
  engine_.Unwatch(this);
  ClearWorld();
  std::erase_if(Systems(), [this](const auto& s) { return s.second == this; });
}

PhysicsSystem& PhysicsSystem::AddTo(Engine& engine) {
  if (PhysicsSystem* existing = Of(engine)) return *existing;
  auto system = std::make_unique<PhysicsSystem>(engine);
  PhysicsSystem& ref = *system;
  engine.AddSystem(std::move(system));
  return ref;
}

PhysicsSystem* PhysicsSystem::Of(const Engine& engine) {
  for (auto& [e, s] : Systems())
    if (e == &engine) return s;
  return nullptr;
}

btRigidBody* PhysicsSystem::BodyOf(const Rigidbody& rb) const {
  auto it = objects_.find(&rb);
  return it != objects_.end() && it->second->added ? it->second->body() : nullptr;
}

// --- World ---

void PhysicsSystem::MakeWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<Dispatcher>(config_.get());
  triggerPairs_ = UseTriggerOverlaps(*dispatcher_, *config_);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ =
      std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(btVector3(0, kGravity, 0));
  world_->setForceUpdateAllAabbs(false);  // what does not move keeps its bounds; moves update them one by one
  riding_ = std::make_unique<RidingTriggers>(*config_, *broadphase_);
}

void PhysicsSystem::ClearWorld() {
  for (auto& a : actuators_) a->Clear(*this);
  riding_.reset();  // its pairs all end with it
  for (auto& [owner, po] : objects_) RemoveFromWorld(*po);
  objects_.clear();
  bodies_.clear();
  riders_.clear();
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  triggerPairs_.clear();
  config_.reset();
}

void PhysicsSystem::AddToWorld(PhysicsObject& po) {
  if (po.added) return;
  int g = group::kStatic;
  if (po.role == Role::Body) g = po.keys.empty() ? 0 : (po.kinematic ? group::kKinematic : group::kDynamic);
  if (po.role == Role::Trigger) g = po.rigidbody ? group::kBodyTrigger : group::kStaticTrigger;
  po.riding = g == group::kBodyTrigger && !ridersInBroadphase;
  if (btRigidBody* body = po.body())
    world_->addRigidBody(body, g, MaskOf(g));
  else if (po.riding)
    riding_->Add(*po.object);
  else if (po.role == Role::Static)
    AddFixed(*po.object, g);
  else
    world_->addCollisionObject(po.object.get(), g, MaskOf(g));
  if (po.role != Role::Body && !po.riding) riding_->FixedChanged();
  po.added = true;
}

// A static solid stands in the broadphase's tree alone, out of the world's list of objects: Bullet walks that list
// several times a step (bounds, islands, kinematic state) though a static solid never takes part. It meets what
// moves in the same tree, in the same order, as an object of the list would.
void PhysicsSystem::AddFixed(btCollisionObject& object, int group) {
  btVector3 lo, hi;
  ++fixedChanges_;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  object.setBroadphaseHandle(broadphase_->createProxy(lo, hi, object.getCollisionShape()->getShapeType(), &object,
                                                      group, MaskOf(group), dispatcher_.get()));
}

void PhysicsSystem::RemoveFixed(btCollisionObject& object) {
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (!proxy) return;
  ++fixedChanges_;
  broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
  broadphase_->destroyProxy(proxy, dispatcher_.get());
  object.setBroadphaseHandle(nullptr);
}

void PhysicsSystem::RemoveFromWorld(PhysicsObject& po) {
  if (!po.added) return;
  po.added = false;
  if (po.riding) {
    if (riding_) riding_->Remove(*po.object);
    return;
  }
  if (riding_) riding_->Forget(*po.object);
  if (btRigidBody* body = po.body())
    world_->removeRigidBody(body);
  else if (po.role == Role::Static)
    RemoveFixed(*po.object);
  else
    world_->removeCollisionObject(po.object.get());
}

// --- Sweep ---

namespace {

// Past this many places changed at once, the whole hierarchy is listed again instead.
constexpr size_t kMostPlaces = 64;

// Whether `a` comes before `b` in the walk of the hierarchy (an object before what lies below it); neither lies
// below the other or is the other.
bool ComesBefore(const Engine& engine, const GameObject* a, const GameObject* b) {
  std::vector<const GameObject*> pa, pb;  // from the object up to its root
  for (const GameObject* o = a; o; o = o->parent()) pa.push_back(o);
  for (const GameObject* o = b; o; o = o->parent()) pb.push_back(o);
  auto ia = pa.rbegin(), ib = pb.rbegin();
  while (ia != pa.rend() && ib != pb.rend() && *ia == *ib) ++ia, ++ib;
  if (ia == pa.rend() || ib == pb.rend()) return ia == pa.rend() && ib != pb.rend();  // a above b
  const GameObject* parent = (*ia)->parent();
  for (const auto& o : parent ? parent->children() : engine.roots()) {
    if (o.get() == *ia) return true;
    if (o.get() == *ib) return false;
  }
  return false;
}

}  // namespace

// A change is listed again from the nearest body above it, whose collision shape may hold colliders from there.
void PhysicsSystem::StructureChangedAt(GameObject* at) {
  if (changedAnywhere_) return;
  if (!at || changedAt_.size() >= kMostPlaces) {
    changedAnywhere_ = true;
    changedAt_.clear();
    return;
  }
  GameObject* place = at;
  for (GameObject* p = at->parent(); p; p = p->parent())
    if (p->GetComponent<Rigidbody>()) {
      place = p;
      break;
    }
  if (changedAt_.empty() || changedAt_.back().get() != place) changedAt_.push_back(place);
}

void PhysicsSystem::Sweep(Engine& engine) {
  ++sweep_;
  if (engine.sceneLoads() != sceneLoads_) {
    if (!objects_.empty()) {
      ClearWorld();
      MakeWorld();
    }
    wanted_.clear();
    changing_.clear();
    sceneLoads_ = engine.sceneLoads();
    accumulator_ = 0;
    changedAnywhere_ = true;
  }
  // What changed in the hierarchy is listed again, and a collider turned into a trigger or back where it stands;
  // otherwise the same objects are brought up to date.
  bool restructured = false, all = false;
  std::vector<const Object*> leaving;  // owners whose entries were taken out of the list
  for (int pass = 0; pass < 2; ++pass) {
    if (!changedAnywhere_ && changedAt_.empty()) NoteRoleChanges();  // every listed collider exists
    if (!changedAnywhere_ && changedAt_.empty()) break;
    if (changedAnywhere_) {
      // Destroyed owners leave first, so that a new component at a freed address is not taken for one of them.
      RemoveObjectsWhere([](const PhysicsObject& po) { return !po.owner; });
      ListAll(engine);
      all = true;
    } else {
      ListAgain(engine, leaving);
    }
    changedAnywhere_ = false;
    changedAt_.clear();
    restructured = true;
    // What never moves is brought up to date only when it is listed again; the rest is listed apart.
    changing_.clear();
    for (size_t i = 0; i < wanted_.size(); ++i)
      if (wanted_[i].role != Role::Static || !wanted_[i].frame->isStatic) changing_.push_back(i);
  }
  bodies_.clear();
  riders_.clear();
  if (restructured) {
    if (all) inWorld_.clear();
    size_t next = 0;  // in changing_
    for (size_t i = 0; i < wanted_.size(); ++i) {
      Wanted& w = wanted_[i];
      const bool changing = next < changing_.size() && changing_[next] == i;
      next += changing;
      if (w.fresh) {
        Reconcile(w, true);
        w.fresh = false;
        inWorld_.insert(w.colliders.begin(), w.colliders.end());
      } else if (changing) {
        Reconcile(w, false);
      }
    }
    if (all) {
      RemoveObjectsWhere([this](const PhysicsObject& po) { return po.seen != sweep_; });
    } else {
      // What was taken out and not listed again leaves.
      std::sort(leaving.begin(), leaving.end());
      leaving.erase(std::unique(leaving.begin(), leaving.end()), leaving.end());
      std::vector<Objects::iterator> gone;
      for (const Object* owner : leaving) {
        auto it = objects_.find(owner);
        if (it != objects_.end() && it->second->seen != sweep_) gone.push_back(it);
      }
      Remove(gone);
    }
    contacts_.Forget([this](const Collider* c) { return inWorld_.count(c) > 0; });
  } else {
    for (size_t i : changing_) Reconcile(wanted_[i], false);
  }
  FollowCarriers();
}

void PhysicsSystem::ListAll(Engine& engine) {
  wanted_.clear();
  lookedAt_ = 0;
  for (auto& r : engine.roots()) Walk(*r, -1, wanted_);
}

// Only the places that changed are walked again: what was listed from there is taken out, and what they hold now
// takes its place in the order of the hierarchy, as a walk of all of it would list it.
void PhysicsSystem::ListAgain(Engine& engine, std::vector<const Object*>& leaving) {
  // Destroyed owners leave first, so that a new component at a freed address is not taken for one of them.
  std::vector<Objects::iterator> dead;
  for (const Wanted& w : wanted_) {
    auto it = w.alive ? objects_.end() : objects_.find(w.owner);
    if (it != objects_.end() && !it->second->owner) dead.push_back(it);
  }
  Remove(dead);
  std::unordered_set<const GameObject*> places;
  for (const Ref<GameObject>& p : changedAt_)
    if (p) places.insert(p.get());
  // A place below another is walked with it.
  std::vector<GameObject*> walks;
  for (const Ref<GameObject>& p : changedAt_) {
    bool below = false;
    for (const GameObject* a = p ? p->parent() : nullptr; a && !below; a = a->parent()) below = places.count(a) > 0;
    if (p && !below && std::find(walks.begin(), walks.end(), p.get()) == walks.end()) walks.push_back(p.get());
  }
  auto inPlace = [&](const GameObject* o) {
    for (; o; o = o->parent())
      if (places.count(o)) return true;
    return false;
  };
  std::erase_if(wanted_, [&](const Wanted& w) {
    if (w.alive && !inPlace(w.listed)) return false;
    for (const Collider* c : w.colliders) inWorld_.erase(c);
    if (w.alive) leaving.push_back(w.owner);
    return true;
  });
  lookedAt_ = 0;
  for (GameObject* place : walks) {
    if (!place->activeInHierarchy() || place->destroying()) continue;
    std::vector<Wanted> found;
    Walk(*place, -1, found);
    auto at = std::partition_point(wanted_.begin(), wanted_.end(),
                                   [&](const Wanted& w) { return ComesBefore(engine, w.listed, place); });
    wanted_.insert(at, std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  }
}

// The engine tells of no change when a collider's trigger flag is written: the listed ones are looked at, but an
// object marked as never moving keeps its colliders as they were built.
void PhysicsSystem::NoteRoleChanges() {
  for (size_t i : changing_)
    for (Collider* c : wanted_[i].colliders)
      if (c->isTrigger != (wanted_[i].role == Role::Trigger)) StructureChangedAt(&c->gameObject());
}

// The world keeps its objects in an array that each removal reorders, so they leave in the order of that array
// (last first), then the static solids by their age in the broadphase (youngest first), instead of the address
// order of the map: the run stays the same wherever the objects were allocated.
void PhysicsSystem::RemoveObjectsWhere(const std::function<bool(const PhysicsObject&)>& leaves) {
  std::vector<Objects::iterator> leaving;
  for (auto it = objects_.begin(); it != objects_.end(); ++it)
    if (leaves(*it->second)) leaving.push_back(it);
  Remove(leaving);
}

void PhysicsSystem::Remove(std::vector<Objects::iterator>& leaving) {
  std::sort(leaving.begin(), leaving.end(), [](const auto& a, const auto& b) {
    auto order = [](const PhysicsObject& po) {
      const btBroadphaseProxy* proxy = po.object ? po.object->getBroadphaseHandle() : nullptr;
      return std::pair(po.object ? po.object->getWorldArrayIndex() : -1, proxy ? proxy->m_uniqueId : -1);
    };
    return order(*a->second) > order(*b->second);
  });
  for (auto it : leaving) {
    RemoveFromWorld(*it->second);
    objects_.erase(it);
  }
}

// Lists what should be in the world: every rigid body active in hierarchy with the solid colliders on it and
// below it, and every enabled collider that is a trigger or stands on its own.
void PhysicsSystem::Walk(GameObject& o, int body, std::vector<Wanted>& out) {
  ++lookedAt_;
  if (!o.activeSelf() || o.destroying()) return;
  if (auto* rb = o.GetComponent<Rigidbody>()) {
    out.push_back({Role::Body, rb, &o, rb, {}, &o, rb});
    body = static_cast<int>(out.size()) - 1;
  }
  for (auto& c : o.components()) {
    auto* col = detail::Kinship<Collider>::Of(c.get());
    if (!col || !col->enabled()) continue;
    Rigidbody* rb = body >= 0 ? out[body].rigidbody : nullptr;
    GameObject* frame = body >= 0 ? out[body].frame : &o;
    if (col->isTrigger)
      out.push_back({Role::Trigger, col, frame, rb, {col}, &o, col});
    else if (rb)
      out[body].colliders.push_back(col);
    else
      out.push_back({Role::Static, col, &o, nullptr, {col}, &o, col});
  }
  for (auto& child : o.children()) Walk(*child, body, out);
}

void PhysicsSystem::Reconcile(Wanted& w, bool restructured) {
  PhysicsObject* po = w.made;
  if (restructured || !po) {
    auto it = objects_.find(w.owner);
    po = it != objects_.end() ? it->second.get() : nullptr;
    if (po && (po->role != w.role || po->rigidbody.get() != w.rigidbody || po->frame != w.frame)) {
      RemoveFromWorld(*po);
      objects_.erase(it);
      po = nullptr;
    }
  }
  if (po && w.role == Role::Static && w.frame->isStatic && po->colliders.size() == 1 &&
      po->colliders[0].get() == w.colliders[0]) {
    po->seen = sweep_;  // in the world already, where it stays
    w.made = po;
    return;
  }
  // The shape is built again only when a collider or what its piece depends on changed (each frame, nothing).
  bool same = po && po->colliders.size() == w.colliders.size();
  for (size_t i = 0; same && i < w.colliders.size(); ++i)
    same = po->colliders[i].get() == w.colliders[i] && po->keys[i].SameAs(KeyOf(*w.colliders[i], *w.frame));
  if (!same) {
    std::vector<ShapeKey> keys;
    for (Collider* c : w.colliders) keys.push_back(KeyOf(*c, *w.frame));
    if (!po) {
      po = &Create(w, std::move(keys));
    } else {
      RemoveFromWorld(*po);
      po->colliders.assign(w.colliders.begin(), w.colliders.end());
      po->BuildShape(std::move(keys));
      if (po->role == Role::Body) SetMass(*po, po->mass);
      if (po->role != Role::Body) po->Place(po->worldPose);
      // Awake, so that a trigger riding on a sleeping body is put in its new place on it.
      if (po->role == Role::Trigger) po->object->forceActivationState(DISABLE_DEACTIVATION);
      AddToWorld(*po);
    }
  }
  po->seen = sweep_;
  w.made = po;
  if (po->role == Role::Body) {
    bodies_.push_back(po);
    SyncBody(*po, *w.rigidbody);
  } else if (po->role == Role::Trigger && w.rigidbody) {
    if (restructured || !w.carrier) {
      auto carrier = objects_.find(w.rigidbody);
      w.carrier = carrier != objects_.end() ? carrier->second.get() : nullptr;
    }
    po->carrier = w.carrier;
    riders_.push_back(po);
  } else {
    SyncPlaced(*po);
  }
}

PhysicsObject& PhysicsSystem::Create(Wanted& w, std::vector<ShapeKey> keys) {
  auto po = std::make_unique<PhysicsObject>();
  po->role = w.role;
  po->serial = ++made_;
  po->owner = w.owner;
  po->frame = w.frame;
  po->rigidbody = w.rigidbody;
  po->colliders.assign(w.colliders.begin(), w.colliders.end());
  po->BuildShape(std::move(keys));
  btTransform pose = WorldPose(w.frame->transform);
  if (w.role == Role::Body) {
    Rigidbody& rb = *w.rigidbody;
    if (rb.mass <= 0) Log::Warning("Rigidbody of " + w.frame->name + " has no positive mass; it moves as a light one");
    btVector3 inertia(0, 0, 0);
    po->shape->calculateLocalInertia(UsableMass(rb.mass), inertia);
    btRigidBody::btRigidBodyConstructionInfo info(UsableMass(rb.mass), nullptr, po->shape, inertia);
    info.m_startWorldTransform = pose;
    info.m_linearDamping = 0;  // drag is applied by the system, the game's way
    info.m_angularDamping = 0;
    auto body = std::make_unique<btRigidBody>(info);
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0, kGravity, 0));
    body->setLinearVelocity(ToBt(rb.velocity));
    body->setAngularVelocity(ToBt(rb.angularVelocity));
    po->mass = rb.mass;
    po->velocity = rb.velocity;
    po->angularVelocity = rb.angularVelocity;
    po->object = std::move(body);
  } else if (w.role == Role::Trigger) {
    auto ghost = std::make_unique<btGhostObject>();
    ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    ghost->setActivationState(DISABLE_DEACTIVATION);
    po->object = std::move(ghost);
  } else {
    po->object = std::make_unique<btCollisionObject>();
    po->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // Asleep like Bullet's own static bodies: its bounds are refreshed only when the game moves it, and its
    // pairs with sleeping bodies are not tested again.
    po->object->setActivationState(ISLAND_SLEEPING);
  }
  po->object->setCollisionShape(po->shape);
  po->object->setWorldTransform(pose);
  if (w.role != Role::Body) po->Place(pose);
  po->object->setUserPointer(po.get());
  po->worldPose = pose;
  po->previousPose = pose;
  po->localPosition = w.frame->transform.localPosition;
  po->localRotation = w.frame->transform.localRotation;
  AddToWorld(*po);
  PhysicsObject& ref = *po;
  objects_[w.owner] = std::move(po);
  return ref;
}

// --- Game to Bullet ---

void PhysicsSystem::SyncBody(PhysicsObject& po, Rigidbody& rb) {
  btRigidBody* body = po.body();
  if (rb.isKinematic != po.kinematic) SetKinematic(po, rb.isKinematic);
  if (rb.mass != po.mass) SetMass(po, rb.mass);
  if (rb.useGravity != po.gravity) {
    po.gravity = rb.useGravity;
    body->setGravity(btVector3(0, po.gravity ? kGravity : 0, 0));
    body->activate(true);
  }
  Transform& t = po.frame->transform;
  bool moved = t.localPosition != po.localPosition || !SameRotation(t.localRotation, po.localRotation);
  if (po.kinematic) {
    btTransform target = WorldPose(t);
    if ((target.getOrigin() - body->getWorldTransform().getOrigin()).length() > kTeleport)
      body->setInterpolationWorldTransform(target);
    body->setWorldTransform(target);
  } else if (moved) {
    btTransform p = WorldPose(t);
    body->setWorldTransform(p);
    body->setInterpolationWorldTransform(p);
    po.previousPose = p;
    body->activate(true);
  }
  if (!po.kinematic && (rb.velocity != po.velocity || rb.angularVelocity != po.angularVelocity)) {
    body->setLinearVelocity(ToBt(rb.velocity));
    body->setAngularVelocity(ToBt(rb.angularVelocity));
    body->activate(true);
  }
  po.localPosition = t.localPosition;
  po.localRotation = t.localRotation;
  po.velocity = rb.velocity;
  po.angularVelocity = rb.angularVelocity;
}

void PhysicsSystem::SetKinematic(PhysicsObject& po, bool kinematic) {
  btRigidBody* body = po.body();
  RemoveFromWorld(po);
  po.kinematic = kinematic;
  if (kinematic) {
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setMassProps(0, btVector3(0, 0, 0));
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setInterpolationWorldTransform(body->getWorldTransform());
    body->forceActivationState(ACTIVE_TAG);
    body->activate(true);
    SetMass(po, po.mass);
  }
  body->updateInertiaTensor();
  AddToWorld(po);
}

void PhysicsSystem::SetMass(PhysicsObject& po, float mass) {
  po.mass = mass;
  if (po.kinematic) return;
  btRigidBody* body = po.body();
  btVector3 inertia(0, 0, 0);
  po.shape->calculateLocalInertia(UsableMass(mass), inertia);
  body->setMassProps(UsableMass(mass), inertia);
  body->setGravity(btVector3(0, po.gravity ? kGravity : 0, 0));
  body->updateInertiaTensor();
}

// Static colliders and triggers follow their objects when the game moves them.
void PhysicsSystem::SyncPlaced(PhysicsObject& po) {
  btTransform p = WorldPose(po.frame->transform);
  if (p == po.worldPose) return;
  po.Place(p);
  if (!po.added) return;
  world_->updateSingleAabb(po.object.get());
  if (po.role == Role::Static) ++fixedChanges_;
  riding_->FixedChanged();
}

// Triggers riding on bodies follow them, and sleep while they sleep (a sleeping pair is not tested again). One that
// fell asleep with its body stays where it was put then: a sleeping body does not move.
void PhysicsSystem::FollowCarriers() {
  for (PhysicsObject* rider : riders_) {
    if (!rider->carrier || !rider->carrier->object) continue;
    const btCollisionObject& carrier = *rider->carrier->object;
    const int state = carrier.getActivationState() == ISLAND_SLEEPING ? ISLAND_SLEEPING : DISABLE_DEACTIVATION;
    if (state == ISLAND_SLEEPING && rider->object->getActivationState() == ISLAND_SLEEPING) continue;
    rider->object->setWorldTransform(carrier.getWorldTransform() * rider->place);
    if (rider->object->getActivationState() == state) continue;
    rider->object->forceActivationState(state);
    // Bullet's broadphase brings up to date only the bounds of what is awake.
    if (state == ISLAND_SLEEPING && !rider->riding && rider->added) world_->updateSingleAabb(rider->object.get());
  }
}

// --- Stepping ---

void PhysicsSystem::Step(Engine& engine, double scaledDelta) {
  if (!running) return;
  Sweep(engine);
  for (auto& a : actuators_) a->Sync(*this, engine);
  accumulator_ += std::max(0.0, scaledDelta);
  int due = SaturatingInt<int>((accumulator_ + 1e-9) / kFixedStep);
  if (due > kMaxStepsPerFrame) {
    due = kMaxStepsPerFrame;
    accumulator_ = due * kFixedStep;
  }
  accumulator_ = std::max(0.0, accumulator_ - due * kFixedStep);
  for (int i = 0; i < due; ++i) {
    for (PhysicsObject* po : bodies_) po->previousPose = po->object->getWorldTransform();
    ApplyDrag(kFixedStep);
    for (auto& a : actuators_) a->BeforeStep(*this, kFixedStep);
    FollowCarriers();
    riding_->Test(bodies_, world_->getDispatchInfo());  // where Bullet's own pair tests of the step will look
    world_->stepSimulation(btScalar(kFixedStep), 0, btScalar(kFixedStep));
    ++steps_;
    contacts_.Collect({dispatcher_.get(), &riding_->dispatcher()});
  }
  WriteBack(due > 0, accumulator_ / kFixedStep);
  contacts_.Dispatch(engine);
}

void PhysicsSystem::ApplyDrag(double step) {
  for (PhysicsObject* po : bodies_) {
    Rigidbody* rb = po->rigidbody.get();
    if (po->kinematic || !rb) continue;
    btRigidBody* body = po->body();
    if (rb->drag > 0) body->setLinearVelocity(body->getLinearVelocity() * btScalar(1 / (1 + rb->drag * step)));
    if (rb->angularDrag > 0)
      body->setAngularVelocity(body->getAngularVelocity() * btScalar(1 / (1 + rb->angularDrag * step)));
  }
}

void PhysicsSystem::WriteBack(bool stepped, double alpha) {
  for (PhysicsObject* po : bodies_) {
    Rigidbody* rb = po->rigidbody.get();
    if (!rb) continue;
    if (po->kinematic) {
      rb->velocity = po->velocity = {};
      rb->angularVelocity = po->angularVelocity = {};
      continue;
    }
    if (!stepped && rb->interpolation == Interpolation::None) continue;
    btRigidBody* body = po->body();
    btTransform shown = body->getWorldTransform();
    if (rb->interpolation == Interpolation::Interpolate) {
      shown = Between(po->previousPose, shown, btScalar(alpha));
    } else if (rb->interpolation == Interpolation::Extrapolate) {
      shown.setOrigin(shown.getOrigin() + body->getLinearVelocity() * btScalar(alpha * kFixedStep));
    }
    Transform& t = po->frame->transform;
    t.SetPosition(FromBt(shown.getOrigin()));
    t.SetRotation(FromBt(shown.getRotation()));
    po->localPosition = t.localPosition;
    po->localRotation = t.localRotation;
    rb->velocity = po->velocity = FromBt(body->getLinearVelocity());
    rb->angularVelocity = po->angularVelocity = FromBt(body->getAngularVelocity());
  }
}

}  // namespace patrol::physics
