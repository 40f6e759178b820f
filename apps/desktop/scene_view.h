#pragma once
// What the 3D view shows this frame, read from the scene graph: the shapes to draw, the camera, sky, fog and sun.
#include <vector>

#include "apps/desktop/art/town.h"
#include "apps/desktop/gl_math.h"
#include "platform/engine.h"
#include "platform/shape.h"

namespace patrol::desktop {

struct DrawItem {
  ShapeKind kind;
  Mat4 model;
  Color color;
  bool emissive;
};

// The nearest near clip distance a view of the game uses: with a 24-bit depth buffer, layers 5 cm apart stay apart
// out to 400 m.
inline constexpr float kLeastNearClip = 0.3f;

struct ViewPose {
  Vector3 eye;
  Quaternion rotation;
  float fieldOfView = 60;
  float nearClip = kLeastNearClip;
  float farClip = 1000;
};

struct SceneView {
  std::vector<DrawItem> items;
  ViewPose camera;
  Color sky{0.55f, 0.72f, 0.92f, 1};
  float skyRotation = 0;  // degrees the sky is turned about the vertical
  bool fog = true;
  Color fogColor{0.62f, 0.72f, 0.84f, 1};
  float fogDensity = 0.004f;
  bool sunOn = true;
  Vector3 sunDirection{0.35f, -0.8f, 0.45f};  // the way the light travels
  Color sunColor{1, 0.97f, 0.9f, 1};
  bool night = false;  // the scene's night scenery is on: windows and lamps glow
  int quality = 2;     // the game's quality level: the lowest has no shadows
  double time = 0;     // seconds of unscaled game time, for what drifts (clouds)
  // Seen through a cut-scene's camera: the way its eye goes through the shot, near which no tree is drawn.
  std::vector<art::Leg> cutscenePath;
  art::TownPlan town;  // the town round the streets; none outside the free-roam map
};

// The town table of the scene's map (its streets, lots, places kept clear and buildings), at the quality level.
art::TownPlan ReadTownPlan(const Engine& engine);
// Every enabled shape of an active object whose renderer (if it has one) is enabled, and the settings of the running
// scene; with no active camera, a view that frames all shapes.
SceneView CollectScene(const Engine& engine);
// How one shape of an object is drawn, wherever the object is active or not.
DrawItem ShapeItem(const GameObject& object, const Shape& shape);
// The way a cut-scene's camera goes through the shot it is in at its timeline's time: the legs of its moves that run
// on one from the end of the other, without a cut; where it stands, when it has no move.
std::vector<art::Leg> ShotPath(const GameObject& camera);
// World matrix of an object: position, rotation and the product of the scales up its hierarchy.
Mat4 WorldMatrix(const GameObject& object);
// A camera pose that looks at the centre of the shapes from behind and above, far enough to see them all.
ViewPose FramingView(const std::vector<DrawItem>& items);

}  // namespace patrol::desktop
