/*
 * Moves an agent straight towards its destination each frame; the last step lands exactly on it
 * and ends the path.
 */
#include "platform/nav_agent.h"

#include <cmath>

#include "platform/engine.h"

namespace patrol {

void NavMeshAgent::Update() {
  if (!hasPath_) return;
  Vector3 at = transform().position();
  Vector3 way = destination_ - at;
  float left = way.Magnitude();
  float step = speed * static_cast<float>(Engine::Get().time().deltaTime);
  if (left <= step || left < 1e-5f) {
    transform().SetPosition(destination_);
    hasPath_ = false;
    return;
  }
  Vector3 dir = way / left;
  transform().SetPosition(at + dir * step);
  // A purely vertical move has no heading, so the old facing stays.
  if (std::fabs(dir.x) + std::fabs(dir.z) > 1e-5f)
    transform().SetEulerAngles({0, std::atan2(dir.x, dir.z) * 57.2957795f, 0});
}

}  // namespace patrol
