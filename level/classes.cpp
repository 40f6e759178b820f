#include "platform/reflect.h"
#include "scenes/classes.h"
#include "level/game_manager.h"

namespace patrol {

void RegisterLevelClasses() {
  for (const ClassInfo* info : std::initializer_list<const ClassInfo*>{&GameManager::Class()}) Registry::Add(*info);
}

}  // namespace patrol
