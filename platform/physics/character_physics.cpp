#include "platform/physics/character_physics.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/vehicle_kit.h"

namespace patrol::physics {

bool CharacterPhysics::IsCharacter(const PhysicsObject& po) {
  if (po.role != Role::Body || po.kinematic || po.colliders.size() != 1) return false;
  const Collider* c = po.colliders[0].get();
  return c && c->shape == ColliderShape::Capsule && po.frame->CompareTag("Player") &&
         !po.frame->GetComponent<VehicleController>();
}

void CharacterPhysics::Sync(PhysicsSystem& physics, Engine&) {
  characters_.clear();
  for (PhysicsObject* po : physics.bodies()) {
    if (!IsCharacter(*po)) continue;
    btRigidBody* body = po->body();
    body->setAngularFactor(btVector3(0, 0, 0));  // upright; it turns only where it walks
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setFriction(0);  // its feet do not drag along the ground or cling to walls
    body->forceActivationState(DISABLE_DEACTIVATION);
    characters_.push_back(body);
  }
}

// Each moving body touching the character sends it sideways, away from the line the body drives along (the
// body's right where it stands on that line), at up to the body's own speed.
void CharacterPhysics::KnockedAside(btRigidBody& character, btCollisionWorld& world) {
  btDispatcher& dispatcher = *world.getDispatcher();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* other = m.getBody0() == &character   ? m.getBody1()
                                     : m.getBody1() == &character ? m.getBody0()
                                                                  : nullptr;
    const btRigidBody* body = other ? btRigidBody::upcast(other) : nullptr;
    if (!body || body->getInvMass() == 0 || m.getNumContacts() == 0) continue;
    btVector3 v = body->getLinearVelocity();
    v.setY(0);
    const btScalar speed = v.length();
    if (speed < CharacterTuning::kPushedSpeed) continue;
    btVector3 side(v.z() / speed, 0, -v.x() / speed);
    if ((character.getWorldTransform().getOrigin() - body->getWorldTransform().getOrigin()).dot(side) < 0) side = -side;
    const btVector3 mine = character.getLinearVelocity();
    const btScalar wanted = std::min(speed, btScalar(CharacterTuning::kAsideSpeed)), across = mine.dot(side);
    if (across < wanted) character.setLinearVelocity(mine + side * (wanted - across));
  }
}

void CharacterPhysics::BeforeStep(PhysicsSystem& physics, double step) {
  InputState in = Input::State().Clamped();
  btVector3 stick(in.moveX, 0, in.moveY);
  btScalar amount = std::min(btScalar(1), stick.length());
  for (btRigidBody* body : characters_) {
    btVector3 dir = amount < CharacterTuning::kDeadZone ? btVector3(0, 0, 0) : stick / stick.length();
    btVector3 target = dir * amount * CharacterTuning::kWalkSpeed;
    // The legs change the walking velocity with a bounded force, so the character leans on what it meets
    // instead of shoving it aside.
    btVector3 v = body->getLinearVelocity();
    btVector3 change(target.x() - v.x(), 0, target.z() - v.z());
    btScalar most = CharacterTuning::kLegAcceleration * btScalar(step);
    if (change.length() > most) change *= most / change.length();
    body->setLinearVelocity(v + change);
    KnockedAside(*body, physics.world());
    if (amount < CharacterTuning::kDeadZone) continue;
    // Heading about +y, 0 facing +z; turned towards the stick no faster than the turn rate.
    btTransform t = body->getWorldTransform();
    btVector3 fwd = t.getBasis() * btVector3(0, 0, 1);
    btScalar heading = std::atan2(fwd.x(), fwd.z());
    btScalar wanted = std::atan2(dir.x(), dir.z());
    btScalar turn = std::remainder(wanted - heading, btScalar(2 * M_PI));
    btScalar most_turn = CharacterTuning::kTurnRate * kDegToRad * btScalar(step);
    heading += std::clamp(turn, -most_turn, most_turn);
    t.setRotation(btQuaternion(btVector3(0, 1, 0), heading));
    body->setWorldTransform(t);
  }
}

void CharacterPhysics::Clear(PhysicsSystem&) { characters_.clear(); }

}  // namespace patrol::physics
