/*
 * Walks a list of class descriptions, at present one entry, adding each to Registry.
 */
#include "missions/classes.h"

#include "missions/mission_panel_manager.h"
#include "platform/reflect.h"

namespace patrol {

void RegisterMissionClasses() {
  for (const ClassInfo* info : std::initializer_list<const ClassInfo*>{&MissionPanelManager::Class()})
    Registry::Add(*info);
}

}  // namespace patrol
