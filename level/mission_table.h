#pragma once
// One row per mission: what the scene builders build for it and what the level's rules read of it. Row i is
// mission i; a new mission is a new row here and its cut-scene clips in scenes/gameplay_cutscenes.cpp.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/road_loops.h"
#include "platform/math.h"

namespace patrol {

// How a mission is won.
enum class MissionGoal {
  FinishPoint,  // drive into the finish zone; the mission's first AI car stops there too
  RamTarget,    // ram one of the mission's AI cars
  ParkingBay,   // drive into the marked bay; its zone goes as the vehicle arrives
};

struct MissionAiCar {
  Vector3 position;
  float heading;  // 0 north, 90 east
  RoadLoop loop;  // the roads it drives round
  bool hiddenInOutro;
};

struct MissionRow {
  std::string zoneTag;  // the tag of the check-point zone that offers it
  Vector3 checkPoint;
  Vector3 start;
  float startHeading;
  int startPoint;  // its entry of GameManager.positionstart
  MissionGoal goal;
  Vector3 finish;                     // the finish zone or the parking bay; none for a target to ram
  std::optional<Vector3> carOnZone;   // the zone that brings out the first AI car
  std::vector<MissionAiCar> aiCars;   // in GameManager.ai_car order, after the cars of the missions before
  double introSeconds, outroSeconds;  // lengths of the cut-scenes the builder makes
  const char* introSound;             // a voice over the intro, or null
  const char* offerText;
  const char* objective;  // the caption of its cut-scenes
  bool night;
  int sky;  // entry of GameManager.myskybox
};

const std::vector<MissionRow>& Missions();
inline int MissionCount() { return static_cast<int>(Missions().size()); }
// The mission whose check-point zone carries `tag`, or -1.
int MissionOfZone(std::string_view tag);
// Where AI car `car` of mission `mission` sits in GameManager.ai_car and positionAI.
int AiCarIndex(int mission, int car);

}  // namespace patrol

namespace patrol {

// Where a mission's objects sit in the level controller's reflected lists, as the scene builder fills them:
// `timelines` holds mission k's intro at 2k and its outro at 2k + 1; `Skip_Btn` its skip control at k and its
// skip-after-five-seconds control after all missions' skip controls.
inline int IntroSlot(int mission) { return 2 * mission; }
inline int OutroSlot(int mission) { return 2 * mission + 1; }
inline int SkipSlot(int mission) { return mission; }
inline int SkipCountdownSlot(int mission) { return MissionCount() + mission; }
// `sound` holds the intro voices, in mission order, of the missions that have one.
int IntroSoundSlot(int mission);

}  // namespace patrol
