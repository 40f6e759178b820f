/*
 * Exposes the box and two particle system references to reflection by field name, and draws the
 * box centred on the object's position.
 */
#include "dressing/herd_sim_controller.h"

namespace patrol {

const ClassInfo& HerdSimController::Class() {
  static const ClassInfo info = ClassBuilder<HerdSimController>("HerdSimController")
                                    .field("_roamingArea", &HerdSimController::_roamingArea)
                                    .field("_runPS", &HerdSimController::_runPS)
                                    .field("_deadPS", &HerdSimController::_deadPS)
                                    .build();
  return info;
}

void HerdSimController::OnDrawGizmos() {
  Gizmos::color = Color{0, 0, 1, 1};
  // _roamingArea holds half-sizes while the gizmo takes full ones: 5 along x draws a box 10 wide,
  // from -5 to +5.
  Gizmos::DrawWireCube(transform().position(), _roamingArea * 2.0f);
}

}  // namespace patrol
