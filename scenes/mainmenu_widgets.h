#pragma once
// Small builders for the menu scene's widgets, each placed by a rectangle of the 1280 x 720 reference layout.
#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace patrol::menu_scene {

// A screen rectangle of the reference layout, relative to the parent's.
struct Box {
  float x, y, width, height;
};

// An object with a screen rectangle, shown or hidden as built.
inline GameObject* Node(Engine& e, GameObject* parent, const std::string& name, Box r, bool shown = true) {
  GameObject* o = e.CreateObject(name, parent);
  o->AddComponent<UiRect>(r.x, r.y, r.width, r.height);
  o->SetActive(shown);
  return o;
}

inline GameObject* Picture(Engine& e, GameObject* parent, const std::string& name, Box r, bool shown = true) {
  GameObject* o = Node(e, parent, name, r, shown);
  o->AddComponent<Image>(name);
  return o;
}

inline Text* Label(Engine& e, GameObject* parent, const std::string& name, const std::string& text, Box r) {
  return Node(e, parent, name, r)->AddComponent<Text>(text);
}

// A button with its picture and caption; touch targets are at least 48 px high.
inline Button* MakeButton(Engine& e, GameObject* parent, const std::string& name, const std::string& caption, Box r,
                          bool shown = true) {
  if (r.height < 48) r.height = 48;
  GameObject* o = Picture(e, parent, name, r, shown);
  o->AddComponent<Text>(caption);
  return o->AddComponent<Button>();
}

// Marks a button as its panel's way back, the one Esc and a gamepad's back press.
inline Button* Backs(Button* button) {
  button->gameObject().AddComponent<ControlRole>(Role::Back);
  return button;
}

// Wires a button to an operation of a behaviour, skipped once the behaviour is gone.
template <class T>
void Wire(Button* button, T* target, void (T::*op)()) {
  Ref<T> ref(target);
  button->onClick.Add([ref, op] {
    if (ref) (ref.get()->*op)();
  });
}

// Wires a button to show one object and hide another (scene wiring, no operation of any behaviour).
inline void WireSwitch(Button* button, GameObject* show, GameObject* hide) {
  Ref<GameObject> s(show), h(hide);
  button->onClick.Add([s, h] {
    SetActive(h, false);
    SetActive(s, true);
  });
}

}  // namespace patrol::menu_scene
