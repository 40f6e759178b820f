#pragma once
// Marks a herd's roaming area: in the scene editor's view, a blue box around the object; nothing while the game runs.
#include "platform/gizmos.h"
#include "platform/particle_system.h"
#include "platform/reflect.h"

namespace patrol {

class HerdSimController : public Behaviour, public DrawsGizmos {
  PATROL_CLASS(HerdSimController)
 public:
  Vector3 _roamingArea;  // half-size of the roaming box along x, y and z
  Ref<ParticleSystem> _runPS;
  Ref<ParticleSystem> _deadPS;

  HerdSimController() { wantsUpdate_ = false; }
  void OnDrawGizmos() override;
};

}  // namespace patrol
