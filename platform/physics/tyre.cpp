#include "platform/physics/tyre.h"

#include <algorithm>
#include <cmath>

namespace patrol::physics {
namespace {

// Of the sideways slide at a contact, the share one step takes away; the four tyres together hold the car.
constexpr btScalar kSideTake = 0.2f;
// The rolling part counts at this share against the grip, the sideways one in full.
constexpr btScalar kAheadShare = 0.5f;

// How much the chassis' motion along `direction` at `at` (from its centre of mass) changes per unit of impulse
// there: its mass and its turning both give way. The ground never moves: it adds nothing.
btScalar GiveAt(const btRigidBody& chassis, const btVector3& at, const btVector3& direction) {
  const btVector3 turn = at.cross(direction);
  return chassis.getInvMass() + turn.dot(chassis.getInvInertiaTensorWorld() * turn);
}

}  // namespace

TyreContact Tyre::At(const btVector3& point, const btVector3& normal, const btVector3& axle) {
  TyreContact c;
  c.point = point;
  c.side = (axle - normal * axle.dot(normal)).normalized();
  c.ahead = c.side.cross(normal);  // of unit length already: both are, and square to each other
  return c;
}

TyreImpulse Tyre::Asked(const btRigidBody& chassis, const TyreContact& c, btScalar drive, btScalar brake, int touching,
                        btScalar step) {
  const btVector3 at = c.point - chassis.getCenterOfMassPosition();
  const btVector3 velocity = chassis.getVelocityInLocalPoint(at);
  TyreImpulse asked;
  asked.side = -kSideTake * c.side.dot(velocity) / GiveAt(chassis, at, c.side);
  if (drive != 0) {
    asked.ahead = drive * step;
  } else {
    const btScalar stopping = -c.ahead.dot(velocity) / GiveAt(chassis, at, c.ahead);
    asked.ahead = std::clamp(stopping / btScalar(std::max(touching, 1)), -brake, brake);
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
