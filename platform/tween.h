#pragma once
// Tweens: turn a transform to world Euler angles over a duration, by the shortest rotation.
#include "platform/behaviour.h"
#include "platform/math.h"

namespace patrol {

// Runs on the object it turns; a new rotation tween on the same object replaces the old one.
class RotationTween : public Behaviour {
 public:
  Quaternion from;
  Quaternion to;
  double duration = 0;
  double elapsed = 0;

  void Update() override;
  bool finished() const { return elapsed >= duration; }
};

namespace tween {
// Starts turning `object` to the world orientation of `eulerDegrees` over `seconds` of scaled time (eased out).
RotationTween* RotateTo(GameObject& object, const Vector3& eulerDegrees, double seconds);
}  // namespace tween

}  // namespace patrol
