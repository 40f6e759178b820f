#include "apps/desktop/scene_view.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "apps/desktop/art/crows.h"
#include "apps/desktop/art/traffic_lights.h"
#include "apps/desktop/art/vehicles.h"
#include "apps/desktop/meshes.h"
#include "apps/desktop/sound_scene.h"
#include "dressing/cutscene_staging.h"
#include "platform/camera.h"
#include "platform/render_settings.h"
#include "platform/renderer.h"
#include "platform/timeline.h"
#include "platform/vehicle_kit.h"

namespace patrol::desktop {

Mat4 WorldMatrix(const GameObject& object) {
  Vector3 scale = object.transform.localScale;
  for (const GameObject* p = object.parent(); p; p = p->parent()) {
    const Vector3& s = p->transform.localScale;
    scale = {scale.x * s.x, scale.y * s.y, scale.z * s.z};
  }
  return Compose(object.transform.position(), object.transform.rotation(), scale);
}

DrawItem ShapeItem(const GameObject& object, const Shape& s) {
  float meshHeight = MeshHeight(s.kind);
  Mat4 local = Compose(s.offset, Quaternion::Identity(), {s.size.x, s.size.y / meshHeight, s.size.z});
  return {s.kind, WorldMatrix(object) * local, s.color, s.emissive};
}

namespace {

// At night a car's lamps are on, unless it is one of the player's cars with its headlights off.
bool LampsOn(const GameObject& car, bool night) {
  const GameObject* headlights = car.FindChild("Headlights");
  return night && (!headlights || headlights->activeSelf());
}

// A vehicle's own box is its body, and so is a cut-scene's stand-in of a car: drawn in the vehicle's look. The player's
// car flashes its light bar in a chase and at the scene of its arrest or arrival (while an outro plays).
bool AddVehicleBody(const GameObject& object, const Shape& s, double time, bool night, std::vector<DrawItem>& items) {
  const auto* vehicle = object.GetComponent<VehicleController>();
  bool standIn = object.name.ends_with("StandIn");
  if ((!vehicle && !standIn) || s.kind != ShapeKind::Box || object.GetComponent<Shape>() != &s) return false;
  bool flashing =
      vehicle && vehicle == VehicleKit::ActivePlayerVehicle() && (InChase(*vehicle) || OutroStaging::Playing());
  art::VehicleLook look = art::LookOf(object, s.color);
  look.lampsLit = standIn || LampsOn(object, night);  // a cut-scene's suspect is ready to go, by day too
  art::AddVehicle(look, ShapeItem(object, s).model, flashing, time, items);
  return true;
}

// At night the player's headlights light a long pool of the road ahead of the car.
void AddHeadlightPool(const GameObject& object, std::vector<DrawItem>& items) {
  const GameObject* car = object.parent();
  if (object.name != "Headlights" || !car) return;
  const auto* vehicle = car->GetComponent<VehicleController>();
  if (!vehicle || vehicle != VehicleKit::ActivePlayerVehicle()) return;
  Vector3 ahead = car->transform.forward();
  ahead.y = 0;
  if (ahead.Magnitude() < 0.1f) return;
  ahead = ahead.Normalized();
  // A wide faint pool and a brighter one inside it, so that the light fades towards its edge.
  const struct { float ahead, width, length, alpha; } kPools[] = {{10.5f, 7.5f, 16, 0.14f}, {8.5f, 4.5f, 10, 0.2f}};
  float yaw = std::atan2(ahead.x, ahead.z) / kDegToRad;
  for (const auto& pool : kPools) {
    Vector3 centre = car->transform.position() + ahead * pool.ahead;
    centre.y = 0.12f;
    Mat4 model = Compose(centre, Quaternion::Euler(0, yaw, 0), {pool.width, 0.02f, pool.length});
    items.push_back({ShapeKind::Sphere, model, {1, 0.92f, 0.7f, pool.alpha}, true});
  }
}

// A cut-scene camera's view is kept clear of the scene's big trees as of the town's.
bool TooNear(const GameObject& tree, const std::vector<art::Leg>& cutscenePath) {
  return !cutscenePath.empty() && art::NearPath(tree.transform.position(), cutscenePath, art::kCutsceneTreeClearance);
}

// The scene's trees: a trunk for the tree's cylinder, and a cone of leaves for the crown's card (which turns to
// face the screen; a cone looks the same from every side). None near a cut-scene camera's path through its shot.
bool AddTree(const GameObject& object, const Shape& s, const std::vector<art::Leg>& cutscenePath,
             std::vector<DrawItem>& items) {
  const GameObject* tree = object.name == "Crown" ? object.parent() : &object;
  bool treePart = (object.name == "Tree" && s.kind == ShapeKind::Cylinder) ||
                  (object.name == "Crown" && s.kind == ShapeKind::Box && tree && tree->name == "Tree");
  if (treePart && TooNear(*tree, cutscenePath)) return true;
  if (object.name == "Tree" && s.kind == ShapeKind::Cylinder) {
    Mat4 body = ShapeItem(object, s).model;  // the unit cylinder's frame
    items.push_back({ShapeKind::Cylinder,
                     body * Compose({}, Quaternion::Identity(), {0.15f, 1, 0.15f}),
                     {0.42f, 0.28f, 0.16f, 1},
                     false});
    return true;
  }
  if (object.name == "Crown" && s.kind == ShapeKind::Box) {
    Vector3 centre = WorldMatrix(object).TransformPoint(s.offset);
    float width = std::max(s.size.x, s.size.z);
    items.push_back(
        {ShapeKind::Cone, Compose(centre, Quaternion::Identity(), {width, s.size.y * 1.4f, width}), s.color, false});
    return true;
  }
  return false;
}

// A tyre gets a light rim with a dark bar across it, so that the wheel is seen to roll.
// Only near the camera: further off the rim is a few pixels.
bool AddWheel(const GameObject& object, const Shape& s, const Vector3* eye, std::vector<DrawItem>& items) {
  if (object.name != "Tyre" || s.kind != ShapeKind::Cylinder) return false;
  DrawItem tyre = ShapeItem(object, s);
  items.push_back(tyre);
  constexpr float kRimsSeen = 40;
  if (eye && Vector3::Distance(*eye, object.transform.position()) > kRimsSeen) return true;
  items.push_back({ShapeKind::Cylinder,
                   tyre.model * Compose({}, Quaternion::Identity(), {0.6f, 1.06f, 0.6f}),
                   {0.72f, 0.73f, 0.76f, 1},
                   false});
  items.push_back({ShapeKind::Box,
                   tyre.model * Compose({}, Quaternion::Identity(), {0.5f, 1.1f, 0.1f}),
                   {0.35f, 0.36f, 0.38f, 1},
                   false});
  return true;
}

// The scene's crow flock, one dark ellipse, is drawn as crows circling where it is.
bool AddFlock(const GameObject& object, const Shape& s, double time, std::vector<DrawItem>& items) {
  if (object.name != "CrowFlock" || s.kind != ShapeKind::Sphere) return false;
  art::AddCrows(WorldMatrix(object).TransformPoint(s.offset), std::max(s.size.x, s.size.z) * 1.5f, time, items);
  return true;
}

void AddShapes(const GameObject& object, double time, bool night, const Vector3* eye,
               const std::vector<art::Leg>& cutscenePath, std::vector<DrawItem>& items) {
  if (!object.activeInHierarchy()) return;
  if (night) AddHeadlightPool(object, items);
  if (const Renderer* r = object.GetComponent<Renderer>(); r && !r->enabled()) return;  // drawing switched off
  for (Shape* s : object.GetComponents<Shape>())
    if (s->enabled() && !AddVehicleBody(object, *s, time, night, items) && !AddTree(object, *s, cutscenePath, items) &&
        !AddWheel(object, *s, eye, items) && !AddFlock(object, *s, time, items))
      items.push_back(ShapeItem(object, *s));
}

// The camera the player looks through: the first active one tagged "MainCamera", else the first active one.
const Camera* ViewCamera(const Engine& engine) {
  const Camera* first = nullptr;
  const Camera* tagged = nullptr;
  engine.ForEachObject([&](GameObject& o) {
    if (tagged) return;
    for (Camera* c : o.GetComponents<Camera>()) {
      if (!c->isActiveAndEnabled()) continue;
      if (!first) first = c;
      if (o.CompareTag("MainCamera")) tagged = c;
    }
  });
  return tagged ? tagged : first;
}

ViewPose CameraPose(const Camera& cam) {
  ViewPose pose;
  pose.eye = cam.transform().position();
  pose.rotation = cam.transform().rotation();
  pose.fieldOfView = std::clamp(cam.fieldOfView, 5.0f, 150.0f);
  pose.nearClip = std::max(cam.nearClipPlane, 0.01f);
  pose.farClip = std::max(cam.farClipPlane, pose.nearClip + 1);
  return pose;
}

bool NamedDirectional(const GameObject& o) {
  std::string name = o.name;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name.find("directional") != std::string::npos;
}

// The light the sun shines with: the directional light while it is on, when the scene has one (its other lights
// light nothing of their own here); else the first light that is on. Null: no sun.
const Light* SunOf(const Engine& engine) {
  const Light* directional = nullptr;
  const Light* first = nullptr;
  bool hasDirectional = false;
  engine.ForEachObject([&](GameObject& o) {
    const Light* light = o.GetComponent<Light>();
    if (!light) return;
    bool on = light->isActiveAndEnabled();
    if (NamedDirectional(o)) {
      hasDirectional = true;
      if (on && !directional) directional = light;
    }
    if (on && !first) first = light;
  });
  return hasDirectional ? directional : first;
}

// Sky colour and turn from the sky material, fog from the scene's settings; the sun is the first active light.
void ReadRenderSettings(const Engine& engine, SceneView& view) {
  if (RenderSettings::skybox) {
    view.sky = RenderSettings::skybox->color;
    view.skyRotation = RenderSettings::skybox->GetFloat("_Rotation");
  }
  view.fog = RenderSettings::fog;
  view.fogColor = RenderSettings::fogColor;
  view.fogDensity = RenderSettings::fogDensity;
  const Light* sun = SunOf(engine);
  view.sunOn = sun != nullptr;
  if (!sun) return;
  view.sunDirection = sun->transform().forward();
  float k = sun->intensity;
  view.sunColor = {sun->color.r * k, sun->color.g * k, sun->color.b * k, 1};
}

}  // namespace

art::TownPlan ReadTownPlan(const Engine& engine) {
  art::TownPlan plan;
  const town::TownTable* table = nullptr;
  engine.ForEachObject([&](GameObject& o) {
    if (!table && o.name == "Map" && o.activeInHierarchy())
      if (const GameObject* t = o.FindChild("Town")) table = t->GetComponent<town::TownTable>();
  });
  if (!table) return plan;
  static_cast<town::StreetPlan&>(plan) = table->plan;
  plan.buildings = table->buildings;
  plan.detailed = engine.qualityLevel() > 0;
  return plan;
}

ViewPose FramingView(const std::vector<DrawItem>& items) {
  ViewPose pose;
  if (items.empty()) {
    pose.eye = {0, 5, -10};
    pose.rotation = Quaternion::Euler(20, 0, 0);
    return pose;
  }
  Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const DrawItem& item : items) {
    Vector3 p = item.model.TransformPoint({0, 0, 0});
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  Vector3 centre = (lo + hi) * 0.5f;
  float radius = std::max((hi - lo).Magnitude() * 0.5f, 3.0f);
  const float pitch = 30;
  Quaternion rotation = Quaternion::Euler(pitch, 0, 0);
  pose.rotation = rotation;
  pose.eye = centre - (rotation * Vector3{0, 0, 1}) * (radius * 1.2f);
  pose.farClip = std::max(1000.0f, radius * 6);
  pose.nearClip = std::max(kLeastNearClip, radius * 0.05f);  // far away, a near plane further out keeps depth apart
  return pose;
}

std::vector<art::Leg> ShotPath(const GameObject& camera) {
  const GameObject* holder = camera.parent();
  const Timeline* timeline = holder ? holder->GetComponent<Timeline>() : nullptr;
  std::vector<const TimelineClip*> moves;
  for (size_t k = 0; timeline && k < timeline->clips.size(); ++k)
    if (timeline->clips[k].moves && timeline->clips[k].target.get() == &camera) moves.push_back(&timeline->clips[k]);
  std::sort(moves.begin(), moves.end(), [](const auto* a, const auto* b) { return a->start < b->start; });
  const Vector3 at = camera.transform.position();
  if (moves.empty()) return {{at, at}};
  // The move it is in (or the last that began: it holds that move's end), and those joined to it.
  size_t now = 0;
  while (now + 1 < moves.size() && moves[now + 1]->start <= timeline->time) ++now;
  auto joined = [&](size_t k) {  // move k + 1 runs on from where move k ends
    return std::fabs(moves[k + 1]->start - moves[k]->end) < 1e-6 &&
           (moves[k + 1]->fromPosition - moves[k]->toPosition).Magnitude() < 0.01f;
  };
  size_t first = now, last = now;
  while (first > 0 && joined(first - 1)) --first;
  while (last + 1 < moves.size() && joined(last)) ++last;
  std::vector<art::Leg> path;
  for (size_t k = first; k <= last; ++k) path.push_back({moves[k]->fromPosition, moves[k]->toPosition});
  return path;
}

SceneView CollectScene(const Engine& engine) {
  SceneView view;
  double time = engine.time().unscaledTime;
  view.time = time;
  view.quality = engine.qualityLevel();
  engine.ForEachObject(
      [&](GameObject& o) { view.night = view.night || (o.name == "NightEnv" && o.activeInHierarchy()); });
  const Camera* cam = ViewCamera(engine);
  Vector3 eye = cam ? cam->transform().position() : Vector3{};
  if (cam && cam->gameObject().name == "CutsceneCamera") view.cutscenePath = ShotPath(cam->gameObject());
  engine.ForEachObject(
      [&](GameObject& o) { AddShapes(o, time, view.night, cam ? &eye : nullptr, view.cutscenePath, view.items); });
  double signalTime = engine.time().time;  // the junctions' lights run on scaled time
  for (const Junction* j : Junction::Of(engine))
    if (j->lights)
      art::AddTrafficLights(j->transform().position(), j->halfSize, j->LightFor(true, signalTime),
                            j->LightFor(false, signalTime), view.items);
  ReadRenderSettings(engine, view);
  view.town = ReadTownPlan(engine);
  view.camera = cam ? CameraPose(*cam) : FramingView(view.items);
  return view;
}

}  // namespace patrol::desktop
