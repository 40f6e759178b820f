#include "platform/physics/tyre.h"

#include <algorithm>
#include <cmath>

namespace patrol::physics {
namespace {

// Of the sideways slide at a contact, the share one step takes away; the four tyres together hold the car.
constexpr btScalar kSideTake = 0.2f;
// The rolling part counts at this share against the grip, the sideways one in full.
constexpr btScalar kAheadShare = 0.5f;

// The chassis' velocity at a point of the world, along `direction`.
btScalar SpeedAlong(const btRigidBody& chassis, const btVector3& point, const btVector3& direction) {
  return direction.dot(chassis.getVelocityInLocalPoint(point - chassis.getCenterOfMassPosition()));
}

// The impulse along `direction` at `point` that stops the chassis moving that way there: the point's own share of
// the chassis' mass and turning.
btScalar Stopping(const btRigidBody& chassis, const btVector3& point, const btVector3& direction) {
  const btScalar inverseMass =
      chassis.computeImpulseDenominator(point, direction);  // the ground never moves: it adds nothing
  return -SpeedAlong(chassis, point, direction) / inverseMass;
}

}  // namespace

TyreContact Tyre::At(const btVector3& point, const btVector3& normal, const btVector3& axle) {
  TyreContact c;
  c.point = point;
  c.side = (axle - normal * axle.dot(normal)).normalized();
  c.ahead = c.side.cross(normal).normalized();
  return c;
}

TyreImpulse Tyre::Asked(const btRigidBody& chassis, const TyreContact& c, btScalar drive, btScalar brake, int touching,
                        btScalar step) {
  TyreImpulse asked;
  asked.side = kSideTake * Stopping(chassis, c.point, c.side);
  if (drive != 0) {
    asked.ahead = drive * step;
  } else {
    asked.ahead = std::clamp(Stopping(chassis, c.point, c.ahead) / btScalar(std::max(touching, 1)), -brake, brake);
  }
  return asked;
}

TyreImpulse Tyre::Held(const TyreImpulse& asked, btScalar most) {
  const btScalar ahead = asked.ahead * kAheadShare;
  const btScalar squared = ahead * ahead + asked.side * asked.side;
  if (squared <= most * most || asked.side == 0) return asked;
  const btScalar share = most / std::sqrt(squared);
  return {asked.ahead * share, asked.side * share};
}

}  // namespace patrol::physics
