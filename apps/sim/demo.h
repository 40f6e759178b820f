#pragma once

namespace patrol::sim {

// Plays a scripted road through the game and prints what happens, with game-time stamps.
int RunDemo();

}  // namespace patrol::sim
