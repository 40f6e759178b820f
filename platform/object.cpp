/*
 * Works out world poses by walking up the parents, and moves objects and components between owners
 * while keeping the engine informed. World values are computed on each call, so a changed ancestor
 * shows at once. Attaching, removing, reparenting and switching on or off report through
 * StructureChanged; activity changes also go to ActiveChanged or EnabledChanged. A behaviour is
 * registered when attached and unregistered by its destructor, which reaches the engine through
 * its object, so the object must outlive it.
 */
#include "platform/object.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace patrol {

// --- Transform ---

namespace {
Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vector3 Unscale(const Vector3& a, const Vector3& b) {
  // A zero scale has no inverse; that axis gives 0 instead of infinity or NaN.
  auto div = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
// Multiplies axis by axis up the chain, ignoring rotation: scales 2 and 3 give 6.
Vector3 LossyScale(const GameObject* o) {
  Vector3 s{1, 1, 1};
  for (; o; o = o->parent()) s = Scale(s, o->transform.localScale);
  return s;
}
}  // namespace

Vector3 Transform::position() const {
  const GameObject* p = owner_->parent();
  return p ? p->transform.TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const Vector3& world) {
  const GameObject* p = owner_->parent();
  localPosition = p ? p->transform.InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  const GameObject* p = owner_->parent();
  // Parent on the left: the local turn applies first, then the parent's.
  return p ? (p->transform.rotation() * localRotation).Normalized() : localRotation;
}

void Transform::SetRotation(const Quaternion& world) {
  const GameObject* p = owner_->parent();
  localRotation = p ? (p->transform.rotation().Inverse() * world).Normalized() : world.Normalized();
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return position() + rotation() * Scale(LossyScale(owner_), local);
}

// Undoes TransformPoint in reverse order: shift, turn, scale. With an unturned frame at x = 10 and
// scale 2, world x = 14 gives 4, then 2.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Unscale(rotation().Inverse() * (world - position()), LossyScale(owner_));
}

// --- Component ---

Transform& Component::transform() const { return gameObject_->transform; }

// --- Components ---

uint32_t detail::ClassIdOf(const Component& component) {
  static std::unordered_map<std::type_index, uint32_t> ids;
  // The size is read before the insert, so the first class gets 0 and the next 1; a class already
  // in the map keeps its id.
  return ids.emplace(std::type_index(typeid(component)), static_cast<uint32_t>(ids.size())).first->second;
}

// --- GameObject ---

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine) {}

GameObject::~GameObject() {
  // Children go first, then components from the newest back, while this object's fields are still
  // alive for the behaviours' destructors.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  engine_->StructureChanged(this);
  // Under an inactive parent both readings are false, so the flag changes but ActiveChanged is not
  // called.
  bool was = activeInHierarchy();
  active_ = active;
  bool now = activeInHierarchy();
  if (was != now && !destroying_) engine_->ActiveChanged(this, now);
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

GameObject* GameObject::FindChild(std::string_view childName) const {
  for (auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

void GameObject::SetParent(GameObject* newParent) {
  if (newParent == parent_) return;
  // Walking up from the new parent meets this object if it is that parent or lies above it;
  // linking them would make a loop no parent walk could leave.
  for (GameObject* p = newParent; p; p = p->parent_) {
    if (p == this) {
      Log::Warning("Cannot put " + name + " under its own child");
      return;
    }
  }
  // Read before the move, since both depend on the old parent, and written back after it.
  // localScale is not adjusted, so the world size may change.
  Vector3 pos = transform.position();
  Quaternion rot = transform.rotation();
  bool was = activeInHierarchy();
  auto& from = parent_ ? parent_->children_ : engine_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
  if (it == from.end()) return;
  engine_->StructureChanged(this);  // where it leaves
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  parent_ = newParent;
  auto& to = newParent ? newParent->children_ : engine_->roots_;
  to.push_back(std::move(self));
  engine_->StructureChanged(this);  // where it arrives
  if (newParent) persistent_ = false;
  transform.SetPosition(pos);
  transform.SetRotation(rot);
  bool now = activeInHierarchy();
  if (was != now && !destroying_) engine_->ActiveChanged(this, now);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  // Must precede Kinship, which indexes its table by class id.
  raw->classId_ = detail::ClassIdOf(*raw);
  components_.push_back(std::move(component));
  engine_->StructureChanged(this);
  if (auto* b = detail::Kinship<Behaviour>::Of(raw)) engine_->Register(b);
}

bool GameObject::RemoveComponent(Component* component) {
  auto held = [&] {
    return std::find_if(components_.begin(), components_.end(), [&](auto& c) { return c.get() == component; });
  };
  if (held() == components_.end()) return false;
  if (auto* b = dynamic_cast<Behaviour*>(component)) engine_->Retire(b);
  auto it = held();  // the last hooks may have added components
  // Held until return, so the destructor runs when the list no longer contains the component.
  std::unique_ptr<Component> gone = std::move(*it);
  components_.erase(it);
  engine_->StructureChanged(this);
  return true;
}

// --- Behaviour ---

Behaviour::~Behaviour() {
  Engine& e = gameObject().engine();
  e.scheduler().StopAll(this);
  e.Unregister(this);
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  gameObject().engine().StructureChanged(&gameObject());
  gameObject().engine().EnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

SequenceId Behaviour::StartSequence(std::string_view name, Sequence sequence) {
  // An object being destroyed starts nothing new; the caller gets a default id.
  if (gameObject().destroying()) return {};
  return gameObject().engine().scheduler().Start(this, name, std::move(sequence));
}

void Behaviour::StopSequence(std::string_view name) { gameObject().engine().scheduler().StopNamed(this, name); }
void Behaviour::StopSequence(SequenceId id) { gameObject().engine().scheduler().Stop(id); }
void Behaviour::StopAllSequences() { gameObject().engine().scheduler().StopAll(this); }
bool Behaviour::IsSequenceRunning(std::string_view name) const {
  return gameObject().engine().scheduler().IsRunning(this, name);
}

}  // namespace patrol
