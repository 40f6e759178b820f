// What the five missions use: their roots (shown by the mission cycle), with the level object, route arrows,
// finish point, the zone that brings out the mission's AI car, the AI cars themselves; the cut-scenes, the intro
// sound of mission 0 and the missions' start poses.
#include "level/game_manager.h"
#include "platform/audio.h"
#include "platform/colliders.h"
#include "platform/timeline.h"
#include "platform/vehicle_kit.h"
#include "scenes/gameplay_build.h"
#include "scenes/gameplay_routes.h"

namespace patrol::gameplay {
namespace {

struct MissionLayout {
  Vector3 start;  // where the mission's drive starts
  float startHeading;
  Vector3 finish;  // finish point (mission 1 ends on its target car only)
  bool hasFinish;
  Vector3 carOn;       // zone that brings out the AI car
  double introLength;  // seconds
  double outroLength;
};

constexpr MissionLayout kMissions[] = {
    {{3.5f, 0.8f, 40}, 0, {3.5f, 0.5f, 170}, true, {3.5f, 2, 110}, 32.15, 24.57},
    {{-40, 0.8f, -3.5f}, 270, {}, false, {-120, 2, -3.5f}, 20, 21.5},
    {{3.5f, 0.8f, -60}, 180, {3.5f, 0.5f, -190}, true, {3.5f, 2, -150}, 20, 56.8},
    {{60, 0.8f, -3.5f}, 90, {160, 0.5f, -20}, true, {}, 20, 54.7},
    {{-196.5f, 0.8f, 60}, 0, {-196.5f, 0.5f, 180}, true, {-196.5f, 2, 140}, 20, 50.8},
};

// AI cars by mission: mission 0 one, mission 1 two, mission 2 one, mission 3 none, mission 4 one. Each drives away
// from its mission's start in the right-hand lane and on round a loop of roads, so that the player can chase it.
struct AiCarSpot {
  int mission;
  Vector3 position;
  float heading;
  RoadLoop loop;
};
constexpr AiCarSpot kAiCars[] = {{0, {3.5f, 0.8f, 150}, 0, loops::kNorthEast},
                                 {1, {-150, 0.8f, 3.5f}, 270, loops::kNorthWest},
                                 {1, {-165, 0.8f, 3.5f}, 270, loops::kNorthWest},
                                 {2, {-3.5f, 0.8f, -170}, 180, loops::kSouthWest},
                                 {4, {-196.5f, 0.8f, 170}, 0, loops::kNorthWest}};

GameObject* AiCar(Engine& e, GameObject* parent, int n, const AiCarSpot& spot) {
  GameObject* car = Solid(e, "MissionCar" + std::to_string(n), parent, spot.position, ShapeKind::Box,
                          {1.9f, 1.4f, 4.4f}, {0.7f, 0.05f, 0.05f, 1}, spot.heading, false);
  car->tag = n == 0 ? "car0" : "car1";
  car->AddComponent<Rigidbody>()->mass = 1200;
  car->AddComponent<Collider>(ColliderShape::Box)->size = {1.9f, 1.4f, 4.4f};
  car->AddComponent<VehicleController>()->engineRunning = true;
  car->AddComponent<AiDriver>();
  DriveLoop(*car, spot.loop, spot.heading);
  car->AddComponent<AudioSource>("crash");
  Solid(e, "Beacon", car, {0, 1.2f, 0}, ShapeKind::Sphere, {0.4f, 0.4f, 0.4f}, colors::kMarker);
  AddWheels(e, car, {1.9f, 1.4f, 4.4f});
  return car;
}

void MissionRoot(Engine& e, GameObject* root, int i, GameManager& gm) {
  const MissionLayout& m = kMissions[i];
  GameObject* mission = Place(e, "Mission" + std::to_string(i + 1), root, {}, 0, false);
  gm.levels.push_back(Place(e, "Level", mission, {}));
  auto* music = mission->AddComponent<AudioSource>("chase-music", true);
  music->playOnAwake = true;
  music->volume = 0.7f;

  GameObject* arrows = Place(e, "Arrows", mission, {}, 0, false);
  Vector3 towards = m.hasFinish ? m.finish : m.carOn;
  for (int k = 1; k <= 3; ++k) {
    Vector3 at = Vector3::Lerp(m.start, towards, k / 4.0f);
    constexpr float kThick = layers::kMarkingTop - layers::kRoadTop;
    GameObject* arrow = Solid(e, "Arrow", arrows, {at.x, layers::kRoadTop + kThick / 2, at.z}, ShapeKind::Arrow,
                              {2, kThick, 3}, colors::kMarker, m.startHeading);
    arrow->GetComponent<Shape>()->color.a = 1;
    arrow->GetComponent<Shape>()->emissive = true;
  }
  gm.arrows.push_back(arrows);

  if (m.hasFinish) {
    constexpr float kZoneMiddle = 1.5f;
    GameObject* finish = Zone(e, "Finish", mission, {m.finish.x, kZoneMiddle, m.finish.z}, {10, 3, 6}, "finish");
    GoalMarker(e, "FinishMarker", finish, {0, -kZoneMiddle, 0}, 3);
    finish->AddComponent<AudioSource>("finish");
  }
  if (i != 3) Zone(e, "CarOnZone", mission, m.carOn, {14, 4, 14}, "caron");
  if (i == 3)
    gm.parkingpoint.push_back(GoalMarker(e, "ParkingPoint", mission, {m.finish.x, 0, m.finish.z}, 2.5f, false));
}

}  // namespace

void BuildMissions(Engine& e, GameManager& gm) {
  GameObject* root = Place(e, "Missions", nullptr, {});
  for (int i = 0; i < 5; ++i) MissionRoot(e, root, i, gm);
  int n = 0;
  for (const AiCarSpot& spot : kAiCars) gm.ai_car.push_back(AiCar(e, root->child(spot.mission), n++, spot));

  GameObject* cuts = Place(e, "Cutscenes", nullptr, {});
  for (int i = 0; i < 5; ++i) {
    std::string n = std::to_string(i + 1);
    for (bool intro : {true, false}) {
      std::string name = "Mission" + n + (intro ? "_Intro" : "_Outro");
      GameObject* t = Place(e, name, cuts, {}, 0, false);
      t->AddComponent<Timeline>(name, intro ? kMissions[i].introLength : kMissions[i].outroLength);
      gm.timelines.push_back(t);
    }
  }
  GameObject* introSound = Place(e, "Mission1_IntroSound", nullptr, {}, 0, false);
  introSound->AddComponent<AudioSource>("mission1-intro")->playOnAwake = true;
  gm.sound.push_back(introSound);

  // Start points 0, 1, 3, 4 and 5 belong to missions 0..4; point 2, at the parking lot's exit, to none.
  GameObject* starts = Place(e, "StartPoints", nullptr, {});
  for (int i = 0; i < 5; ++i) {
    if (i == 2) gm.positionstart.push_back(Place(e, "FreeRoamStart", starts, {45, 0.8f, -16}, 0));
    gm.positionstart.push_back(
        Place(e, "Start" + std::to_string(i + 1), starts, kMissions[i].start, kMissions[i].startHeading));
  }
  GameObject* aiStarts = Place(e, "AiStartPoints", nullptr, {});
  for (const AiCarSpot& spot : kAiCars)
    gm.positionAI.push_back(Place(e, "AiStart", aiStarts, spot.position, spot.heading));
}

}  // namespace patrol::gameplay
