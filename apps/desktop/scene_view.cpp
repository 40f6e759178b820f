#include "apps/desktop/scene_view.h"

#include <algorithm>
#include <cmath>

#include "apps/desktop/meshes.h"

namespace patrol::desktop {

Mat4 WorldMatrix(const GameObject& object) {
  Vector3 scale = object.transform.localScale;
  for (const GameObject* p = object.parent(); p; p = p->parent()) {
    const Vector3& s = p->transform.localScale;
    scale = {scale.x * s.x, scale.y * s.y, scale.z * s.z};
  }
  return Compose(object.transform.position(), object.transform.rotation(), scale);
}

namespace {

void AddShapes(const GameObject& object, std::vector<DrawItem>& items) {
  if (!object.activeInHierarchy()) return;
  for (Shape* s : object.GetComponents<Shape>()) {
    if (!s->enabled()) continue;
    float meshHeight = MeshHeight(s->kind);
    Mat4 local = Compose(s->offset, Quaternion::Identity(), {s->size.x, s->size.y / meshHeight, s->size.z});
    items.push_back({s->kind, WorldMatrix(object) * local, s->color, s->emissive});
  }
}

}  // namespace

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
  pose.eye = centre - (rotation * Vector3{0, 0, 1}) * (radius * 1.8f);
  pose.farClip = std::max(1000.0f, radius * 6);
  return pose;
}

SceneView CollectScene(const Engine& engine) {
  SceneView view;
  engine.ForEachObject([&](GameObject& o) { AddShapes(o, view.items); });
  view.camera = FramingView(view.items);
  return view;
}

}  // namespace patrol::desktop
