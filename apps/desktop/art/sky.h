#pragma once
// What the sky shows beyond the world: the sun's disc, the moon, stars and clouds, made as directions from the eye.
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/shape.h"

namespace patrol::desktop::art {

// Per vertex: a direction from the eye (x, y, z) and a colour with its opacity (r, g, b, a).
inline constexpr int kSkyVertexFloats = 7;

struct SkyMesh {
  std::vector<float> vertices;
  std::vector<uint32_t> indices;
  // A round patch of sky `radius` degrees across its middle, `squash` times as tall as it is wide, its colour
  // fading from `middle` at the centre to `rim` at its edge.
  void Disc(Vector3 toward, float radius, float squash, Color middle, Color rim, int sides = 16);
  uint32_t Vertex(Vector3 direction, Color color);
};

// The direction at `elevation` degrees over the horizon and `azimuth` degrees round from +z towards +x.
Vector3 SkyDirection(float elevation, float azimuth);

// Puffy clouds low over the horizon all round, each a few overlapping soft patches.
SkyMesh Clouds();
// The sun's disc with a soft glow round it, toward the sun.
SkyMesh SunDisc(Vector3 towardSun);
// A full moon with grey seas on it.
SkyMesh Moon(Vector3 towardMoon);
// Stars over the upper sky, as points (no indices), of varying brightness.
SkyMesh Stars();

}  // namespace patrol::desktop::art
