#pragma once
// What the apps and benchmarks use of a scene's physics: switch it on or off, step it, count what it keeps. The
// Bullet world and its headers stay behind this header, inside platform/physics.
#include <cstddef>

#include "platform/engine.h"

namespace patrol::physics {

// One fixed step of the physics, in seconds of scaled time.
inline constexpr double kFixedStep = 1.0 / 60;

// On adds the engine's physics system when it has none (before its launch or at any later frame) and runs it;
// off leaves it in place doing nothing, so contacts come only from whoever raises them by hand.
void SetRunning(Engine& engine, bool on);
// One step of `seconds` scaled time of the engine's physics; nothing without physics.
void Step(Engine& engine, double seconds);
// How many colliders and bodies the engine's physics keeps; 0 without physics.
size_t ObjectCount(const Engine& engine);

}  // namespace patrol::physics
