/*
 * Passes the descriptions of splash and SceneLoad to the registry; another behaviour needs its own
 * entry in the list.
 */
#include "foundation/classes.h"

#include "platform/reflect.h"
#include "foundation/scene_load.h"
#include "foundation/splash.h"

namespace patrol {

void RegisterFoundationClasses() {
  for (const ClassInfo* info : std::initializer_list<const ClassInfo*>{&splash::Class(), &SceneLoad::Class()})
    Registry::Add(*info);
}

}  // namespace patrol
