// The four parked player vehicles in the parking lot, the on-foot character beside it and the vehicle camera.
#include "level/game_manager.h"
#include "level/scene_triggers.h"
#include "platform/camera.h"
#include "platform/third_person_camera.h"
#include "platform/colliders.h"
#include "platform/vehicle_kit.h"
#include "scenes/gameplay_build.h"

namespace patrol::gameplay {
namespace {

struct ParkedVehicle {
  const char* name;
  Vector3 spot;  // in the parking lot east of the avenue, south of the boulevard
  Color paint;
};

// Parked side by side, facing north towards the boulevard.
constexpr ParkedVehicle kPlayerVehicles[] = {
    {"PoliceCruiser", {35, 0.8f, -30}, {0.1f, 0.2f, 0.7f, 1}},
    {"PoliceSuv", {42, 0.9f, -30}, {0.15f, 0.15f, 0.15f, 1}},
    {"PoliceVan", {49, 1.1f, -30}, {0.9f, 0.9f, 0.9f, 1}},
    {"PoliceInterceptor", {56, 0.7f, -30}, {0.05f, 0.05f, 0.3f, 1}},
};

// The five lights of the rear: left, right, high centre, and two low ones.
constexpr Vector3 kBrakeLightSpots[] = {
    {-0.7f, 0, -2.3f}, {0.7f, 0, -2.3f}, {0, 0.7f, -2.1f}, {-0.5f, -0.4f, -2.3f}, {0.5f, -0.4f, -2.3f}};

// What the driver sees from the seat, inside the body (so that no other view sees it): the dashboard with the
// steering wheel, the bonnet beyond it, the windscreen pillars and the roof's front edge.
void Cockpit(Engine& e, GameObject* car, Color paint) {
  constexpr Color kDash{0.12f, 0.12f, 0.13f, 1}, kTrim{0.05f, 0.05f, 0.05f, 1};
  GameObject* cockpit = Place(e, "Cockpit", car, {});
  Solid(e, "Dashboard", cockpit, {0, 0.2f, 1.0f}, ShapeKind::Box, {1.9f, 0.3f, 0.6f}, kDash);
  Solid(e, "Bonnet", cockpit, {0, 0.1f, 1.77f}, ShapeKind::Box, {1.9f, 0.2f, 0.94f}, paint);
  for (float x : {-0.9f, 0.9f}) {
    GameObject* pillar = Solid(e, "Pillar", cockpit, {x, 0.55f, 1.0f}, ShapeKind::Box, {0.08f, 0.72f, 0.08f}, paint);
    pillar->transform.localRotation = Quaternion::Euler(-56, 0, 0);  // leaning back from the dashboard to the roof
  }
  Solid(e, "RoofEdge", cockpit, {0, 0.72f, 0.66f}, ShapeKind::Box, {1.9f, 0.05f, 0.08f}, paint);
  GameObject* wheel =
      Solid(e, "SteeringWheel", cockpit, {-0.4f, 0.32f, 0.75f}, ShapeKind::Ring, {0.3f, 0.03f, 0.3f}, kTrim);
  wheel->transform.localRotation = Quaternion::Euler(-70, 0, 0);  // facing the driver
}

GameObject* PlayerVehicle(Engine& e, GameObject* root, const ParkedVehicle& v, int index, GameManager& gm) {
  GameObject* car = Solid(e, v.name, root, v.spot, ShapeKind::Box, {2, 1.5f, 4.6f}, v.paint);
  auto* rb = car->AddComponent<Rigidbody>();
  rb->mass = 1500;
  car->AddComponent<Collider>(ColliderShape::Box)->size = {2, 1.5f, 4.6f};
  car->AddComponent<VehicleController>();

  constexpr Vector3 kGetInSpot{-2.2f, 0, 0};  // beside the driver's door
  GameObject* getIn = Zone(e, "GetInVolume", car, kGetInSpot, {2, 2, 3}, "PlayerTrigger");
  auto* trigger = getIn->AddComponent<PlayerTrigger>();
  trigger->playerIndex = index;
  trigger->level = &gm;
  // The get-in spot's marker on the ground, riding with the car until the player gets in.
  GameObject* pickPoint =
      Place(e, std::string("PickPoint") + std::to_string(index), car, kGetInSpot + Vector3{0, -v.spot.y, 0});
  GlowRing(e, pickPoint, 0.9f);
  OverheadArrow(e, pickPoint, 2.4f, 0.6f);

  Cockpit(e, car, v.paint);
  GameObject* driver = Solid(e, "Driver", car, {-0.45f, 0.3f, 0.2f}, ShapeKind::Capsule, {0.5f, 0.8f, 0.5f},
                             {0.2f, 0.25f, 0.4f, 1}, 0, false);
  GameObject* lights = Place(e, "Headlights", car, {0, 0, 2.3f}, 0, false);
  for (float x : {-0.7f, 0.7f}) {
    auto* lamp = Solid(e, "Lamp", lights, {x, 0, 0}, ShapeKind::Sphere, {0.3f, 0.3f, 0.1f}, colors::kLight);
    lamp->GetComponent<Shape>()->emissive = true;
  }
  GameObject* brakeLights = Place(e, "BrakeLights", car, {});
  for (const Vector3& spot : kBrakeLightSpots) {
    auto* lamp =
        Solid(e, "BrakeLight", brakeLights, spot, ShapeKind::Box, {0.3f, 0.15f, 0.05f}, colors::kBrake, 0, false);
    lamp->GetComponent<Shape>()->emissive = true;
  }
  AddWheels(e, car, {2, 1.5f, 4.6f});
  gm.players.push_back(car);
  gm.Player_PickPoint.push_back(pickPoint);
  gm.Drivers.push_back(driver);
  gm.headlights.push_back(lights);
  return car;
}

}  // namespace

void BuildPlayerVehicles(Engine& e, GameManager& gm) {
  GameObject* root = Place(e, "PlayerVehicles", nullptr, {});
  for (int i = 0; i < 4; ++i) PlayerVehicle(e, root, kPlayerVehicles[i], i, gm);

  GameObject* rig = Place(e, "VehicleCamera", nullptr, {45, 3, -40}, 0, false);
  rig->AddComponent<VehicleCameraRig>();
  Place(e, "MainCamera", rig, {})->AddComponent<Camera>();
  gm.VehicleCamera = rig;
  for (const char* view : {"WheelCameraLeft", "WheelCameraRight"}) {
    GameObject* wheel = Place(e, view, rig, {}, 0, false);
    wheel->AddComponent<Camera>()->farClipPlane = 50;
    gm.WheelCameras.push_back(wheel);
  }
}

void OfficerFigure(Engine& e, GameObject* body) {
  Figure(e, body, {0.1f, 0.15f, 0.45f, 1}, {0.85f, 0.68f, 0.52f, 1}, {0.08f, 0.08f, 0.12f, 1});
}

void BuildOnFoot(Engine& e, GameManager& gm) {
  GameObject* cam = Place(e, "Starting_Cam", nullptr, {45, 14, -75}, 0, false);
  cam->AddComponent<Camera>();
  gm.Starting_Cam = cam;

  // The character appears south of the parking lot, facing the parked vehicles.
  GameObject* character = Place(e, "ThirdPerson_Controller", nullptr, {45, 0.9f, -44}, 0, false);
  OfficerFigure(e, character);
  character->tag = "Player";
  character->AddComponent<Collider>(ColliderShape::Capsule);
  character->AddComponent<Rigidbody>()->mass = 80;
  character->AddComponent<ThirdPersonScript>()->level = &gm;
  gm.ThirdPerson_Controller = character;
  gm.ThirdPerson_Player = character;
  // Its own camera, behind and above it, on while it is shown.
  GameObject* view = Place(e, "ThirdPerson_Camera", nullptr, {45, 2.5f, -48.5f});
  view->AddComponent<Camera>()->SetEnabled(false);
  view->AddComponent<ThirdPersonCamera>()->target = character;

  // The on-foot controls live with the character, so they go when the character goes.
  GameObject* canvas = Canvas(e, "ThirdPerson_Canvas", character);
  Panel(e, "Joystick", canvas, 60, 460, 220, 220);
  Btn(e, "JumpBtn", canvas, 1100, 520, 120, 120, "Jump");
  gm.screen.onFootCanvas = canvas;
}

}  // namespace patrol::gameplay
