/*
 * Turns colliders into the Bullet shape of one physics object and places that object in the world.
 * KeyOf records what a collider's shape depends on, SameAs tells whether two such records still
 * match, and BuildShape makes one piece per key. A lone piece may serve as the whole shape, with
 * its shift kept in `place`; otherwise a compound holds the pieces. Place then applies that shift
 * to the frame's pose, so it belongs after BuildShape.
 */
#include "platform/physics/physics_object.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_math.h"

namespace patrol::physics {

// Bullet's default filter pairs two objects only if each one's mask holds the other's group, so
// every change here needs its mirror in the other group's case. Triggers leave out kRay, so rays
// pass through them.
int MaskOf(int g) {
  using namespace group;
  switch (g) {
    case kStatic:
      return kDynamic | kBodyTrigger | kRay;
    case kDynamic:
      return kStatic | kDynamic | kKinematic | kStaticTrigger | kBodyTrigger | kRay;
    case kKinematic:
      return kDynamic | kStaticTrigger | kBodyTrigger | kRay;
    case kStaticTrigger:
      return kDynamic | kKinematic | kBodyTrigger;
    case kBodyTrigger:
      return kStatic | kDynamic | kKinematic | kStaticTrigger | kBodyTrigger;
    default:
      return 0;
  }
}

namespace {

bool Close(const Vector3& a, const Vector3& b, float tol) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

// Multiplies the scales up the parents without regard to rotations between them; a mirrored axis
// counts as its positive size.
Vector3 LossyScale(const GameObject& o) {
  Vector3 s{1, 1, 1};
  for (const GameObject* p = &o; p; p = p->parent()) s = Mul(s, p->transform.localScale);
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

constexpr float kMinHalfExtent = 0.05f;

std::unique_ptr<btCollisionShape> MakePiece(const ShapeKey& k) {
  const Vector3& s = k.scale;
  switch (k.shape) {
    case ColliderShape::Box: {
      Vector3 half = Mul(k.size, s) * 0.5f;
      btVector3 h(std::max(std::fabs(half.x), kMinHalfExtent), std::max(std::fabs(half.y), kMinHalfExtent),
                  std::max(std::fabs(half.z), kMinHalfExtent));
      return std::make_unique<btBoxShape>(h);
    }
    case ColliderShape::Capsule: {
      float r = std::max(std::fabs(k.radius) * std::max(s.x, s.z), 0.01f);
      // Bullet's capsule height leaves out the round ends: height 1.8 and radius 0.3 at scale 1
      // give a cylinder of 1.2. A height below two radii leaves a sphere.
      float cylinder = std::max(std::fabs(k.height) * s.y - 2 * r, 0.0f);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ColliderShape::Sphere:
      return std::make_unique<btSphereShape>(std::max(std::fabs(k.radius) * std::max({s.x, s.y, s.z}), 0.01f));
  }
  return std::make_unique<btSphereShape>(0.01f);
}

}  // namespace

// Scale and offset are computed, so they get a tolerance for rounding. A quaternion and its
// negative are the same turn, hence the absolute value; the limit allows about 0.16 degrees.
bool ShapeKey::SameAs(const ShapeKey& o) const {
  return shape == o.shape && size == o.size && center == o.center && radius == o.radius && height == o.height &&
         Close(scale, o.scale, 1e-5f) && Close(offset, o.offset, 1e-3f) &&
         std::fabs(Quaternion::Dot(turn, o.turn)) > 0.999999f;
}

ShapeKey KeyOf(const Collider& c, const GameObject& frame) {
  ShapeKey k;
  k.shape = c.shape;
  k.size = c.size;
  k.center = c.center;
  k.radius = c.radius;
  k.height = c.height;
  const GameObject& o = c.gameObject();
  k.scale = LossyScale(o);
  if (&o != &frame) {
    btTransform rel = WorldPose(frame.transform).inverse() * WorldPose(o.transform);
    k.offset = FromBt(rel.getOrigin());
    k.turn = FromBt(rel.getRotation());
  }
  return k;
}

Collider* PhysicsObject::ColliderAt(int index) const {
  return colliders.empty() ? nullptr : colliders[PieceAt(index)].get();
}

// Bullet reports -1 for a shape that is no compound, which means the first piece.
int PhysicsObject::PieceAt(int index) const {
  return index < 0 || index >= static_cast<int>(colliders.size()) ? 0 : index;
}

void PhysicsObject::BuildShape(std::vector<ShapeKey> newKeys) {
  std::vector<std::unique_ptr<btCollisionShape>> newPieces;
  std::vector<btTransform> places;
  for (const ShapeKey& k : newKeys) {
    btTransform at(ToBt(k.turn), ToBt(k.offset));
    // The scaled centre is turned and shifted into the frame: centre (0, 1, 0), scale 2, offset
    // (1, 0, 0) and no turn give (1, 2, 0).
    at.setOrigin(at(ToBt(Mul(k.center, k.scale))));
    newPieces.push_back(MakePiece(k));
    places.push_back(at);
  }
  // A body without a solid collider still moves; it gets a speck that touches nothing.
  if (newKeys.empty()) {
    newPieces.push_back(std::make_unique<btSphereShape>(0.05f));
    places.push_back(btTransform::getIdentity());
  }
  std::unique_ptr<btCompoundShape> fresh;
  btCollisionShape* whole = newPieces.front().get();
  // A body's pose is its centre of mass, so only pieces of the other kinds move their one piece into the pose.
  const bool movable = role != Role::Body;
  place = movable ? places.front() : btTransform::getIdentity();
  // A body with one off-centre piece needs a compound too, as its own pose cannot take the shift.
  if (newPieces.size() > 1 || !(movable || places.front() == btTransform::getIdentity())) {
    place = btTransform::getIdentity();
    fresh = std::make_unique<btCompoundShape>(true, static_cast<int>(newPieces.size()));
    for (size_t i = 0; i < newPieces.size(); ++i) fresh->addChildShape(places[i], newPieces[i].get());
    whole = fresh.get();
  }
  // The object must point at the new shape before the moves below free the old one.
  if (object) object->setCollisionShape(whole);
  shape = whole;
  compound = std::move(fresh);
  pieces = std::move(newPieces);
  keys = std::move(newKeys);
}

void PhysicsObject::Place(const btTransform& framePose) {
  worldPose = framePose;
  object->setWorldTransform(framePose * place);
}

}  // namespace patrol::physics
