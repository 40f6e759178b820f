#pragma once
// The on-foot player character: the rigid body tagged "Player" whose solid collider is a capsule. It stays upright,
// walks towards the move input's direction (x east, y north) and turns to face it; being a solid body, it
// cannot walk through buildings or vehicles, and its capsule meets triggers like any other body. A car driving
// into it knocks it aside, out of the car's way, instead of carrying it along on its front.
#include "platform/physics/physics_system.h"

namespace patrol::physics {

struct CharacterTuning {
  static constexpr float kWalkSpeed = 3;        // m/s at full stick
  static constexpr float kTurnRate = 540;       // degrees per second towards the walking direction
  static constexpr float kDeadZone = 0.05f;     // stick travel that counts as none
  static constexpr float kLegAcceleration = 8;  // m/s^2 the legs can give the walking velocity
  static constexpr float kPushedSpeed = 1;      // m/s a body touching the character must move at to knock it aside
  static constexpr float kAsideSpeed = 4;       // m/s sideways, at most, it is knocked out of the way at
};

class CharacterPhysics : public Actuator {
 public:
  void Sync(PhysicsSystem& physics, Engine& engine) override;
  void BeforeStep(PhysicsSystem& physics, double step) override;
  void Clear(PhysicsSystem& physics) override;

  // Whether the body is moved as the on-foot character.
  static bool IsCharacter(const PhysicsObject& po);

 private:
  static void KnockedAside(btRigidBody& character, btCollisionWorld& world);

  std::vector<btRigidBody*> characters_;  // this sync's, all in the world
};

}  // namespace patrol::physics
