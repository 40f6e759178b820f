#pragma once
// The scene's main camera, and the rotation that points an object at a place.
#include "platform/camera.h"
#include "platform/math.h"

namespace patrol {

// The running engine's first enabled camera, active in the hierarchy, on an object tagged "MainCamera"; null when none.
// The answer is kept until the hierarchy changes (a change of tag alone is seen at the next such change).
Camera* MainCamera();

// The world rotation whose forward axis points along `forward`, with its up axis as near to `up` as it can be;
// the identity for a zero direction.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = {0, 1, 0});

}  // namespace patrol
