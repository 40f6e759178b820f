/*
 * Holds the latest registered cycle, and returns null once its owner is gone.
 */
#include "level/mission_cycle.h"

namespace patrol {
namespace {
Ref<Object> owner;
MissionCycle* cycle = nullptr;
}  // namespace

MissionCycle* MissionCycle::Current() { return owner ? cycle : nullptr; }

void MissionCycle::Register(Object& o, MissionCycle& c) {
  owner = &o;
  cycle = &c;
}

}  // namespace patrol
