/*
 * Builds the sky's shapes as unit directions from the eye, each with a colour. Clouds, sun and
 * moon are fans laid by Disc, which adds its corners through Vertex, so several discs can share
 * one mesh; the stars use Vertex alone and leave the indices empty. Scattered values come from
 * Random with fixed draw numbers, so each call gives the same sky.
 */
#include "apps/desktop/art/sky.h"

#include <cmath>

namespace patrol::desktop::art {
namespace {

// A repeatable number in 0..1 for the n-th draw of the sky's pattern.
float Random(unsigned n) {
  n = (n ^ 61u) ^ (n >> 16);
  n *= 9u;
  n ^= n >> 4;
  n *= 0x27d4eb2du;
  n ^= n >> 15;
  return static_cast<float>(n & 0xffffu) / 65535.0f;
}

}  // namespace

Vector3 SkyDirection(float elevation, float azimuth) {
  float e = elevation * kDegToRad, a = azimuth * kDegToRad;
  return {std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a)};
}

uint32_t SkyMesh::Vertex(Vector3 d, Color c) {
  uint32_t index = static_cast<uint32_t>(vertices.size() / kSkyVertexFloats);
  vertices.insert(vertices.end(), {d.x, d.y, d.z, c.r, c.g, c.b, c.a});
  return index;
}

void SkyMesh::Disc(Vector3 toward, float radius, float squash, Color middle, Color rim, int sides) {
  Vector3 d = toward.Normalized();
  // A cross product with a nearly parallel vector has almost no length to normalize, so close to
  // straight up or down the helper changes from y to x.
  Vector3 helper = std::fabs(d.y) > 0.99f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
  Vector3 across = Vector3::Cross(helper, d).Normalized();
  Vector3 up = Vector3::Cross(d, across);
  // The rim is laid on the plane touching the unit sphere at d, where an angle reaches as far as
  // its tangent, then pulled back onto the sphere.
  float r = std::tan(radius * kDegToRad);
  uint32_t centre = Vertex(d, middle);
  for (int i = 0; i < sides; ++i) {
    float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
    Vertex((d + across * (std::cos(a) * r) + up * (std::sin(a) * r * squash)).Normalized(), rim);
    // The remainder closes the fan: with 16 sides the last triangle takes rim corners 15 and 0.
    indices.insert(indices.end(), {centre, centre + 1 + static_cast<uint32_t>(i),
                                   centre + 1 + static_cast<uint32_t>((i + 1) % sides)});
  }
}

SkyMesh Clouds() {
  SkyMesh m;
  const Color top{1, 1, 1, 0.95f}, edge{0.86f, 0.89f, 0.95f, 0};
  for (unsigned cloud = 0; cloud < 14; ++cloud) {
    float azimuth = 360.0f * static_cast<float>(cloud) / 14 + Random(cloud) * 18;
    float elevation = 7 + Random(cloud + 100) * 20;
    int puffs = 3 + static_cast<int>(Random(cloud + 200) * 3);
    float size = 4 + Random(cloud + 300) * 3;
    for (int p = 0; p < puffs; ++p) {
      float along = (static_cast<float>(p) - static_cast<float>(puffs - 1) / 2) * size * 0.9f;
      float rise = (p % 2 ? 0.5f : -0.2f) * size * 0.5f;
      float grow = p == puffs / 2 ? 1.25f : 1.0f;
      m.Disc(SkyDirection(elevation + rise, azimuth + along), size * grow, 0.55f, top, edge);
    }
  }
  return m;
}

SkyMesh SunDisc(Vector3 towardSun) {
  SkyMesh m;
  // The glow goes in first so that the disc, later in the indices, is drawn over it.
  m.Disc(towardSun, 9, 1, {1, 0.95f, 0.8f, 0.35f}, {1, 0.9f, 0.7f, 0}, 24);
  m.Disc(towardSun, 2.2f, 1, {1, 1, 0.95f, 1}, {1, 0.96f, 0.78f, 1}, 24);
  return m;
}

SkyMesh Moon(Vector3 towardMoon) {
  SkyMesh m;
  Vector3 d = towardMoon.Normalized();
  m.Disc(d, 10, 1, {0.6f, 0.7f, 0.95f, 0.18f}, {0.5f, 0.6f, 0.9f, 0}, 24);
  m.Disc(d, 2.6f, 1, {0.96f, 0.96f, 0.9f, 1}, {0.85f, 0.86f, 0.82f, 1}, 24);
  Vector3 across = Vector3::Cross({0, 1, 0}, d).Normalized();
  Vector3 up = Vector3::Cross(d, across);
  const Color sea{0.7f, 0.72f, 0.72f, 1};
  // Offsets lie in the tangent plane, where the moon's edge is at about 0.045; the farthest sea
  // reaches about 0.032.
  const struct { float x, y, r; } kSeas[] = {{-0.012f, 0.014f, 0.8f}, {0.015f, 0.004f, 0.6f}, {-0.002f, -0.018f, 0.5f}};
  for (const auto& s : kSeas) m.Disc(d + across * s.x + up * s.y, s.r, 1, sea, sea, 10);
  return m;
}

SkyMesh Stars() {
  SkyMesh m;
  for (unsigned i = 0; i < 400; ++i) {
    // Spreading the sine evenly, not the angle, keeps stars from crowding overhead; 0.12 puts the
    // lowest near 6.9 degrees.
    float elevation = std::asin(0.12f + Random(i * 3) * 0.88f) / kDegToRad;
    float brightness = 0.35f + 0.65f * Random(i * 3 + 1) * Random(i * 3 + 1);
    float warm = Random(i * 3 + 2) * 0.15f;
    m.Vertex(SkyDirection(elevation, Random(i * 7 + 5) * 360), {1, 1 - warm, 1 - warm * 2, brightness});
  }
  return m;
}

}  // namespace patrol::desktop::art
