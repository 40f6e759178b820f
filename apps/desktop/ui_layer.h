#pragma once
// The game's user interface drawn with Dear ImGui draw lists, and the mouse and keyboard fed to its widgets.
#include <string>

#include "apps/desktop/keyboard.h"
#include "apps/desktop/scene_view.h"
#include "platform/ui_layout.h"
#include "platform/ref.h"

struct ImFont;

namespace patrol::desktop {

struct Pointer {
  float x = -1, y = -1;
  bool down = false;      // held
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame
};

class UiLayer {
 public:
  explicit UiLayer(ImFont* font) : font_(font) {}

  // Between engine frames: presses buttons on release, drags sliders, focuses and edits text inputs.
  void HandleInput(const Engine& engine, const Pointer& pointer, float width, float height);
  void TypeText(const std::string& utf8);
  void Backspace();
  void Unfocus() { focused_ = nullptr; }
  bool editingText() const { return static_cast<bool>(focused_); }
  // The on-screen keyboard while a text input on screen is focused; false when none shows.
  bool KeyboardFor(const std::vector<UiItem>& items, float width, float height, Keyboard& out) const;
  // True while the pointer is on a control or drags one, so the game's own pointer use can stand aside.
  bool capturesPointer() const { return capturing_; }
  // The name of the object the pointer holds down (a finger resting on a control), empty when none; a control is
  // held while the pointer stays on it, a steering wheel while the pointer is down.
  const std::string& heldControl() const { return held_; }
  // How far the held wheel is turned since it was grabbed, degrees clockwise, within -180..180.
  float wheelDegrees() const { return wheelDegrees_; }

  // Inside an ImGui frame: draws every laid-out widget onto the background draw list; navigation displays show
  // the shapes of `view` around their player.
  void Draw(const Engine& engine, const SceneView& view, float width, float height) const;

 private:
  void DrawItem(const UiItem& item, const SceneView& view, float scale, bool hovered, double time) const;
  // A press on the keyboard types, deletes, shifts or closes it; true when the pointer is on the keyboard.
  bool KeyboardInput(const std::vector<UiItem>& items, const Pointer& p, float width, float height);
  void DrawKeyboard(const Keyboard& kb, float scale) const;

  ImFont* font_;
  Ref<GameObject> pressed_;  // the object a press went down on
  Ref<Slider> dragging_;
  Ref<InputField> focused_;
  Ref<GameObject> touched_;  // what the pointer went down on, control or not
  std::string held_;
  float grabAngle_ = 0, wheelDegrees_ = 0;
  float pointerX_ = -1, pointerY_ = -1;
  bool capturing_ = false;
  bool shifted_ = false;  // the keyboard types capitals
};

}  // namespace patrol::desktop
