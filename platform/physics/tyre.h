#pragma once
// Where a tyre meets the ground, the impulses it gives the chassis in one step: along its rolling direction the
// engine's push, or else the brakes' hold up to what they may take; across it a share of its sideways slide taken
// away; together no more than its grip allows for the load it carries (the friction circle, the rolling part
// counted at half).
#include <btBulletDynamicsCommon.h>

namespace patrol::physics {

struct TyreContact {
  btVector3 point;  // where it touches, in the world
  btVector3 ahead;  // its rolling direction along the ground
  btVector3 side;   // its axle's direction along the ground, to the car's right when it points ahead
};

struct TyreImpulse {
  btScalar ahead = 0, side = 0;
};

class Tyre {
 public:
  // The contact of a wheel whose axle points along `axle`, on ground whose normal is `normal`.
  static TyreContact At(const btVector3& point, const btVector3& normal, const btVector3& axle);
  // The impulse the tyre asks for this step: `drive` newtons of engine force, or else braking of at most `brake`
  // newton-seconds shared with the other `touching` tyres; and across, a share of its slide.
  static TyreImpulse Asked(const btRigidBody& chassis, const TyreContact& contact, btScalar drive, btScalar brake,
                           int touching, btScalar step);
  // What of `asked` the tyre holds with `most` newton-seconds of grip this step: all of it, or, sliding, the same
  // share of both parts.
  static TyreImpulse Held(const TyreImpulse& asked, btScalar most);
};

}  // namespace patrol::physics
