#pragma once
// Physics components: rigid bodies and the box, capsule and sphere colliders that raise contacts.
#include "platform/behaviour.h"
#include "platform/math.h"

namespace patrol {

enum class ColliderShape { Box, Capsule, Sphere };

class Collider : public Behaviour {
 public:
  ColliderShape shape = ColliderShape::Box;
  bool isTrigger = false;
  Vector3 center;
  Vector3 size{1, 1, 1};  // box extents; capsule and sphere use radius and height
  float radius = 0.5f;
  float height = 2.0f;

  Collider() { wantsUpdate_ = false; }
  explicit Collider(ColliderShape s, bool trigger = false) : shape(s), isTrigger(trigger) { wantsUpdate_ = false; }
};

enum class Interpolation { None, Interpolate, Extrapolate };

class Rigidbody : public Component {
 public:
  Vector3 velocity;
  Vector3 angularVelocity;
  float drag = 0;
  float angularDrag = 0.05f;
  float mass = 1;
  bool useGravity = true;
  bool isKinematic = false;
  Interpolation interpolation = Interpolation::None;

  // Applies an instant change of momentum (an impulse) at the centre of mass.
  void AddImpulse(const Vector3& impulse) {
    if (isKinematic || mass <= 0) return;
    velocity += impulse / mass;
  }
};

}  // namespace patrol
