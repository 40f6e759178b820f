/*
 * Turns positions, sizes and colours into scene objects, the larger pieces being composed from the
 * smaller ones. Place sets the transform, Solid adds a shape to it, and figures, markers and
 * wheels are built from both; Panel and Label combine in the same way into a button. Children are
 * positioned in their parent's frame, so moving or hiding the parent takes the whole piece along.
 */
#include "scenes/gameplay_build.h"

#include "platform/vehicle_kit.h"
#include "platform/wheel_visual.h"

#include "level/game_manager.h"
#include "platform/colliders.h"
#include "platform/walk_cycle.h"
#include "dressing/rotation.h"

namespace patrol::gameplay {

GameObject* Place(Engine& e, const std::string& name, GameObject* parent, Vector3 position, float heading,
                  bool active) {
  GameObject* o = e.CreateObject(name, parent);
  o->transform.localPosition = position;
  o->transform.localRotation = Quaternion::Euler(0, heading, 0);
  o->SetActive(active);
  return o;
}

GameObject* Solid(Engine& e, const std::string& name, GameObject* parent, Vector3 position, ShapeKind kind,
                  Vector3 size, Color color, float heading, bool active) {
  GameObject* o = Place(e, name, parent, position, heading, active);
  o->AddComponent<Shape>(kind, size, color);
  return o;
}

// The collider is made as a trigger and no shape is added, so the volume has nothing to draw.
GameObject* Zone(Engine& e, const std::string& name, GameObject* parent, Vector3 position, Vector3 size,
                 const std::string& tag, bool active) {
  GameObject* o = Place(e, name, parent, position, 0, active);
  o->tag = tag;
  auto* c = o->AddComponent<Collider>(ColliderShape::Box, true);
  c->size = size;
  return o;
}

// Measured from the body's middle, the legs run from 0.02 down to -0.88, which leaves the soles
// 0.02 above the feet level at -0.9, and the head reaches up to 0.94.
void Figure(Engine& e, GameObject* body, Color clothes, Color skin, Color trousers) {
  Solid(e, "Torso", body, {0, 0.32f, 0}, ShapeKind::Box, {0.46f, 0.62f, 0.26f}, clothes);
  Solid(e, "Head", body, {0, 0.8f, 0}, ShapeKind::Sphere, {0.26f, 0.28f, 0.26f}, skin);
  auto* walk = body->AddComponent<WalkCycle>();
  for (float side : {-1.0f, 1.0f}) {
    // Each limb hangs from its pivot, which the walk cycle turns.
    GameObject* hip = Place(e, "Hip", body, {side * 0.12f, 0.02f, 0});
    // The offset of half the leg's length puts the pivot at its top; without it the leg would
    // swing about its middle.
    Solid(e, "Leg", hip, {}, ShapeKind::Box, {0.18f, 0.9f, 0.2f}, trousers)->GetComponent<Shape>()->offset = {0, -0.45f,
                                                                                                              0};
    GameObject* shoulder = Place(e, "Shoulder", body, {side * 0.3f, 0.6f, 0});
    Solid(e, "Arm", shoulder, {}, ShapeKind::Box, {0.13f, 0.6f, 0.14f}, clothes)->GetComponent<Shape>()->offset = {
        0, -0.28f, 0};
    // The left and right limbs are added in the same order to both lists, so equal indices mean
    // the same side.
    walk->legs.push_back(hip);
    walk->arms.push_back(shoulder);
  }
}

GameObject* GlowRing(Engine& e, GameObject* parent, float radius) {
  constexpr float kRingHeight = 0.04f;
  // The centre sits half a ring height below the markings' top, at 0.14 - 0.02 = 0.12, so the
  // upper face ends level with the layer.
  GameObject* ring = Solid(e, "Ring", parent, {0, layers::kMarkingTop - kRingHeight / 2, 0}, ShapeKind::Ring,
                           {2 * radius, kRingHeight, 2 * radius}, colors::kMarker);
  Shape* shape = ring->GetComponent<Shape>();
  // The marker colour has an alpha of 0.6; the ring is made opaque.
  shape->color.a = 1;
  shape->emissive = true;
  return ring;
}

// The turning sits on the outer object and the flip on the cone inside it, so the two rotations do
// not disturb each other.
GameObject* OverheadArrow(Engine& e, GameObject* parent, float height, float size) {
  GameObject* arrow = Place(e, "Arrow", parent, {0, height, 0});
  auto* spin = arrow->AddComponent<Rotation>();
  spin->y = true;
  spin->speed = 90;
  GameObject* cone = Solid(e, "Cone", arrow, {}, ShapeKind::Cone, {size, size * 1.4f, size}, colors::kMarker);
  cone->transform.localRotation = Quaternion::Euler(180, 0, 0);  // point down
  Shape* shape = cone->GetComponent<Shape>();
  shape->color.a = 1;
  shape->emissive = true;
  return arrow;
}

// The column stands from 0.14 to 5.14. The arrow is centred at 6.5 and its cone is 1.6 * 1.4 =
// 2.24 high, so the tip hangs at 5.38, just clear of the column. The column is narrower than the
// ring: for a radius of 2 it is 3.2 across against 4.
GameObject* GoalMarker(Engine& e, const std::string& name, GameObject* parent, Vector3 position, float radius,
                       bool active) {
  constexpr float kColumnHeight = 5;
  GameObject* marker = Place(e, name, parent, position, 0, active);
  GlowRing(e, marker, radius);
  GameObject* column = Solid(e, "Column", marker, {0, layers::kMarkingTop + kColumnHeight / 2, 0}, ShapeKind::Cylinder,
                             {1.6f * radius, kColumnHeight, 1.6f * radius}, colors::kGlow);
  column->GetComponent<Shape>()->emissive = true;
  OverheadArrow(e, marker, kColumnHeight + 1.5f, 1.6f);
  return marker;
}

GameObject* Canvas(Engine& e, const std::string& name, GameObject* parent, bool active) {
  GameObject* o = e.CreateObject(name, parent);
  o->AddComponent<UiRect>(0, 0, 1280, 720);
  o->SetActive(active);
  return o;
}

GameObject* Panel(Engine& e, const std::string& name, GameObject* parent, float x, float y, float w, float h,
                  bool active) {
  GameObject* o = e.CreateObject(name, parent);
  o->AddComponent<UiRect>(x, y, w, h);
  // The name is also what the Image is given, so renaming a panel changes its image argument as
  // well.
  o->AddComponent<Image>(name);
  o->SetActive(active);
  return o;
}

Text* Label(Engine& e, const std::string& name, GameObject* parent, float x, float y, float w, float h,
            const std::string& text) {
  GameObject* o = e.CreateObject(name, parent);
  o->AddComponent<UiRect>(x, y, w, h);
  return o->AddComponent<Text>(text);
}

// An empty onClick adds no listener, which leaves the button free to be wired later. The label is
// a child at 0, 0 with the button's own size, so it covers the button wherever that is placed.
Button* Btn(Engine& e, const std::string& name, GameObject* parent, float x, float y, float w, float h,
            const std::string& label, std::function<void()> onClick, bool active) {
  GameObject* o = Panel(e, name, parent, x, y, w, h, active);
  auto* b = o->AddComponent<Button>();
  if (onClick) b->onClick.Add(std::move(onClick));
  Label(e, "Label", o, 0, 0, w, h, label);
  return b;
}

// The car needs its VehicleController before this call, because it is looked up once here and
// handed to each wheel.
void AddWheels(Engine& e, GameObject* car, Vector3 size) {
  constexpr float kRadius = 0.38f, kWidth = 0.28f;
  constexpr Color kTyre{0.08f, 0.08f, 0.08f, 1};
  auto* controller = car->GetComponent<VehicleController>();
  // The tyres stand a little out of the body's sides, so that their faces never lie in the sides' planes.
  float x = size.x / 2 - kWidth / 2 + 0.04f, y = -size.y / 2 + kRadius * 0.4f, z = size.z / 2 - 0.85f;
  // For a body of 1.8 by 1.2 by 4.2 the pivots lie at x = 0.8, y = -0.448 and z = 1.25 to either
  // side. The tyre's outer face is then at 0.94, which is 0.04 beyond the body's side at 0.9.
  // Positive z is the front, where the wheels steer.
  for (float side : {-1.0f, 1.0f}) {
    for (float end : {-1.0f, 1.0f}) {
      GameObject* pivot = Place(e, end > 0 ? "FrontWheel" : "RearWheel", car, {side * x, y, end * z});
      auto* wheel = pivot->AddComponent<WheelVisual>();
      wheel->vehicle = controller;
      wheel->steers = end > 0;
      wheel->radius = kRadius;
      // The tyre lies on its side: the cylinder's axis along the axle.
      GameObject* tyre = Solid(e, "Tyre", pivot, {}, ShapeKind::Cylinder, {2 * kRadius, kWidth, 2 * kRadius}, kTyre);
      tyre->transform.localRotation = Quaternion::Euler(0, 0, 90);
    }
  }
}

// The click holds a Ref and tests it at each press, so a press after the controller is gone does
// nothing.
std::function<void()> Call(GameManager* gm, void (GameManager::*op)()) {
  Ref<GameManager> target = gm;
  return [target, op] {
    if (target) (target.get()->*op)();
  };
}

}  // namespace patrol::gameplay
