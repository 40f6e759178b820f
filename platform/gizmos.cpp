#include "platform/gizmos.h"

#include "platform/engine.h"

namespace patrol {
namespace {
std::vector<GizmoLine>* gPass = nullptr;  // the lines of the pass under way, if any
}

Color Gizmos::color;

void Gizmos::DrawLine(const Vector3& from, const Vector3& to) {
  if (gPass) gPass->push_back({from, to, color});
}

void Gizmos::DrawWireCube(const Vector3& center, const Vector3& size) {
  Vector3 h = size * 0.5f;
  auto corner = [&](int i) {
    return center + Vector3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
  };
  // Corners i and j share an edge when their indices differ in exactly one bit.
  for (int i = 0; i < 8; ++i)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(i & bit)) DrawLine(corner(i), corner(i | bit));
}

std::vector<GizmoLine> DrawSceneGizmos(Engine& engine) {
  std::vector<GizmoLine> lines;
  gPass = &lines;
  engine.ForEachObject([](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      auto* drawer = dynamic_cast<DrawsGizmos*>(c.get());
      if (!drawer || (b && !b->enabled())) continue;
      Gizmos::color = Color{};
      drawer->OnDrawGizmos();
    }
  });
  gPass = nullptr;
  return lines;
}

}  // namespace patrol
