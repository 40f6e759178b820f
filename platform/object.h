#pragma once
// Scene objects: a name, a tag, an own active flag, a place in the hierarchy, a transform and components.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace patrol {

class Engine;
class GameObject;

class Transform {
 public:
  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 localScale{1, 1, 1};

  explicit Transform(GameObject* owner) : owner_(owner) {}

  Vector3 position() const;
  void SetPosition(const Vector3& world);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& world);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
  Vector3 localEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees) { localRotation = Quaternion::Euler(degrees); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
  }
  // Turns by Euler degrees about the object's own axes.
  void Rotate(const Vector3& degrees) { localRotation = (localRotation * Quaternion::Euler(degrees)).Normalized(); }
  Vector3 forward() const { return rotation() * Vector3{0, 0, 1}; }
  Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
  Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;

  GameObject& gameObject() const { return *owner_; }

 private:
  GameObject* owner_;
};

// A part attached to a scene object: a behaviour, a widget, a rigid body, a collider.
class Component : public Object {
 public:
  ~Component() override = default;
  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  // A small number naming the component's own class, the same for every instance of it; given when attached.
  uint32_t classId() const { return classId_; }

 private:
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  uint32_t classId_ = 0;
};

namespace detail {
// The class id of a component class, handed out in the order classes are first attached.
uint32_t ClassIdOf(const Component& component);

// Whether each component class is a T, and where its T part sits: learnt once per class with a cast, then read
// from a table indexed by class id.
template <class T>
struct Kinship {
  static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN, kUnrelated = PTRDIFF_MIN + 1;
  static inline std::vector<std::ptrdiff_t> offsets;

  static T* Of(Component* c) {
    uint32_t id = c->classId();
    if (id >= offsets.size()) offsets.resize(id + 1, kUnknown);
    std::ptrdiff_t& at = offsets[id];
    if (at == kUnknown) {
      T* t = dynamic_cast<T*>(c);
      at = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kUnrelated;
    }
    return at == kUnrelated ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + at);
  }
};
}  // namespace detail

class GameObject : public Object {
 public:
  std::string name;
  std::string tag = "Untagged";
  Transform transform{this};
  // Never moves nor changes its colliders once built (buildings, walls): the physics places them only when the
  // hierarchy changes, not every step.
  bool isStatic = false;

  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  // --- Activity ---
  bool activeSelf() const { return active_; }
  // Sets the own active flag; behaviours below that start or stop being active in hierarchy are enabled or disabled.
  void SetActive(bool active);
  bool activeInHierarchy() const;
  bool CompareTag(std::string_view t) const { return tag == t; }

  // --- Hierarchy ---
  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject* root();
  // Moves the object under a new parent (null: to the scene's roots), keeping its world pose.
  void SetParent(GameObject* parent);
  GameObject* FindChild(std::string_view childName) const;

  // --- Components ---
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = detail::Kinship<T>::Of(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = detail::Kinship<T>::Of(c.get())) out.push_back(t);
    return out;
  }
  // First component of type T on this object or below it, depth first.
  template <class T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Detaches and frees a component at once (a behaviour hears its disable and destroy hooks first); references to
  // it read as empty. Only between frames: a hook or sequence of the frame may still be using it.
  bool RemoveComponent(Component* component);

  Engine& engine() const { return *engine_; }
  bool persistent() const { return persistent_; }
  bool destroying() const { return destroying_; }

 private:
  friend class Engine;
  void Attach(std::unique_ptr<Component> component);

  Engine* engine_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool persistent_ = false;
  bool destroying_ = false;
};

// Shows or hides an object that may be missing; a missing one is skipped.
inline void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}
inline bool ActiveInHierarchy(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
inline bool ActiveSelf(const Ref<GameObject>& object) { return object && object->activeSelf(); }

}  // namespace patrol
