/*
 * Registers the class descriptions of the daily reward and the spinning wheel with the reflection
 * registry in one call.
 */
#include "rewards/classes.h"

#include "platform/reflect.h"
#include "rewards/daily_reward_police.h"
#include "rewards/spinning_wheel.h"

namespace patrol {

void RegisterRewardsClasses() {
  for (const ClassInfo* info :
       std::initializer_list<const ClassInfo*>{&DailyRewardPolice::Class(), &SpinningWheel::Class()})
    Registry::Add(*info);
}

}  // namespace patrol
