#pragma once
// Building blocks of the gameplay scene: objects with shapes, trigger zones and widgets, and one builder per part
// of the scene. Every builder fills the level controller's references to what it makes.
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
inline constexpr Color kZone{0.2f, 0.6f, 1.0f, 0.15f};
inline constexpr Color kLight{1.0f, 1.0f, 0.8f, 1};
inline constexpr Color kBrake{0.9f, 0.05f, 0.05f, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
}  // namespace colors

// An object at a local position and heading (degrees about the vertical axis) under `parent`.
GameObject* Place(Engine& e, const std::string& name, GameObject* parent, Vector3 position, float heading = 0,
                  bool active = true);
// An object drawn as a shape.
GameObject* Solid(Engine& e, const std::string& name, GameObject* parent, Vector3 position, ShapeKind kind,
                  Vector3 size, Color color, float heading = 0, bool active = true);
// Four drawn wheels under a car whose body is `size` (width, height, length); the front two steer.
void AddWheels(Engine& e, GameObject* car, Vector3 size);
// A box trigger volume carrying `tag`, drawn as a faint box.
GameObject* Zone(Engine& e, const std::string& name, GameObject* parent, Vector3 position, Vector3 size,
                 const std::string& tag, bool active = true);

// A full-screen layer of widgets, drawn only through what it holds.
GameObject* Canvas(Engine& e, const std::string& name, GameObject* parent = nullptr, bool active = true);
// Widgets, placed in the 1280 x 720 layout relative to their parent's rectangle.
GameObject* Panel(Engine& e, const std::string& name, GameObject* parent, float x, float y, float w, float h,
                  bool active = true);
Text* Label(Engine& e, const std::string& name, GameObject* parent, float x, float y, float w, float h,
            const std::string& text);
Button* Btn(Engine& e, const std::string& name, GameObject* parent, float x, float y, float w, float h,
            const std::string& label, std::function<void()> onClick = nullptr, bool active = true);

// A click that reaches `op` of the level controller while it exists.
std::function<void()> Call(GameManager* gm, void (GameManager::*op)());

// The parts of the scene, in the order the scene builder makes them.
void BuildEnvironment(Engine& e, GameManager& gm);
void BuildMap(Engine& e, GameManager& gm);
void BuildPlayerVehicles(Engine& e, GameManager& gm);
void BuildOnFoot(Engine& e, GameManager& gm);
void BuildMissions(Engine& e, GameManager& gm);
void BuildCutscenes(Engine& e, GameManager& gm);  // the clips of the missions' intro and outro timelines
void BuildHud(Engine& e, GameManager& gm, VehicleSwitcher& switcher);
// The offer panels, mission roots and contact rules of the mission cycle; after the HUD, whose controls it wires.
void BuildMissionCycle(Engine& e, GameManager& gm);

}  // namespace patrol::gameplay
