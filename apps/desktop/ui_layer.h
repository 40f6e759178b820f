#pragma once
// The game's user interface drawn with Dear ImGui draw lists, and the mouse and keyboard fed to its widgets.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "apps/desktop/keyboard.h"
#include "apps/desktop/scene_view.h"
#include "platform/ui_layout.h"
#include "platform/ref.h"

struct ImDrawList;
struct ImFont;

namespace patrol {
class SpinningWheel;
}

namespace patrol::desktop {

// One sector of the prize wheel: clockwise degrees from the top and the text written on it.
struct WheelSector {
  float from, to;
  std::string label;
  bool coins;
};
// The wheel's sectors as drawn: one per prize range, the prize straddling the top as one sector.
std::vector<WheelSector> WheelSectors(const SpinningWheel& w);

// The skin's colour for a button, from its lowered name and caption: going on (play, accept, claim...) green,
// going back (back, exit, no...) slate, everything else blue.
enum class ButtonTone { Plain, Go, Back };
ButtonTone ToneOf(const std::string& loweredName, const std::string& loweredCaption);
enum class ButtonState { Normal, Hovered, Pressed, Disabled };
// How a button looks: its face colour (0..1), whether it stands raised (lit from above, a shadow while not pressed)
// and how far it sinks when pressed (pixels of the reference layout). A disabled one lies flat and grey.
struct ButtonLook {
  float r, g, b;
  bool raised;
  float sink;
};
ButtonLook LookOf(ButtonTone tone, ButtonState state);

// The skin's pieces for screens drawn beside the scene's widgets (the ads' screens): a rounded card with its shadow,
// its face `light` times the skin's card colour, and a button's face in its tone and state, which returns how far
// the face sank (pixels).
void SkinCard(ImDrawList* dl, const Rect& r, float scale, float light = 1);
float SkinButtonFace(ImDrawList* dl, const Rect& r, ButtonTone tone, ButtonState state, float scale, float alpha = 1);

// Where a skinned button's caption goes: beside its icon or picture, or below a picture that fills a tile.
Rect CaptionArea(const UiItem& button);
// Where item k's text goes: its own place, a button's caption area, and beside the icon or picture of the button a
// text is the label of.
Rect TextArea(const std::vector<UiItem>& items, size_t k);
// How an item's own text is drawn: its size (pixels, 0 for no text) and its text, on two lines where one line would
// be squeezed well below the size of its place. Fitted to its place; on sibling buttons of one size all are drawn at
// the smallest size of theirs, so that a column or row of buttons reads in one size.
struct Caption {
  float size = 0;
  std::string text;
};
std::vector<Caption> Captions(const std::vector<UiItem>& items, float scale,
                              const std::function<float(const std::string&)>& widthAtSizeOne);

// Whether one of the items, as drawn, covers the whole `width` x `height` screen in a colour of its own at full
// opacity (a fade or a black cut at its darkest): then nothing drawn before the items shows.
bool HidesScene(const std::vector<UiItem>& items, float width, float height);

struct Pointer {
  float x = -1, y = -1;
  bool down = false;      // held
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame
};

class UiLayer {
 public:
  explicit UiLayer(ImFont* font) : font_(font) {}

  static constexpr long long kMouse = -1;  // the mouse's pointer; each finger on a touch screen is one of its own

  // Between engine frames, once for each pointer: presses buttons on release, drags sliders, focuses and edits text
  // inputs; each pointer holds what it went down on, so one finger can hold the gas while another steers.
  void HandleInput(const Engine& engine, const Pointer& pointer, float width, float height, long long id = kMouse);
  // Forgets a pointer that is gone (a finger lifted, its release handled).
  void Drop(long long id) { pointers_.erase(id); }
  void TypeText(const std::string& utf8);
  void Backspace();
  void Unfocus() { focused_ = nullptr; }
  bool editingText() const { return static_cast<bool>(focused_); }
  // The on-screen keyboard while a text input on screen is focused; false when none shows.
  bool KeyboardFor(const std::vector<UiItem>& items, float width, float height, Keyboard& out) const;
  // True while the pointer is on a control or drags one, so the game's own pointer use can stand aside.
  bool capturesPointer() const { return capturing_; }
  // The name of the object the mouse holds down, empty when none; a control is held while the pointer stays on it,
  // a steering wheel while the pointer is down.
  const std::string& heldControl() const;
  // The names of the objects every pointer holds down, in no particular order.
  std::vector<std::string> heldControls() const;
  // How far the held wheel is turned since it was grabbed, degrees clockwise, within -180..180.
  float wheelDegrees() const;
  // Where the finger on the on-foot stick is from its centre, -1..1 each way (right and up positive, within the
  // unit circle); zero when nothing holds it.
  void stickOffset(float& x, float& y) const;

  // Inside an ImGui frame: draws every laid-out widget onto the background draw list; navigation displays show
  // the shapes of `view` around their player.
  void Draw(const Engine& engine, const SceneView& view, float width, float height) const;

 private:
  void DrawItem(const UiItem& item, const SceneView& view, float scale, bool hovered, double time, const Rect& screen,
                const Caption& caption, const Rect& textArea) const;
  // A button in the skin's colours for its state, with its icon or picture; returns where its caption goes.
  static Rect SkinnedButton(ImDrawList* dl, ImFont* font, const UiItem& item, ButtonState state, float scale);
  // A button that is a picture (a face, a flag) shows its state as a frame round it.
  static void PictureFrame(ImDrawList* dl, const Rect& r, ButtonState state, float scale);
  // A press on the keyboard types, deletes, shifts or closes it; true when the pointer is on the keyboard.
  bool KeyboardInput(const std::vector<UiItem>& items, const Pointer& p, float width, float height);
  void DrawKeyboard(const Keyboard& kb, float scale) const;

  ImFont* font_;
  // What one pointer went down on and holds.
  struct Held {
    Ref<GameObject> pressed;  // the object a press went down on
    Ref<GameObject> touched;  // what the pointer went down on, control or not
    Ref<Slider> dragging;     // the slider it went down on, which follows it until it lets go
    std::string held;
    float grabAngle = 0, wheelDegrees = 0;
    float stickX = 0, stickY = 0;
  };
  std::map<long long, Held> pointers_;
  Ref<InputField> focused_;
  float pointerX_ = -1, pointerY_ = -1;
  bool capturing_ = false;
  bool shifted_ = false;  // the keyboard types capitals
};

}  // namespace patrol::desktop
