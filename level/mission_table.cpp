/*
 * Holds the mission rows and turns a mission number or zone tag into a position in the level's
 * lists. Row order is the mission number throughout, and the slot functions count over the earlier
 * rows, so inserting or moving a row shifts the sounds and AI cars expected for the rows after it.
 */
#include "level/mission_table.h"

namespace patrol {

const std::vector<MissionRow>& Missions() {
  using G = MissionGoal;
  // Built on the first call and shared afterwards. Values are matched to MissionRow by position,
  // so a new field there must be added at the same place in the rows. Start points are list
  // entries rather than mission numbers: they run 0, 1, 3, 4, 5.
  static const std::vector<MissionRow> rows = {
      {"MCP_1",
       {0, 0, 90},
       {3.5f, 0.8f, 40},
       0,
       0,
       G::FinishPoint,
       {3.5f, 0.5f, 170},
       Vector3{3.5f, 2, 110},
       {{{3.5f, 0.8f, 150}, 0, loops::kNorthEast, true}},
       32.15,
       24.57,
       "mission1-intro",
       "Follow the arrows to the finish\nbefore the suspect gets there.",
       "Follow the arrows to the finish point",
       false,
       0},
      {"MCP_2",
       {-90, 0, 0},
       {-40, 0.8f, -3.5f},
       270,
       1,
       G::RamTarget,
       {},
       Vector3{-120, 2, -3.5f},
       {{{-150, 0.8f, 3.5f}, 270, loops::kNorthWest, true}, {{-165, 0.8f, 3.5f}, 270, loops::kNorthWest, true}},
       20,
       21.5,
       nullptr,
       "Night patrol: find the two\ngetaway cars and ram one.",
       "Catch the target car and ram it to a stop",
       true,
       1},
      {"MCP_3",
       {0, 0, -130},
       {3.5f, 0.8f, -60},
       180,
       3,
       G::FinishPoint,
       {3.5f, 0.5f, -190},
       Vector3{3.5f, 2, -150},
       {{{-3.5f, 0.8f, -170}, 180, loops::kSouthWest, true}},
       20,
       56.8,
       nullptr,
       "Chase the stolen car down\nthe south road to the finish.",
       "Chase the suspect down the road to the finish",
       false,
       0},
      {"MCP_4",
       {120, 0, 0},
       {60, 0.8f, -3.5f},
       90,
       4,
       G::ParkingBay,
       {160, 0.5f, -20},
       std::nullopt,
       {},
       20,
       54.7,
       nullptr,
       "Night call: drive to the station\nand park in the marked bay.",
       "Drive to the parking spot and park the car",
       true,
       1},
      {"MCP_5",
       {-200, 0, 110},
       {-196.5f, 0.8f, 60},
       0,
       5,
       G::FinishPoint,
       {-196.5f, 0.5f, 180},
       Vector3{-196.5f, 2, 140},
       {{{-196.5f, 0.8f, 170}, 0, loops::kNorthWest, false}},
       20,
       50.8,
       nullptr,
       "Escort the suspect's car\nnorth to the finish.",
       "Reach the finish point ahead of the suspect",
       false,
       0},
  };
  return rows;
}

// The first matching row wins, so zone tags must be unique.
int MissionOfZone(std::string_view tag) {
  for (int k = 0; k < MissionCount(); ++k)
    if (Missions()[k].zoneTag == tag) return k;
  return -1;
}

// Counts the voices of earlier missions. Mission 0 gets slot 0, and missions 1 to 4 all get 1
// because they have no voice, so check introSound before using the result.
int IntroSoundSlot(int mission) {
  int slot = 0;
  for (int k = 0; k < mission; ++k)
    if (Missions()[k].introSound) ++slot;
  return slot;
}

// The rows hold 1, 2, 1, 0 and 1 cars, so mission 2's first car is at 1 + 2 = 3. Mission 3 has
// none, and asking for its car 0 gives 4, which is mission 4's car; callers must know that the car
// exists.
int AiCarIndex(int mission, int car) {
  int index = car;
  for (int k = 0; k < mission; ++k) index += static_cast<int>(Missions()[k].aiCars.size());
  return index;
}

}  // namespace patrol
