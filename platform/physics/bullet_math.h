#pragma once
// Conversions between the engine's vectors and rotations and Bullet's.
#include <btBulletDynamicsCommon.h>

#include "platform/math.h"
#include "platform/object.h"

namespace patrol::physics {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }

// The world pose of a transform, without its scale.
inline btTransform WorldPose(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

inline Vector3 Mul(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

}  // namespace patrol::physics
