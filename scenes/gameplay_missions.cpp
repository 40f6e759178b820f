// What the five missions use: their roots (shown by the mission cycle), with the level object, route arrows,
// finish point, the zone that brings out the mission's AI car, the AI cars themselves; the cut-scenes, the intro
// sound of mission 0 and the missions' start poses.
#include "level/game_manager.h"
#include "level/mission_table.h"
#include "platform/audio.h"
#include "platform/colliders.h"
#include "platform/timeline.h"
#include "platform/vehicle_kit.h"
#include "scenes/gameplay_build.h"
#include "scenes/gameplay_routes.h"

namespace patrol::gameplay {
namespace {

// The car is placed from its table row and handed to DriveLoop, which turns the heading into the
// first corner to drive to: 180 rounds to quarter 2, the south-east corner. A row's position and
// heading therefore have to fit a lane of its loop.
GameObject* AiCar(Engine& e, GameObject* parent, int n, const MissionAiCar& spot) {
  GameObject* car = Solid(e, "MissionCar" + std::to_string(n), parent, spot.position, ShapeKind::Box,
                          {1.9f, 1.4f, 4.4f}, {0.7f, 0.05f, 0.05f, 1}, spot.heading, false);
  // The number runs on across all missions, so just the first car of the whole table gets car0; a
  // second car in mission 0 or the first car of mission 1 is car1.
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

// Called once per mission in table order, so that a mission's index finds its child of the root
// and its entries in levels and arrows. BuildMissions and the mission cycle both rely on that
// child order.
void MissionRoot(Engine& e, GameObject* root, int i, GameManager& gm) {
  const MissionRow& m = Missions()[i];
  GameObject* mission = Place(e, "Mission" + std::to_string(i + 1), root, {}, 0, false);
  gm.levels.push_back(Place(e, "Level", mission, {}));
  auto* music = mission->AddComponent<AudioSource>("chase-music", true);
  music->playOnAwake = true;
  music->volume = 0.7f;

  GameObject* arrows = Place(e, "Arrows", mission, {}, 0, false);
  bool hasFinish = m.goal != MissionGoal::RamTarget;
  // A ramming mission has no finish, so its arrows lead to the zone that brings out the car;
  // without such a zone they all fall on the start point.
  Vector3 towards = hasFinish ? m.finish : m.carOnZone.value_or(m.start);
  for (int k = 1; k <= 3; ++k) {
    // The arrows stand at a quarter, half and three quarters of the straight line: 100 m of way
    // puts them at 25, 50 and 75 m, with none on the start or the goal.
    Vector3 at = Vector3::Lerp(m.start, towards, k / 4.0f);
    constexpr float kThick = layers::kMarkingTop - layers::kRoadTop;
    GameObject* arrow = Solid(e, "Arrow", arrows, {at.x, layers::kRoadTop + kThick / 2, at.z}, ShapeKind::Arrow,
                              {2, kThick, 3}, colors::kMarker, m.startHeading);
    arrow->GetComponent<Shape>()->color.a = 1;
    arrow->GetComponent<Shape>()->emissive = true;
  }
  gm.arrows.push_back(arrows);

  if (hasFinish) {
    constexpr float kZoneMiddle = 1.5f;
    // The zone is 3 m high around y = 1.5, so it reaches from the ground to y = 3. The marker
    // hangs under it and is lowered by the same 1.5 to stand on the ground.
    GameObject* finish = Zone(e, "Finish", mission, {m.finish.x, kZoneMiddle, m.finish.z}, {10, 3, 6}, "finish");
    GoalMarker(e, "FinishMarker", finish, {0, -kZoneMiddle, 0}, 3);
    finish->AddComponent<AudioSource>("finish");
  }
  if (m.carOnZone) Zone(e, "CarOnZone", mission, *m.carOnZone, {14, 4, 14}, "caron");
  // Added for parking missions alone, so an index into parkingpoint is not a mission index.
  if (m.goal == MissionGoal::ParkingBay)
    gm.parkingpoint.push_back(GoalMarker(e, "ParkingPoint", mission, {m.finish.x, 0, m.finish.z}, 2.5f, false));
}

}  // namespace

void BuildMissions(Engine& e, GameManager& gm) {
  GameObject* root = Place(e, "Missions", nullptr, {});
  for (int i = 0; i < MissionCount(); ++i) MissionRoot(e, root, i, gm);
  int n = 0;
  // A second pass, since each car is hung under its mission's finished root. The cars go into
  // ai_car in table order, the same order in which positionAI is filled below, so equal indices
  // mean the same car.
  for (int i = 0; i < MissionCount(); ++i)
    for (const MissionAiCar& car : Missions()[i].aiCars) gm.ai_car.push_back(AiCar(e, root->child(i), n++, car));

  GameObject* cuts = Place(e, "Cutscenes", nullptr, {});
  for (int i = 0; i < MissionCount(); ++i) {
    const MissionRow& m = Missions()[i];
    std::string n = std::to_string(i + 1);
    // Intro before outro gives two timelines per mission: mission index i has its intro at 2i and
    // its outro at 2i + 1, so index 1 uses entries 2 and 3.
    for (bool intro : {true, false}) {
      std::string name = "Mission" + n + (intro ? "_Intro" : "_Outro");
      GameObject* t = Place(e, name, cuts, {}, 0, false);
      t->AddComponent<Timeline>(name, intro ? m.introSeconds : m.outroSeconds);
      gm.timelines.push_back(t);
    }
    if (m.introSound) {
      GameObject* introSound = Place(e, "Mission" + n + "_IntroSound", nullptr, {}, 0, false);
      introSound->AddComponent<AudioSource>(m.introSound)->playOnAwake = true;
      gm.sound.push_back(introSound);
    }
  }

  // Each mission's start point at the entry its row names; the entry no mission names, at the parking lot's exit,
  // starts free roam.
  GameObject* starts = Place(e, "StartPoints", nullptr, {});
  // The entry number is simply the list's length at the time, so the rows' startPoint values must
  // rise from row to row. With a first row naming entry 1, the empty list first gets the free-roam
  // start as entry 0, then Start1 as entry 1.
  for (int i = 0; i < MissionCount(); ++i) {
    const MissionRow& m = Missions()[i];
    while (static_cast<int>(gm.positionstart.size()) < m.startPoint)
      gm.positionstart.push_back(Place(e, "FreeRoamStart", starts, {45, 0.8f, -16}, 0));
    gm.positionstart.push_back(Place(e, "Start" + std::to_string(i + 1), starts, m.start, m.startHeading));
  }
  GameObject* aiStarts = Place(e, "AiStartPoints", nullptr, {});
  for (const MissionRow& m : Missions())
    for (const MissionAiCar& car : m.aiCars)
      gm.positionAI.push_back(Place(e, "AiStart", aiStarts, car.position, car.heading));
}

}  // namespace patrol::gameplay
