/*
 * Describes the running game as one JSON object. Describe collects the parts: helpers return
 * finished JSON values, and it joins them with the controls that can be touched at this moment.
 * Ads controls and scene controls are both laid out for the window's drawable size, so their boxes
 * share one coordinate space. Nothing is kept between calls.
 */
#include "apps/web/query.h"

#include <cstdio>

#include "apps/desktop/ads_overlay.h"
#include "apps/desktop/window.h"
#include "foundation/saved_keys.h"
#include "platform/colliders.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/store/key_value_store.h"
#include "platform/third_person_camera.h"
#include "platform/ui_layout.h"
#include "platform/vehicle_kit.h"

namespace patrol::web {
namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", c);
      out += code;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Control(const std::string& name, const std::string& label, const Rect& r) {
  char box[128];
  // The closing brace of the object is part of this format. Name and label stay out of the fixed
  // buffer because their length has no limit.
  std::snprintf(box, sizeof box, ",\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f}", r.x, r.y, r.w, r.h);
  return "{\"name\":" + Quoted(name) + ",\"label\":" + Quoted(label) + box;
}

// Where the player walks and the yaw of the camera behind (the stick walks relative to it), while on foot; null in a
// vehicle or outside the gameplay scene.
std::string Walker(const Engine& engine) {
  GameObject* walker = engine.FindByName("ThirdPerson_Controller");
  // The unquoted null becomes a JSON null, which sets "not walking" apart from a position of zero.
  if (!walker || !walker->activeInHierarchy()) return "null";
  Vector3 p = walker->transform.position();
  const ThirdPersonCamera* camera = ThirdPersonCamera::Live();
  char text[128];
  std::snprintf(text, sizeof text, "{\"x\":%.3f,\"z\":%.3f,\"yaw\":%.3f}", p.x, p.z, camera ? camera->yaw : 0.0f);
  return text;
}

// The player's input as the game reads it this frame.
std::string Input() {
  // The qualifier is needed because this function's own name hides the class inside this
  // namespace.
  const InputState& in = patrol::Input::State();
  char text[160];
  std::snprintf(text, sizeof text, "{\"moveX\":%.3f,\"moveY\":%.3f,\"throttle\":%.3f,\"steer\":%.3f}", in.moveX,
                in.moveY, in.throttle, in.steer);
  return text;
}

std::string Vehicle() {
  VehicleController* v = VehicleKit::ActivePlayerVehicle();
  if (!v) return "null";
  Vector3 p = v->gameObject().transform.position();
  const Rigidbody* body = v->gameObject().GetComponent<Rigidbody>();
  char text[160];
  // The speed is the plain velocity magnitude, not converted to km/h as in `expect speed`, and it
  // has no sign when reversing. Without a rigid body it is 0.
  std::snprintf(text, sizeof text, "{\"x\":%.3f,\"z\":%.3f,\"speed\":%.3f,\"engine\":%s}", p.x, p.z,
                body ? body->velocity.Magnitude() : 0.0f, v->engineRunning ? "true" : "false");
  return text;
}

}  // namespace

std::string Describe(desktop::InteractiveGame& game) {
  Engine& engine = game.engine();
  int w = 0, h = 0;
  game.window().DrawableSize(w, h);
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  std::string controls;
  for (const desktop::AdsOverlay::Control& c : game.ads().Controls(engine.time().unscaledTime, fw, fh))
    controls += (controls.empty() ? "" : ",") + Control("ads", c.label, c.rect);
  std::vector<UiItem> items = LayoutUi(engine, fw, fh);
  // The index matters, since HitTest and TopmostAt answer with a position in this same list.
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const UiItem& item = items[i];
    // Only what a finger on its centre would reach: a control taking presses there, or the stick or the wheel (the
    // pictures a finger drags) on top there.
    Rect r = TouchRect(item, fh);
    // Only the centre is tested: a box at x 100 and 40 wide is probed at x 120. A control covered
    // there is left out even if its edges show.
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    // The two dragged pictures are known by their exact object names; under another name they
    // would have to pass HitTest like a button.
    bool dragged = item.object->name == "Joystick" || item.object->name == "SteeringWheel";
    if (!(dragged ? TopmostAt(items, cx, cy, fh) == i : HitTest(items, cx, cy, fh) == i)) continue;
    std::string label = item.text ? item.text->text : "";
    controls += (controls.empty() ? "" : ",") + Control(item.object->name, label, r);
  }
  const Device& device = engine.device();
  std::string phone = "{\"memoryMB\":" + std::to_string(device.systemMemoryMB) +
                      ",\"online\":" + (device.internetReachable ? "true" : "false") + "}";
  // Only numbers go into this buffer, so their widest forms still fit. Scene name, notice and
  // controls can be of any length and are appended as strings below.
  char head[160];
  std::snprintf(head, sizeof head, "{\"frame\":%llu,\"width\":%d,\"height\":%d,\"score\":%d,",
                static_cast<unsigned long long>(engine.time().frameCount), w, h, game.store().GetInt(keys::Score));
  // The head ends in a comma, so the scene must follow directly. Wrapping the first literal in
  // std::string is what makes the chain of + compile.
  return head + std::string("\"scene\":") + Quoted(engine.activeSceneName()) + ",\"notice\":" + Quoted(game.notice()) +
         ",\"device\":" + phone + ",\"input\":" + Input() + ",\"walker\":" + Walker(engine) +
         ",\"vehicle\":" + Vehicle() + ",\"controls\":[" + controls + "]}";
}

}  // namespace patrol::web
