#pragma once
// Behaviours: the game's script components, with their lifecycle hooks and timed sequences.
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/sequence.h"

namespace patrol {

class ClassInfo;
class Collider;
class Rigidbody;

struct Collision {
  Collider* collider = nullptr;  // the other object's collider
  GameObject* gameObject = nullptr;
  Vector3 point;  // first contact point
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  // Enables or disables the behaviour; while its object is active this raises the enabled or disabled hook.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Reflected fields and operations of the behaviour's class; plain components have none.
  virtual const ClassInfo* Info() const { return nullptr; }

  // --- Lifecycle hooks ---
  // Once, the first time the object is active (after its whole scene is built), before any other hook.
  virtual void Awake() {}
  // Each time the behaviour becomes enabled and active in hierarchy.
  virtual void OnEnable() {}
  // Once, in the first frame in which the behaviour is enabled and active, before its first update.
  virtual void Start() {}
  // Every frame while enabled and active in hierarchy.
  virtual void Update() {}
  // Another collider started or stopped overlapping one of this object's triggers (or the reverse).
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  // A solid contact with another object began.
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  // Each time the behaviour stops being enabled and active in hierarchy.
  virtual void OnDisable() {}
  // Once, when the object is destroyed or its scene unloads, if it was ever awake.
  virtual void OnDestroy() {}

  // --- Timed sequences ---
  SequenceId StartSequence(std::string_view name, Sequence sequence);
  void StopSequence(std::string_view name);
  void StopSequence(SequenceId id);
  void StopAllSequences();
  bool IsSequenceRunning(std::string_view name) const;

 protected:
  // Widgets and other passive components skip the per-frame call.
  bool wantsUpdate_ = true;

 private:
  friend class Engine;
  friend class Scheduler;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool enabledState_ = false;  // OnEnable raised without a matching OnDisable
  size_t registryIndex_ = SIZE_MAX;
  size_t updaterIndex_ = SIZE_MAX;
  std::vector<SequenceId> sequences_;
};

}  // namespace patrol
