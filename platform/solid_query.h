#pragma once
// Questions about the solid colliders of the running scene, for cameras that keep out of walls and vehicles: is a
// point inside one, and how far along a line is the first one.
#include "platform/colliders.h"
#include "platform/engine.h"

namespace patrol {

// Whether the point lies inside the collider's solid (its box, capsule or sphere).
bool InsideCollider(const Collider& collider, const Vector3& point);
// The distance from `origin` along the unit direction `dir` to where the line enters the collider's solid (capsules
// and spheres count as the boxes round them), or `maxDistance` when it does not before that.
float DistanceIntoCollider(const Collider& collider, const Vector3& origin, const Vector3& dir, float maxDistance);
// Whether the point lies inside any enabled, solid (non-trigger) collider of an active object, those on `ignore`
// and below it aside.
bool InsideAnySolid(const Engine& engine, const Vector3& point, const GameObject* ignore = nullptr);
// The distance from `origin` along the unit direction `dir` to the first enabled, solid collider of an active object,
// up to `maxDistance` (returned when nothing is met). Colliders on `ignore` and the objects below it are passed
// through; capsules and spheres count as the boxes round them.
float FirstSolidAlong(const Engine& engine, const Vector3& origin, const Vector3& dir, float maxDistance,
                      const GameObject* ignore = nullptr);

}  // namespace patrol
