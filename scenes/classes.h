#pragma once
// Each subsystem makes its own behaviour classes known to reflection.

namespace patrol {

void RegisterFoundationClasses();
void RegisterLevelClasses();
void RegisterMissionClasses();
void RegisterFrontendClasses();
void RegisterRewardsClasses();
void RegisterAdsClasses();
void RegisterDressingClasses();

}  // namespace patrol
