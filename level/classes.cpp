/*
 * Hands the descriptions of the level's behaviours, and of the vehicle kit, to the registry in one
 * call; a new level class must join this list to be registered here.
 */
#include "level/classes.h"

#include "level/game_manager.h"
#include "level/player.h"
#include "level/scene_triggers.h"
#include "level/vehicle_switcher.h"
#include "platform/reflect.h"
#include "platform/vehicle_kit.h"

namespace patrol {

void RegisterLevelClasses() {
  for (const ClassInfo* info : std::initializer_list<const ClassInfo*>{
           &GameManager::Class(), &Player::Class(), &PlayerTrigger::Class(), &ThirdPersonScript::Class(),
           &TrafficBehavior::Class(), &racescript::Class(), &brake::Class(), &VehicleSwitcher::Class(),
           &VehicleKit::Class()})
    Registry::Add(*info);
}

}  // namespace patrol
