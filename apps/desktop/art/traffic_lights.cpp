#include "apps/desktop/art/traffic_lights.h"

namespace patrol::desktop::art {
namespace {

constexpr Color kPost{0.22f, 0.23f, 0.25f, 1}, kHead{0.12f, 0.12f, 0.13f, 1};
constexpr float kHeadHeight = 3.4f;

// Red on top, amber, green below; the lit one glows, the others are dark glass of their colour.
void Head(const Mat4& frame, SignalLight shown, std::vector<DrawItem>& out) {
  out.push_back({ShapeKind::Box, frame * Compose({0, kHeadHeight, 0}, Quaternion::Identity(), {0.42f, 1.15f, 0.3f}),
                 kHead, false});
  const struct {
    SignalLight light;
    float y;
    Color color;
  } kLamps[] = {{SignalLight::Red, 0.36f, {1, 0.12f, 0.08f, 1}},
                {SignalLight::Amber, 0, {1, 0.68f, 0.05f, 1}},
                {SignalLight::Green, -0.36f, {0.15f, 1, 0.35f, 1}}};
  for (const auto& lamp : kLamps) {
    bool lit = lamp.light == shown;
    Color c = lit ? lamp.color : Color{lamp.color.r * 0.18f, lamp.color.g * 0.18f, lamp.color.b * 0.18f, 1};
    out.push_back({ShapeKind::Sphere,
                   frame * Compose({0, kHeadHeight + lamp.y, 0.16f}, Quaternion::Identity(), {0.26f, 0.26f, 0.1f}), c,
                   lit});
  }
}

}  // namespace

void AddTrafficLights(Vector3 centre, float halfSize, SignalLight northSouth, SignalLight eastWest,
                      std::vector<DrawItem>& out) {
  // Each way in: the corner on the arriving driver's right and the way the head faces (towards the driver).
  const struct {
    float x, z, facing;  // corner signs, and the head's yaw in degrees
    bool northSouthRoad;
  } kWaysIn[] = {{1, -1, 180, true}, {-1, 1, 0, true}, {-1, -1, -90, false}, {1, 1, 90, false}};
  float corner = halfSize + 0.8f;
  for (const auto& way : kWaysIn) {
    Vector3 base = centre + Vector3{way.x * corner, 0.18f, way.z * corner};
    Mat4 frame = Compose(base, Quaternion::Euler(0, way.facing, 0), {1, 1, 1});
    out.push_back({ShapeKind::Cylinder, frame * Compose({0, 1.5f, 0}, Quaternion::Identity(), {0.14f, 3.0f, 0.14f}),
                   kPost, false});
    Head(frame, way.northSouthRoad ? northSouth : eastWest, out);
  }
}

}  // namespace patrol::desktop::art
