#pragma once
// Building blocks of the gameplay scene: objects with shapes, trigger zones and widgets, and one builder per part
// of the scene. Every builder fills the level controller's references to what it makes.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/shape.h"
#include "platform/ui.h"

namespace patrol {
class GameManager;
class VehicleSwitcher;
}  // namespace patrol

namespace patrol::gameplay {

namespace colors {
inline constexpr Color kGrass{0.30f, 0.55f, 0.25f, 1};
inline constexpr Color kAsphalt{0.18f, 0.18f, 0.20f, 1};
inline constexpr Color kLine{0.95f, 0.95f, 0.85f, 1};
inline constexpr Color kMarker{1.0f, 0.85f, 0.1f, 0.6f};
inline constexpr Color kGlow{1.0f, 0.8f, 0.15f, 0.35f};  // the see-through column of a goal marker
inline constexpr Color kLight{1.0f, 1.0f, 0.8f, 1};
inline constexpr Color kBrake{0.9f, 0.05f, 0.05f, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
}  // namespace colors

// Heights of the flat layers on the ground, far enough apart that the depth buffer tells them apart in every view:
// the ground at 0, the road surfaces above it, the markings and markers painted on them above those.
namespace layers {
inline constexpr float kRoadTop = 0.08f;
inline constexpr float kMarkingTop = 0.14f;
}  // namespace layers

// An object at a local position and heading (degrees about the vertical axis) under `parent`.
GameObject* Place(Engine& e, const std::string& name, GameObject* parent, Vector3 position, float heading = 0,
                  bool active = true);
// An object drawn as a shape.
GameObject* Solid(Engine& e, const std::string& name, GameObject* parent, Vector3 position, ShapeKind kind,
                  Vector3 size, Color color, float heading = 0, bool active = true);
// Four drawn wheels under a car whose body is `size` (width, height, length); the front two steer.
void AddWheels(Engine& e, GameObject* car, Vector3 size);
// A box trigger volume carrying `tag`; like every volume of the scene editor, never drawn.
GameObject* Zone(Engine& e, const std::string& name, GameObject* parent, Vector3 position, Vector3 size,
                 const std::string& tag, bool active = true);

// A walking figure drawn on `body`, an object whose middle is 0.9 m above its feet: head, body, arms and legs, with
// its walk cycle.
void Figure(Engine& e, GameObject* body, Color clothes, Color skin, Color trousers);
// The player's officer in uniform.
void OfficerFigure(Engine& e, GameObject* body);
// A glowing ring of `radius` lying on the markings' layer, the parent standing on the ground.
GameObject* GlowRing(Engine& e, GameObject* parent, float radius);
// An arrow `height` above the parent, pointing down and turning.
GameObject* OverheadArrow(Engine& e, GameObject* parent, float height, float size);
// An in-game goal marker whose foot is at `position`, a point on the ground in the parent's frame: on the markings'
// layer a glowing ring of `radius`, a see-through column over it and an arrow turning overhead, pointing down.
GameObject* GoalMarker(Engine& e, const std::string& name, GameObject* parent, Vector3 position, float radius,
                       bool active = true);

// A full-screen layer of widgets, drawn only through what it holds.
GameObject* Canvas(Engine& e, const std::string& name, GameObject* parent = nullptr, bool active = true);
// Widgets, placed in the 1280 x 720 layout relative to their parent's rectangle.
GameObject* Panel(Engine& e, const std::string& name, GameObject* parent, float x, float y, float w, float h,
                  bool active = true);
Text* Label(Engine& e, const std::string& name, GameObject* parent, float x, float y, float w, float h,
            const std::string& text);
// Gives a button the role keys and a gamepad find it by.
inline Button* WithRole(Button* button, Role role) {
  button->gameObject().AddComponent<ControlRole>(role);
  return button;
}
Button* Btn(Engine& e, const std::string& name, GameObject* parent, float x, float y, float w, float h,
            const std::string& label, std::function<void()> onClick = nullptr, bool active = true);

// A click that reaches `op` of the level controller while it exists.
std::function<void()> Call(GameManager* gm, void (GameManager::*op)());

// The parts of the scene, in the order the scene builder makes them.
void BuildEnvironment(Engine& e, GameManager& gm);
void BuildMap(Engine& e, GameManager& gm);
// Adds traffic cars in their lanes round the loops, placed at random by `seed`, until there are `total`.
void AddTrafficCars(Engine& e, GameManager& gm, int total, uint32_t seed);
void BuildPlayerVehicles(Engine& e, GameManager& gm);
void BuildOnFoot(Engine& e, GameManager& gm);
void BuildMissions(Engine& e, GameManager& gm);
void BuildCutscenes(Engine& e, GameManager& gm);  // the clips of the missions' intro and outro timelines
void BuildHud(Engine& e, GameManager& gm, VehicleSwitcher& switcher);
// The offer panels, mission roots and contact rules of the mission cycle; after the HUD, whose controls it wires.
void BuildMissionCycle(Engine& e, GameManager& gm);
// Looks and cut-scene clips of their own: after the mission cycle, whose figure the first intro walks.
void BuildDressing(Engine& e, GameManager& gm);
// The town's buildings round the map's streets, with their solid parts: last, clear of everything else on the ground.
void BuildTown(Engine& e);

}  // namespace patrol::gameplay
