#pragma once
// A car's four wheels under a Bullet chassis: a ray down from each wheel's mount finds the solid ground (or a
// vehicle) beneath it, its spring and damper push the chassis up, and its tyre drives, brakes and holds the car
// against sliding, each as an impulse on the chassis at the wheel's contact. Side forces act close to the height
// of the centre of mass, which keeps the tall chassis from rolling over in turns. Only what the step needs is
// worked out: the wheels as drawn (spin, steer) are the client's.
#include <btBulletDynamicsCommon.h>

#include <array>

#include "platform/physics/solid_ray.h"
#include "platform/physics/suspension.h"

namespace patrol::physics {

class CarWheels {
 public:
  struct Wheel {
    btVector3 mount{0, 0, 0};  // where its spring is fixed, in the chassis' frame
    bool front = false;        // steered
    // Set by the car's driving before each step.
    btScalar drive = 0;  // engine force, newtons
    btScalar brake = 0;  // the most impulse its brake takes this step, newton-seconds
    btScalar grip = 1;   // friction coefficient of its tyre
    // Found by the last step.
    bool touching = false;
    btScalar length = 0;  // of the spring
    btScalar push = 0;    // the spring's push on the chassis, newtons
  };

  static constexpr btScalar kWheelRadius = 0.38f;
  static constexpr btScalar kRollInfluence = 0.1f;  // the share of a side force's height above the centre of mass kept

  // Wheels under the corners of `chassis` (whose shape is `shape`), their springs fixed inside its lower half;
  // `mass` is the car's as the game asked for it, which bounds a spring's push.
  CarWheels(btCollisionWorld& world, btRigidBody& chassis, const btCollisionShape& shape, btScalar mass);

  // One step of `step` seconds: the wheels find the ground among the fixed solids (the world's count of changes to
  // them is `fixedChanges`) and the moving ones, and push the chassis.
  void Update(btScalar step, const MovingSolids& moving, uint64_t fixedChanges);

  std::array<Wheel, 4> wheels;  // front left, front right, rear left, rear right
  btScalar steering = 0;        // radians at the front wheels, positive towards the car's right
  Suspension suspension;

  // How fast the chassis moves, negative when it goes backwards.
  btScalar ForwardSpeed() const;
  // From the rear wheels' mounts to the front ones'.
  btScalar Wheelbase() const { return wheels[0].mount.z() - wheels[2].mount.z(); }

 private:
  struct Contact {
    btVector3 point, normal;
    btScalar lean = 1;  // the spring's push per unit of its length along the normal
    btScalar rate = 0;  // how fast the mount moves away from the ground along the normal
  };
  bool Touch(const btVector3& mount, const btVector3& down, Wheel& wheel, Contact& contact);
  void Grip(const btTransform& pose, const std::array<Contact, 4>& contacts, btScalar step);

  btRigidBody& chassis_;
  btScalar mostPush_;  // newtons
  SolidsNear near_;
};

}  // namespace patrol::physics
