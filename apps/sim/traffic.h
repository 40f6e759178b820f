#pragma once
// `patrol-sim traffic`: free roam with many traffic cars and the player parked, run for some minutes of game
// time, counting collisions between AI cars, cars stuck for long and the distance driven.
#include <cstdint>
#include <string>
#include <vector>

namespace patrol::sim {

struct TrafficReport {
  int cars = 0;
  double minutes = 0;
  int collisions = 0;  // between two AI cars
  int stuck = 0;       // AI cars that stood for longer than the stuck time at some point
  double kilometres = 0;
  std::vector<std::string> stuckAt;  // which car stood where, and since when
};

// Runs the gameplay scene with `cars` traffic cars for `minutes` of game time.
TrafficReport RunTrafficFor(int cars, double minutes, uint32_t seed);

// Parses `traffic --cars N --minutes M [--seed S]`, runs it and prints the one result line; the exit code.
int RunTraffic(int argc, char** argv);

}  // namespace patrol::sim
