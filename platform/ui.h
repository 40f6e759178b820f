#pragma once
// User-interface widgets: texts, images with a fill, buttons, sliders and text inputs.
#include <functional>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/shape.h"

namespace patrol {

// Where a widget sits on screen: a rectangle in a 1280 x 720 reference layout, origin at the top left, relative to
// the rectangle of the nearest parent that has one (or to the screen). The desktop client scales it to the window.
class UiRect : public Behaviour {
 public:
  float x = 0, y = 0, width = 1280, height = 720;
  UiRect() { wantsUpdate_ = false; }
  UiRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) { wantsUpdate_ = false; }
};

// A widget is a component that can be enabled and that needs no per-frame call.
class Widget : public Behaviour {
 public:
  Widget() { wantsUpdate_ = false; }
};

// What an on-screen control stands for, so that keys and a gamepad find it whatever it is called.
// Quit: the control that asks whether to leave the game (the main menu's exit).
enum class Role { Pause, Back, CameraView, Headlights, GetIn, StartEngine, Phone, Quit };
class ControlRole : public Widget {
 public:
  Role role = Role::Back;
  ControlRole() = default;
  explicit ControlRole(Role r) : role(r) {}
};

class Text : public Widget {
 public:
  std::string text;
  Color color;  // tint and opacity of the letters
  Text() = default;
  explicit Text(std::string t) : text(std::move(t)) {}
};

class Image : public Widget {
 public:
  float fillAmount = 1;
  std::string sprite;  // name of the picture it shows
  Color color;         // tint and opacity of the picture
  Image() = default;
  explicit Image(std::string s) : sprite(std::move(s)) {}
};

// A list of listeners; those the scene wires come first, those added later by code run after them.
template <class... A>
class Listeners {
 public:
  void Add(std::function<void(A...)> f) { list_.push_back(std::move(f)); }
  void Clear() { list_.clear(); }
  size_t size() const { return list_.size(); }
  void Invoke(A... args) const {
    auto snapshot = list_;  // a listener may add or clear listeners
    for (auto& f : snapshot) f(args...);
  }

 private:
  std::vector<std::function<void(A...)>> list_;
};

class Button : public Widget {
 public:
  bool interactable = true;
  Listeners<> onClick;

  // A press reaches the listeners only while the button is interactable, enabled and on screen.
  bool Press() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
  }
};

class Slider : public Widget {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool interactable = true;
  Listeners<float> onValueChanged;

  void SetValue(float v) {
    v = v < minValue ? minValue : (v > maxValue ? maxValue : v);
    if (v == value) return;
    value = v;
    onValueChanged.Invoke(value);
  }
};

class InputField : public Widget {
 public:
  std::string text;
  bool interactable = true;
  Listeners<const std::string&> onValueChanged;

  void SetText(std::string t) {
    if (t == text) return;
    text = std::move(t);
    onValueChanged.Invoke(text);
  }
};

}  // namespace patrol
