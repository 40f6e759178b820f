#include "apps/desktop/meshes.h"

#include <cmath>
#include <utility>

namespace patrol::desktop {
namespace {

constexpr float kPi = 3.14159265358979f;
// Segments round a circle, full and coarse; spheres are many (heads, lamps, puffs of smoke): fewer faces.
constexpr int kSegments[] = {20, 10}, kSphereSegments[] = {12, 8};

void Vertex(MeshData& m, Vector3 p, Vector3 n) { m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }

uint32_t Count(const MeshData& m) { return static_cast<uint32_t>(m.vertices.size() / 6); }

void Quad(MeshData& m, Vector3 c, Vector3 u, Vector3 v, Vector3 n) {
  uint32_t b = Count(m);
  Vertex(m, c - u - v, n);
  Vertex(m, c + u - v, n);
  Vertex(m, c + u + v, n);
  Vertex(m, c - u + v, n);
  m.indices.insert(m.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

MeshData Box() {
  MeshData m;
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float s : {-1.0f, 1.0f}) {
      Vector3 n = axes[a] * s;
      Vector3 u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
      if (s > 0)
        Quad(m, n * 0.5f, u, v, n);
      else
        Quad(m, n * 0.5f, v, u, n);
    }
  return m;
}

// A ring of vertices at height y with radius r, normals given by `normal(angle)`.
template <class N>
void Ring(MeshData& m, float y, float r, N normal, int segments) {
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * kPi * i / segments;
    Vertex(m, {r * std::cos(a), y, r * std::sin(a)}, normal(a));
  }
}

void Strip(MeshData& m, uint32_t lower, uint32_t upper, int segments) {
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
    m.indices.insert(m.indices.end(), {lower + i, upper + i, upper + i + 1, lower + i, upper + i + 1, lower + i + 1});
}

void Cap(MeshData& m, float y, float ny, int segments) {
  uint32_t centre = Count(m);
  Vertex(m, {0, y, 0}, {0, ny, 0});
  Ring(
      m, y, 0.5f,
      [&](float) {
        return Vector3{0, ny, 0};
      },
      segments);
  // Wound counter-clockwise seen from the side the normal points to, as every face here.
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
    if (ny > 0)
      m.indices.insert(m.indices.end(), {centre, centre + 2 + i, centre + 1 + i});
    else
      m.indices.insert(m.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
  }
}

MeshData Cylinder(int segments) {
  MeshData m;
  auto side = [](float a) { return Vector3{std::cos(a), 0, std::sin(a)}; };
  uint32_t lower = Count(m);
  Ring(m, -0.5f, 0.5f, side, segments);
  uint32_t upper = Count(m);
  Ring(m, 0.5f, 0.5f, side, segments);
  Strip(m, lower, upper, segments);
  Cap(m, 0.5f, 1, segments);
  Cap(m, -0.5f, -1, segments);
  return m;
}

// Latitude rings of a sphere of radius 0.5; a capsule stretches its two halves apart by `stretch`.
MeshData Sphere(float radius, float stretch, int segments) {
  MeshData m;
  const int rings = segments / 2;
  uint32_t previous = 0;
  for (int j = 0; j <= rings; ++j) {
    float lat = -kPi / 2 + kPi * j / rings;
    float y = std::sin(lat) * radius + (lat < 0 ? -stretch : lat > 0 ? stretch : 0) / 2;
    float r = std::cos(lat) * radius;
    uint32_t current = Count(m);
    Ring(
        m, y, r,
        [&](float a) {
          return Vector3{std::cos(lat) * std::cos(a), std::sin(lat), std::cos(lat) * std::sin(a)};
        },
        segments);
    if (j > 0) Strip(m, previous, current, segments);
    previous = current;
  }
  return m;
}

// A flat band between radius `inner` and 0.5, one unit tall: top and bottom faces and both walls.
MeshData Ring(float inner, int n) {
  MeshData m;
  auto out = [](float a) { return Vector3{std::cos(a), 0, std::sin(a)}; };
  auto in = [](float a) { return Vector3{-std::cos(a), 0, -std::sin(a)}; };
  auto up = [](float) { return Vector3{0, 1, 0}; };
  auto down = [](float) { return Vector3{0, -1, 0}; };
  uint32_t a = Count(m);
  Ring(m, -0.5f, 0.5f, out, n);
  uint32_t b = Count(m);
  Ring(m, 0.5f, 0.5f, out, n);
  Strip(m, a, b, n);
  a = Count(m);
  Ring(m, 0.5f, inner, in, n);
  b = Count(m);
  Ring(m, -0.5f, inner, in, n);
  Strip(m, a, b, n);
  a = Count(m);
  Ring(m, 0.5f, 0.5f, up, n);
  b = Count(m);
  Ring(m, 0.5f, inner, up, n);
  Strip(m, a, b, n);
  a = Count(m);
  Ring(m, -0.5f, inner, down, n);
  b = Count(m);
  Ring(m, -0.5f, 0.5f, down, n);
  Strip(m, a, b, n);
  return m;
}

// A cone with its point at the top and its base, capped, at the bottom.
MeshData Cone(int segments) {
  MeshData m;
  constexpr float kSlope = 0.4472136f, kRise = 0.8944272f;  // the side's normal: base radius 0.5 over height 1
  uint32_t base = Count(m);
  auto side = [](float a) { return Vector3{std::cos(a) * kRise, kSlope, std::sin(a) * kRise}; };
  Ring(m, -0.5f, 0.5f, side, segments);
  uint32_t tip = Count(m);
  Ring(m, 0.5f, 0, side, segments);
  Strip(m, base, tip, segments);
  Cap(m, -0.5f, -1, segments);
  return m;
}

// A straight prism one unit tall over a convex outline given counter-clockwise seen from above (x, z).
void Prism(MeshData& m, const std::vector<std::pair<float, float>>& outline) {
  size_t n = outline.size();
  for (float y : {0.5f, -0.5f}) {
    uint32_t first = Count(m);
    for (auto [x, z] : outline) Vertex(m, {x, y, z}, {0, y > 0 ? 1.0f : -1.0f, 0});
    for (uint32_t i = 1; i + 1 < n; ++i) {
      if (y > 0)
        m.indices.insert(m.indices.end(), {first, first + i + 1, first + i});
      else
        m.indices.insert(m.indices.end(), {first, first + i, first + i + 1});
    }
  }
  for (size_t i = 0; i < n; ++i) {
    auto [x0, z0] = outline[i];
    auto [x1, z1] = outline[(i + 1) % n];
    Vector3 side{x1 - x0, 0, z1 - z0};
    Vector3 normal = Vector3{side.z, 0, -side.x}.Normalized();
    Vector3 mid{(x0 + x1) / 2, 0, (z0 + z1) / 2};
    Quad(m, mid, Vector3{0, 0.5f, 0}, side * 0.5f, normal);
  }
}

// An arrow pointing along +z: a shaft and a wide head, filling the unit square seen from above.
MeshData Arrow() {
  MeshData m;
  Prism(m, {{-0.2f, -0.5f}, {0.2f, -0.5f}, {0.2f, 0.05f}, {-0.2f, 0.05f}});
  Prism(m, {{-0.5f, 0.05f}, {0.5f, 0.05f}, {0, 0.5f}});
  return m;
}

MeshData Plane() {
  MeshData m;
  Quad(m, {0, 0, 0}, {0, 0, 0.5f}, {0.5f, 0, 0}, {0, 1, 0});
  return m;
}

}  // namespace

MeshData MakeMesh(ShapeKind kind, MeshDetail detail) {
  const int round = kSegments[static_cast<int>(detail)], sphere = kSphereSegments[static_cast<int>(detail)];
  switch (kind) {
    case ShapeKind::Box:
      return Box();
    case ShapeKind::Cylinder:
      return Cylinder(round);
    case ShapeKind::Sphere:
      return Sphere(0.5f, 0, sphere);
    case ShapeKind::Capsule:
      return Sphere(0.5f, 1.0f, sphere);  // two units tall: drawn at half the height scale (see kMeshHeight)
    case ShapeKind::Plane:
      return Plane();
    case ShapeKind::Ring:
      return Ring(0.4f, round);
    case ShapeKind::Cone:
      return Cone(round);
    case ShapeKind::Arrow:
      return Arrow();
  }
  return Box();
}

float CoarseBelowPixels(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Cylinder:
    case ShapeKind::Ring:
    case ShapeKind::Cone:
      return 10;
    case ShapeKind::Sphere:
    case ShapeKind::Capsule:
      return 8;
    default:
      return 0;
  }
}

}  // namespace patrol::desktop
