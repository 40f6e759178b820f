#include "scenes/gameplay_build.h"

#include "level/game_manager.h"
#include "platform/colliders.h"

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

GameObject* Zone(Engine& e, const std::string& name, GameObject* parent, Vector3 position, Vector3 size,
                 const std::string& tag, bool active) {
  GameObject* o = Solid(e, name, parent, position, ShapeKind::Box, size, colors::kZone, 0, active);
  o->tag = tag;
  auto* c = o->AddComponent<Collider>(ColliderShape::Box, true);
  c->size = size;
  return o;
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

Button* Btn(Engine& e, const std::string& name, GameObject* parent, float x, float y, float w, float h,
            const std::string& label, std::function<void()> onClick, bool active) {
  GameObject* o = Panel(e, name, parent, x, y, w, h, active);
  auto* b = o->AddComponent<Button>();
  if (onClick) b->onClick.Add(std::move(onClick));
  Label(e, "Label", o, 0, 0, w, h, label);
  return b;
}

std::function<void()> Call(GameManager* gm, void (GameManager::*op)()) {
  Ref<GameManager> target = gm;
  return [target, op] {
    if (target) (target.get()->*op)();
  };
}

}  // namespace patrol::gameplay
