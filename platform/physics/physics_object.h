#pragma once
// One Bullet collision object standing for a rigid body, a static collider or a trigger of the scene.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/colliders.h"
#include "platform/object.h"

namespace patrol::physics {

enum class Role { Static, Body, Trigger };

// Collision filter groups; a pair is tested only when each side's mask holds the other's group.
namespace group {
constexpr int kStatic = 1 << 0;
constexpr int kDynamic = 1 << 1;
constexpr int kKinematic = 1 << 2;
constexpr int kStaticTrigger = 1 << 3;
constexpr int kBodyTrigger = 1 << 4;
constexpr int kRay = 1 << 5;  // wheel and ground probes
constexpr int kAll = -1;
}  // namespace group

// Static solids meet moving bodies; kinematic bodies meet dynamic bodies and every trigger; a static trigger
// waits for something with a rigid body; a trigger riding on a body meets everything.
int MaskOf(int group);

// What a collider's piece of shape depends on; any change rebuilds the shape.
struct ShapeKey {
  ColliderShape shape = ColliderShape::Box;
  Vector3 size, center;
  float radius = 0, height = 0;
  Vector3 scale{1, 1, 1};  // the collider object's scale in the world
  Vector3 offset;          // the collider object's pose in the frame of the collision object
  Quaternion turn;

  bool SameAs(const ShapeKey& o) const;
};

// The key of `collider` as a piece of a collision object whose pose is that of `frame`.
ShapeKey KeyOf(const Collider& collider, const GameObject& frame);

struct PhysicsObject {
  Role role = Role::Static;
  Ref<Object> owner;                     // the Rigidbody of a body, the Collider of a static piece or a trigger
  GameObject* frame = nullptr;           // the object whose pose the collision object has (valid while owner lives)
  Ref<Rigidbody> rigidbody;              // a body's own, or the body a trigger rides on
  PhysicsObject* carrier = nullptr;      // for a riding trigger: the body's object, refreshed at every sync
  std::vector<Ref<Collider>> colliders;  // in the order of the compound's children
  std::vector<ShapeKey> keys;
  std::vector<std::unique_ptr<btCollisionShape>> pieces;
  // The object's shape: its one piece where that piece sits at the frame's pose (the common case, and the
  // cheaper one for Bullet's pair tests) or, for a static piece or a trigger, anywhere (`place`); else a
  // compound of the pieces.
  btCollisionShape* shape = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  btTransform place = btTransform::getIdentity();  // the one piece's pose in the frame's
  std::unique_ptr<btCollisionObject> object;
  bool added = false;   // in the world
  bool riding = false;  // a trigger riding on a body, tested apart from Bullet's broadphase

  // What was last written to, or read from, the game side.
  Vector3 localPosition;
  Quaternion localRotation;
  btTransform worldPose = btTransform::getIdentity();
  btTransform previousPose = btTransform::getIdentity();  // before the last step, for interpolation
  Vector3 velocity, angularVelocity;
  float mass = 0;  // as the game asked for it
  bool kinematic = false;
  bool gravity = true;
  uint64_t seen = 0;
  uint64_t serial = 0;  // the order in which the objects were made, which fixes the order of simultaneous contacts

  btRigidBody* body() const { return role == Role::Body ? static_cast<btRigidBody*>(object.get()) : nullptr; }
  // The collider a contact's child index names, and its place among the colliders; out-of-range indices name the
  // first.
  Collider* ColliderAt(int index) const;
  int PieceAt(int index) const;
  // Replaces the pieces with shapes for `keys`.
  void BuildShape(std::vector<ShapeKey> newKeys);
  // Puts a static piece or trigger where its frame's pose `framePose` puts it.
  void Place(const btTransform& framePose);
};

}  // namespace patrol::physics
