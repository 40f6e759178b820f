/*
 * SceneLoad exposes no fields or operations, so its description holds just the class name; Start
 * does all the work.
 */
#include "foundation/scene_load.h"

#include "platform/engine.h"

namespace patrol {

const ClassInfo& SceneLoad::Class() {
  static const ClassInfo info = ClassBuilder<SceneLoad>("SceneLoad").build();
  return info;
}

void SceneLoad::Start() { Engine::Get().LoadScene(1); }

}  // namespace patrol
