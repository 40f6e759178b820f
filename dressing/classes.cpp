/*
 * Hands the class descriptions of the dressing behaviours to the registry in one call.
 */
#include "dressing/classes.h"

#include "dressing/animated_uvs.h"
#include "dressing/billboard.h"
#include "dressing/herd_sim_controller.h"
#include "dressing/look_at_camera.h"
#include "dressing/rotation.h"
#include "dressing/timeline_clips.h"
#include "platform/reflect.h"

namespace patrol {

void RegisterDressingClasses() {
  // The list holds addresses, so each description must outlive the call, as the function-local
  // statics in AnimatedUVs and BillBoard do.
  for (const ClassInfo* info : std::initializer_list<const ClassInfo*>{
           &AnimatedUVs::Class(), &BillBoard::Class(), &Rotation::Class(), &LookAtCamera::Class(),
           &HerdSimController::Class(), &LightControlBehaviour::Class(), &NavMeshAgentControlBehaviour::Class(),
           &ScreenFaderBehaviour::Class(), &TextSwitcherBehaviour::Class(), &TimeDilationBehaviour::Class()})
    Registry::Add(*info);
}

}  // namespace patrol
