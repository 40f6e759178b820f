/*
 * Passes each call to the engine's physics system; only switching on adds one, the other calls do
 * nothing or give 0 without it.
 */
#include "platform/physics/physics.h"

#include "platform/physics/physics_system.h"

namespace patrol::physics {

// The two constants are written separately, so a change to one must reach both.
static_assert(kFixedStep == PhysicsSystem::kFixedStep);

void SetRunning(Engine& engine, bool on) {
  if (on)
    PhysicsSystem::AddTo(engine).running = true;
  else if (PhysicsSystem* p = PhysicsSystem::Of(engine))
    p->running = false;
}

void Step(Engine& engine, double seconds) {
  if (PhysicsSystem* p = PhysicsSystem::Of(engine)) p->Step(engine, seconds);
}

size_t ObjectCount(const Engine& engine) {
  PhysicsSystem* p = PhysicsSystem::Of(engine);
  return p ? p->objectCount() : 0;
}

}  // namespace patrol::physics
