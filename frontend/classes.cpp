/*
 * Passes the descriptions of seven menu behaviours to the registry in the order listed. Nothing
 * here discovers classes by itself, so a new behaviour needs an entry in the list.
 */
#include "frontend/classes.h"

#include "platform/reflect.h"
#include "frontend/level_locks.h"
#include "frontend/main_menu.h"
#include "frontend/menu_widgets.h"
#include "frontend/profile_script.h"

namespace patrol {

void RegisterFrontendClasses() {
  for (const ClassInfo* info : std::initializer_list<const ClassInfo*>{
           &MainMenu::Class(), &ProfileScript::Class(), &LevelLocks::Class(), &LevelLockImagess::Class(),
           &coins::Class(), &countingprogress::Class(), &DualVolumeControl::Class()})
    Registry::Add(*info);
}

}  // namespace patrol
