#pragma once
// The on-foot character's own camera: behind and above the character, looking over its head, turned by the way it
// walks and by the player (a drag or a stick), and pulled in where a wall or a vehicle stands in the way. Its object
// carries the camera, which is on only while the character is active in the hierarchy; each frame, after the
// physics has moved the character, it sets the object's world pose.
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace patrol {

class Camera;

class ThirdPersonCamera : public Behaviour {
 public:
  Ref<GameObject> target;   // the character
  float distance = 4.5f;    // metres behind the character
  float height = 1.6f;      // metres above the character's middle
  float lookHeight = 0.6f;  // the point looked at, above the character's middle
  float followRate = 70;    // degrees per second the camera swings behind a character walking at full pace
  float yaw = 0;            // the camera's heading, degrees about the vertical (0 looking along +z)

  // Turns the live camera by `degrees` (positive to the right) in its next frame: a drag, or a stick held.
  static void Turn(float degrees) { pendingTurn_ += degrees; }
  // The on-foot camera whose character is shown, or null.
  static ThirdPersonCamera* Live();
  // A move on the stick (x right, y forward, seen from the camera) turned into a move on the ground (x east,
  // y north).
  void ToGround(float& x, float& y) const;

  void OnDisable() override;
  void Update() override;

 private:
  void Place(const GameObject& character);
  Vector3 last_;  // where the character stood in the last frame
  bool placed_ = false;
  static inline float pendingTurn_ = 0;
  static inline Ref<ThirdPersonCamera> live_;
};

}  // namespace patrol
