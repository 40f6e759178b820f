// The free-roam map: ground, a crossing of two roads inside a ring road, the parking lot, day and night scenery,
// the traffic, roadside props, pedestrians and the mission check points along the roads.
#include <cmath>
#include <random>
#include <vector>

#include "level/game_manager.h"
#include "level/mission_table.h"
#include "level/scene_triggers.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/colliders.h"
#include "platform/junction.h"
#include "platform/vehicle_kit.h"
#include "scenes/gameplay_build.h"
#include "scenes/gameplay_routes.h"

namespace patrol::gameplay {
namespace {

struct Road {
  const char* name;
  float x, z;          // centre
  float width, depth;  // along x and z
};

// The avenue runs north-south along x = 0, the boulevard east-west along z = 0; the ring road closes them at 200 m.
// The parking lot with the player vehicles lies south of the boulevard, the police station's lot further east.
constexpr Road kRoads[] = {
    {"Avenue", 0, 0, 14, 420},       {"Boulevard", 0, 0, 420, 14},      {"RingNorth", 0, 200, 414, 14},
    {"RingSouth", 0, -200, 414, 14}, {"RingEast", 200, 0, 14, 414},     {"RingWest", -200, 0, 14, 414},
    {"ParkingLot", 45, -30, 34, 24}, {"ParkingAccess", 45, -12, 8, 12}, {"StationLot", 160, -20, 20, 24},
};

struct Placed {
  Vector3 position;
  float heading;
};

// Traffic cars in their lanes (right-hand traffic), each with the loop of roads it drives round.
struct TrafficCar {
  Placed at;
  RoadLoop loop;
};
constexpr TrafficCar kTraffic[] = {{{{-3.5f, 0.8f, 60}, 180}, loops::kWestHalf},
                                   {{{3.5f, 0.8f, -90}, 0}, loops::kSouthEast},
                                   {{{80, 0.8f, -3.5f}, 90}, loops::kSouthEast},
                                   {{{-110, 0.8f, 3.5f}, 270}, loops::kNorthWest},
                                   {{{196.5f, 0.8f, 40}, 180}, loops::kEastHalf}};
// Cones and barrels on the road edges.
constexpr Vector3 kProps[] = {{20, 0.5f, 7.5f}, {26, 0.5f, 7.5f}, {32, 0.5f, 7.5f}, {-7.5f, 0.5f, -40}};
// Pedestrians standing at the kerb.
constexpr Placed kPedestrians[] = {{{9, 0.9f, 30}, 270}, {{-9, 0.9f, -70}, 90}};

// One traffic car in its lane at `p`, driving round `loop`; `n` numbers it from 1.
GameObject* AddTrafficCar(Engine& e, GameObject* root, int n, const Placed& p, const RoadLoop& loop) {
  const float shade = 0.1f + 0.15f * static_cast<float>((n - 1) % 5 + 1);  // each a shade greener than the last
  GameObject* car = Solid(e, "TrafficCar" + std::to_string(n - 1), root, p.position, ShapeKind::Box, {1.9f, 1.4f, 4.4f},
                          {0.6f, shade, 0.2f, 1}, p.heading);
  car->AddComponent<Rigidbody>()->mass = 1200;
  car->AddComponent<Collider>(ColliderShape::Box)->size = {1.9f, 1.4f, 4.4f};
  car->AddComponent<VehicleController>()->engineRunning = true;
  car->AddComponent<AiDriver>();
  DriveLoop(*car, loop, p.heading);
  // The volume in which the car notices the player.
  auto* near = car->AddComponent<Collider>(ColliderShape::Box, true);
  near->size = {8, 3, 12};
  auto* t = car->AddComponent<TrafficBehavior>();
  t->Blinker = Solid(e, "Blinker", car, {0, 0.5f, 0}, ShapeKind::Box, {2, 0.1f, 4.5f}, {1, 0.6f, 0, 1}, 0, false);
  t->Headlights = Solid(e, "Headlights", car, {0, 0, 2.2f}, ShapeKind::Box, {1.6f, 0.2f, 0.1f}, colors::kLight);
  t->BrakeLights =
      Solid(e, "BrakeLights", car, {0, 0, -2.2f}, ShapeKind::Box, {1.6f, 0.2f, 0.1f}, colors::kBrake, 0, false);
  t->horn = car->AddComponent<AudioSource>("horn");
  AddWheels(e, car, {1.9f, 1.4f, 4.4f});
  return car;
}

void Traffic(Engine& e, GameManager& gm) {
  GameObject* root = Place(e, "Traffic", nullptr, {}, 0, false);
  gm.Traffic = root;
  int n = 0;
  for (const TrafficCar& traffic : kTraffic) AddTrafficCar(e, root, ++n, traffic.at, traffic.loop);
}

// Where the roads meet: lights where the avenue crosses the boulevard, give-way where either meets the ring road
// (the ring road has priority).
void Junctions(Engine& e) {
  GameObject* root = Place(e, "Junctions", nullptr, {});
  struct Spot {
    const char* name;
    float x, z;
    bool lights, mainNorthSouth;
  };
  constexpr Spot kSpots[] = {{"CentralCrossing", 0, 0, true, true},
                             {"NorthJunction", 0, 200, false, false},
                             {"SouthJunction", 0, -200, false, false},
                             {"EastJunction", 200, 0, false, true},
                             {"WestJunction", -200, 0, false, true}};
  for (const Spot& s : kSpots) {
    auto* j = Place(e, s.name, root, {s.x, 0, s.z})->AddComponent<Junction>();
    j->lights = s.lights;
    j->mainRoadNorthSouth = s.mainNorthSouth;
  }
}

void Props(Engine& e) {
  GameObject* root = Place(e, "Props", nullptr, {});
  int n = 0;
  for (const Vector3& p : kProps) {
    GameObject* prop =
        Solid(e, "Cone" + std::to_string(n++), root, p, ShapeKind::Cylinder, {0.5f, 1, 0.5f}, {1, 0.45f, 0, 1});
    prop->tag = "Props";
    auto* rb = prop->AddComponent<Rigidbody>();
    rb->mass = 5;
    rb->useGravity = false;
    prop->AddComponent<Collider>(ColliderShape::Box, true)->size = {0.5f, 1, 0.5f};
  }
}

void Pedestrians(Engine& e) {
  GameObject* root = Place(e, "Pedestrians", nullptr, {});
  int n = 0;
  for (const Placed& p : kPedestrians) {
    GameObject* man = Place(e, "Pedestrian" + std::to_string(n++), root, p.position, p.heading);
    Figure(e, man, {0.5f, 0.35f, 0.2f, 1}, {0.8f, 0.62f, 0.48f, 1}, {0.2f, 0.2f, 0.3f, 1});
    man->tag = "hit";
    man->AddComponent<Animator>()->SetBool("idle", true);
    man->AddComponent<Collider>(ColliderShape::Capsule);
    man->AddComponent<AudioSource>("scream");
  }
}

// Unseen walls round the map where the hills that close it begin, 40 m inside the ground's edge (the river in the
// north lies before them), so that no car or walker drives into the hills or off the ground's edge.
void MapEdge(Engine& e, GameObject* map, float groundHalf) {
  constexpr float kThick = 2, kHigh = 20, kHillsFoot = 40;
  GameObject* edge = Place(e, "MapEdge", map, {});
  edge->isStatic = true;
  float out = groundHalf - kHillsFoot + kThick / 2, across = 2 * out + kThick;
  const Vector3 centres[] = {{0, 0, out}, {0, 0, -out}, {out, 0, 0}, {-out, 0, 0}};
  for (int k = 0; k < 4; ++k) {
    auto* wall = edge->AddComponent<Collider>(ColliderShape::Box);
    wall->center = centres[k] + Vector3{0, kHigh / 2, 0};
    wall->size = k < 2 ? Vector3{across, kHigh, kThick} : Vector3{kThick, kHigh, across};
  }
}

void CheckPoints(Engine& e, GameManager& gm) {
  GameObject* root = Place(e, "MissionCheckPoints", nullptr, {});
  for (int i = 0; i < MissionCount(); ++i) {
    const MissionRow& m = Missions()[i];
    GameObject* marker = GoalMarker(e, "CheckPoint" + std::to_string(i + 1), root, m.checkPoint, 4, false);
    Zone(e, "Zone", marker, {0, 2, 0}, {12, 4, 12}, m.zoneTag);
    gm.Missions_CheckPoint.push_back(marker);
  }
}

}  // namespace

void BuildEnvironment(Engine& e, GameManager& gm) {
  GameObject* sun = Place(e, "DirectionalLight", nullptr, {0, 100, 0});
  sun->transform.SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>()->intensity = 1.2f;
  gm.directionallight = sun;
  gm.EnvLight = Place(e, "EnvLight", nullptr, {})->AddComponent<Light>();

  GameObject* day = Place(e, "DayEnv", nullptr, {});
  GameObject* trees = Place(e, "Trees", day, {});
  for (int i = 0; i < 8; ++i) {
    float x = -150.0f + 40.0f * i;
    Solid(e, "Tree", trees, {x, 4, 30}, ShapeKind::Cylinder, {3, 8, 3}, {0.15f, 0.4f, 0.15f, 1});
  }
  gm.DayEnv = day;
  gm.trees = trees;
  GameObject* night = Place(e, "NightEnv", nullptr, {}, 0, false);
  GameObject* lamps = Place(e, "NightLights", night, {});
  for (int i = 0; i < 8; ++i) {
    auto* lamp = Solid(e, "StreetLamp", lamps, {9, 6, -140.0f + 40.0f * i}, ShapeKind::Sphere, {0.6f, 0.6f, 0.6f},
                       colors::kLight);
    lamp->GetComponent<Shape>()->emissive = true;
  }
  gm.NightEnv = night;
  gm.NightLights = lamps;
  gm.crowflock = Solid(e, "CrowFlock", nullptr, {-40, 40, 60}, ShapeKind::Sphere, {6, 1, 6}, colors::kBlack);
}

void BuildMap(Engine& e, GameManager& gm) {
  GameObject* map = Place(e, "Map", nullptr, {});
  constexpr float kGroundHalf = 300;
  GameObject* ground =
      Solid(e, "Ground", map, {}, ShapeKind::Plane, {2 * kGroundHalf, 0, 2 * kGroundHalf}, colors::kGrass);
  // What the vehicles and the character stand on: a slab whose top is the ground's surface.
  auto* slab = ground->AddComponent<Collider>(ColliderShape::Box);
  slab->size = {2 * kGroundHalf, 1, 2 * kGroundHalf};
  slab->center = {0, -0.5f, 0};
  MapEdge(e, map, kGroundHalf);
  // Road slabs rise from the ground to the road layer; the markings lie on them up to the markings' layer.
  using layers::kMarkingTop, layers::kRoadTop;
  for (const Road& r : kRoads)
    Solid(e, r.name, map, {r.x, kRoadTop / 2, r.z}, ShapeKind::Box, {r.width, kRoadTop, r.depth}, colors::kAsphalt);
  constexpr float kLine = kMarkingTop - kRoadTop;
  for (int i = 0; i < 4; ++i)
    Solid(e, "ParkingLine", map, {31.5f + 7.0f * i, kRoadTop + kLine / 2, -30}, ShapeKind::Box, {0.15f, kLine, 5},
          colors::kLine);
  // Around the parking lot the phone is not offered.
  Zone(e, "SpawnArea", map, {45, 2, -32}, {40, 4, 32}, "Player_Spwan");
  CheckPoints(e, gm);
  Junctions(e);
  Traffic(e, gm);
  Props(e);
  Pedestrians(e);
}

void AddTrafficCars(Engine& e, GameManager& gm, int total, uint32_t seed) {
  if (!gm.Traffic) return;
  constexpr RoadLoop kLoops[] = {loops::kNorthEast, loops::kNorthWest, loops::kSouthEast,
                                 loops::kSouthWest, loops::kWestHalf,  loops::kEastHalf};
  // Away from the corners and junctions, and a few car lengths from every other car.
  constexpr float kClearOfCorners = 30, kSpacing = 14;
  std::vector<Vector3> taken;
  for (auto& c : gm.Traffic->children()) taken.push_back(c->transform.position());
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> along(0, 1);
  int n = static_cast<int>(gm.Traffic->childCount());
  for (int tries = 0; n < total && tries < 100 * total; ++tries) {
    const RoadLoop& loop = kLoops[random() % std::size(kLoops)];
    const LanePlace p = OnLoop(loop, static_cast<int>(random() % 4), along(random));
    auto close = [&](const Vector3& at, float reach) {
      return std::fabs(p.position.x - at.x) < reach && std::fabs(p.position.z - at.z) < reach;
    };
    bool clear = true;
    for (float x : {-200.0f, 0.0f, 200.0f})
      for (float z : {-200.0f, 0.0f, 200.0f}) clear = clear && !close({x, 0, z}, kClearOfCorners);
    for (const Vector3& t : taken) clear = clear && Vector3::Distance(t, p.position) >= kSpacing;
    if (!clear) continue;
    AddTrafficCar(e, gm.Traffic.get(), ++n, {p.position, p.heading}, loop);
    taken.push_back(p.position);
  }
}

}  // namespace patrol::gameplay
