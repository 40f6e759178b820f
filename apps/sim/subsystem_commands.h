#pragma once
// Runner commands that belong to one subsystem each; the core commands register them.

namespace patrol::sim {

void RegisterLevelCommands();
void RegisterMissionCommands();
void RegisterFrontendCommands();
void RegisterAdsCommands();
void RegisterPhysicsCommands();
void RegisterPartCommands();
void RegisterDeviceCommands();

}  // namespace patrol::sim
