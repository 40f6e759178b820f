#include "platform/physics/car_wheels.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_object.h"
#include "platform/physics/tyre.h"

namespace patrol::physics {
namespace {

constexpr btScalar kGravity = 9.81f;
constexpr btScalar kMostPushInWeights = 40;  // a spring's push is bounded by this many times the car's weight
constexpr btScalar kSlack = 0.05f;           // metres round the wheels' rays, for rounding
constexpr btScalar kFixedMargin = 3;         // metres round them the fixed solids are gathered in, for later steps
// A spring nearly along the ground pushes as if it leant this much, and its damper does nothing.
constexpr btScalar kMostLean = 10;

// Impulses at points of the chassis, summed and then given to it at once.
struct Impulses {
  btVector3 linear{0, 0, 0}, angular{0, 0, 0};
  void Add(const btVector3& impulse, const btVector3& at) {
    linear += impulse;
    angular += at.cross(impulse);
  }
  void ApplyTo(btRigidBody& body) const {
    body.applyCentralImpulse(linear);
    body.applyTorqueImpulse(angular);
  }
};

}  // namespace

CarWheels::CarWheels(btCollisionWorld& world, btRigidBody& chassis, const btCollisionShape& shape, btScalar mass)
    : chassis_(chassis),
      mostPush_(kMostPushInWeights * std::max(mass, btScalar(1)) * kGravity),
      near_(world, group::kStatic | group::kDynamic | group::kKinematic, &chassis) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  const btScalar x = std::max(btScalar(0.3), hi.x() - btScalar(0.25));
  const btScalar y = lo.y() + std::min(btScalar(0.45), (hi.y() - lo.y()) * btScalar(0.4));
  const btScalar zFront = std::max(btScalar(0.4), hi.z() - btScalar(0.75));
  const btScalar zRear = std::min(btScalar(-0.4), lo.z() + btScalar(0.75));
  for (int w = 0; w < 4; ++w) {
    wheels[w].front = w < 2;
    wheels[w].mount = btVector3(w % 2 == 0 ? -x : x, y, wheels[w].front ? zFront : zRear);
    wheels[w].length = suspension.restLength;
  }
}

btScalar CarWheels::ForwardSpeed() const {
  const btVector3& v = chassis_.getLinearVelocity();
  const btScalar speed = v.length();
  return chassis_.getCenterOfMassTransform().getBasis().getColumn(2).dot(v) < 0 ? -speed : speed;
}

void CarWheels::Update(btScalar step, const MovingSolids& moving, uint64_t fixedChanges) {
  const btTransform& pose = chassis_.getCenterOfMassTransform();
  const btVector3 down = -pose.getBasis().getColumn(1);
  const btScalar reach = suspension.restLength + kWheelRadius;
  std::array<btVector3, 4> mounts;
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (int i = 0; i < 4; ++i) {
    mounts[i] = pose(wheels[i].mount);
    lo.setMin(mounts[i]);
    hi.setMax(mounts[i]);
    lo.setMin(mounts[i] + down * reach);
    hi.setMax(mounts[i] + down * reach);
  }
  const btVector3 slack(kSlack, kSlack, kSlack);
  near_.Gather(lo - slack, hi + slack, moving, fixedChanges, kFixedMargin);

  std::array<Contact, 4> contacts;
  for (int i = 0; i < 4; ++i) Touch(mounts[i], down, wheels[i], contacts[i]);
  // Every spring pushes from where the chassis was, then the tyres grip from where the springs left it.
  const btVector3 centre = chassis_.getCenterOfMassPosition();
  Impulses springs;
  for (int i = 0; i < 4; ++i)
    if (wheels[i].touching)
      springs.Add(contacts[i].normal * (std::min(wheels[i].push, mostPush_) * step), contacts[i].point - centre);
  springs.ApplyTo(chassis_);
  Grip(pose, contacts, step);
}

// The ground under one wheel, whose spring is fixed at `mount` in the world and points along `down`, and its
// spring's push; false when the wheel hangs free.
bool CarWheels::Touch(const btVector3& mount, const btVector3& down, Wheel& wheel, Contact& contact) {
  const btScalar reach = suspension.restLength + kWheelRadius;
  SolidHit hit;
  wheel.touching = near_.Cast(mount, mount + down * reach, hit);
  if (!wheel.touching) {
    wheel.length = suspension.restLength;
    wheel.push = 0;
    return false;
  }
  wheel.length = suspension.LengthAt(hit.fraction * reach - kWheelRadius);
  contact.point = hit.point;
  contact.normal = hit.normal;
  const btScalar facing = hit.normal.dot(down);  // -1 when the spring stands square on the ground
  if (facing < -1 / kMostLean) {
    contact.lean = -1 / facing;
    contact.rate = hit.normal.dot(chassis_.getVelocityInLocalPoint(hit.point - chassis_.getCenterOfMassPosition()));
  } else {
    contact.lean = kMostLean;
    contact.rate = 0;
  }
  wheel.push = suspension.Push(wheel.length, contact.rate, contact.lean) / chassis_.getInvMass();
  return true;
}

// The tyres' impulses, all worked out from the same motion of the chassis before any is applied.
void CarWheels::Grip(const btTransform& pose, const std::array<Contact, 4>& contacts, btScalar step) {
  int touching = 0;
  for (const Wheel& w : wheels) touching += w.touching;
  if (touching == 0) return;
  const btMatrix3x3& basis = pose.getBasis();
  const btVector3 right = basis.getColumn(0), up = basis.getColumn(1), ahead = basis.getColumn(2);
  const btVector3 steered = right * std::cos(steering) - ahead * std::sin(steering);
  std::array<TyreContact, 4> tyres;
  std::array<TyreImpulse, 4> held;
  for (int i = 0; i < 4; ++i) {
    const Wheel& w = wheels[i];
    if (!w.touching) continue;
    tyres[i] = Tyre::At(contacts[i].point, contacts[i].normal, w.front ? steered : right);
    held[i] = Tyre::Held(Tyre::Asked(chassis_, tyres[i], w.drive, w.brake, touching, step), w.push * step * w.grip);
  }
  const btVector3 centre = chassis_.getCenterOfMassPosition();
  Impulses tyreImpulses;
  for (int i = 0; i < 4; ++i) {
    if (!wheels[i].touching) continue;
    btVector3 at = tyres[i].point - centre;
    tyreImpulses.Add(tyres[i].ahead * held[i].ahead, at);
    at -= up * (up.dot(at) * (1 - kRollInfluence));
    tyreImpulses.Add(tyres[i].side * held[i].side, at);
  }
  tyreImpulses.ApplyTo(chassis_);
}

}  // namespace patrol::physics
