#include "apps/desktop/minimap.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace patrol::desktop {

void MapPoint(const Rect& map, const Vector3& centre, const Vector3& heading, const Vector3& world, float& x,
              float& y) {
  Vector3 f = Vector3{heading.x, 0, heading.z}.Normalized();
  if (f.Magnitude() == 0) f = {0, 0, 1};
  Vector3 r{f.z, 0, -f.x};  // the ground's right of the heading (the world's right of forward +z is +x)
  Vector3 d = world - centre;
  float scale = std::min(map.w, map.h) / (2 * kMapRange);
  x = map.x + map.w / 2 + Vector3::Dot(d, r) * scale;
  y = map.y + map.h / 2 - Vector3::Dot(d, f) * scale;
}

namespace {

// Whether the four corners lie all beyond one edge of the box from `a` to `b`.
bool Outside(const ImVec2 (&c)[4], ImVec2 a, ImVec2 b) {
  auto all = [&](auto beyond) { return beyond(c[0]) && beyond(c[1]) && beyond(c[2]) && beyond(c[3]); };
  return all([&](ImVec2 p) { return p.x < a.x; }) || all([&](ImVec2 p) { return p.x > b.x; }) ||
         all([&](ImVec2 p) { return p.y < a.y; }) || all([&](ImVec2 p) { return p.y > b.y; });
}

float Side(const MapQuad& q, int from, int to) { return std::hypot(q.x[to] - q.x[from], q.y[to] - q.y[from]); }

}  // namespace

MapQuad Grown(const MapQuad& q, float by) {
  // Unit steps along the quad's two sides, from corner 0 to 1 and from 1 to 2; a side of no length (a shape flat
  // across the map) steps square to the other.
  float a = Side(q, 0, 1), b = Side(q, 1, 2);
  float ax = a > 0 ? (q.x[1] - q.x[0]) / a : 0, ay = a > 0 ? (q.y[1] - q.y[0]) / a : 0;
  float bx = b > 0 ? (q.x[2] - q.x[1]) / b : 0, bY = b > 0 ? (q.y[2] - q.y[1]) / b : 0;
  if (a <= 0) ax = bY, ay = -bx;
  if (b <= 0) bx = -ay, bY = ax;
  const float alongA[4] = {-1, 1, 1, -1}, alongB[4] = {-1, -1, 1, 1};
  MapQuad out = q;
  for (int k = 0; k < 4; ++k) {
    out.x[k] += (alongA[k] * ax + alongB[k] * bx) * by;
    out.y[k] += (alongA[k] * ay + alongB[k] * bY) * by;
  }
  return out;
}

void DrawMinimap(ImDrawList* dl, const Rect& map, const SceneView& view, const GameObject* player) {
  ImVec2 a(map.x, map.y), b(map.x + map.w, map.y + map.h);
  dl->AddRectFilled(a, b, IM_COL32(30, 40, 30, 235), 6);
  if (!player) return;
  Vector3 centre = player->transform.position(), heading = player->transform.forward();
  // Lowest first, so roads lie on the ground and markers on the roads.
  std::vector<const DrawItem*> items;
  for (const DrawItem& item : view.items) items.push_back(&item);
  auto top = [](const DrawItem* i) { return i->model.TransformPoint({0, 0.5f, 0}).y; };
  std::stable_sort(items.begin(), items.end(), [&](auto* p, auto* q) { return top(p) < top(q); });
  dl->PushClipRect(a, b, true);
  for (const DrawItem* item : items) {
    ImVec2 corners[4];
    const float cx[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, cz[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
    for (int k = 0; k < 4; ++k)
      MapPoint(map, centre, heading, item->model.TransformPoint({cx[k], 0, cz[k]}), corners[k].x, corners[k].y);
    if (Outside(corners, a, b)) continue;  // off the map: nothing of it would show
    float k = item->emissive ? 1.0f : 0.85f;
    ImU32 colour = ImGui::ColorConvertFloat4ToU32(
        ImVec4(item->color.r * k, item->color.g * k, item->color.b * k, item->color.a < 1 ? 0.6f : 1.0f));
    MapQuad quad{{corners[0].x, corners[1].x, corners[2].x, corners[3].x},
                 {corners[0].y, corners[1].y, corners[2].y, corners[3].y}};
    if (std::max(Side(quad, 0, 1), Side(quad, 1, 2)) >= kSmallOnMap) {
      dl->AddQuadFilled(corners[0], corners[1], corners[2], corners[3], colour);
      continue;
    }
    MapQuad g = Grown(quad, 0.5f);
    ImDrawListFlags flags = dl->Flags;
    dl->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    dl->AddQuadFilled(ImVec2(g.x[0], g.y[0]), ImVec2(g.x[1], g.y[1]), ImVec2(g.x[2], g.y[2]), ImVec2(g.x[3], g.y[3]),
                      colour);
    dl->Flags = flags;
  }
  ImVec2 mid(map.x + map.w / 2, map.y + map.h / 2);
  float s = std::min(map.w, map.h) * 0.05f;
  dl->AddTriangleFilled(ImVec2(mid.x, mid.y - s * 1.4f), ImVec2(mid.x + s, mid.y + s), ImVec2(mid.x - s, mid.y + s),
                        IM_COL32(255, 255, 255, 255));
  dl->PopClipRect();
  dl->AddRect(a, b, IM_COL32(255, 255, 255, 120), 6, 0, 2);
}

}  // namespace patrol::desktop
