/*
 * Builds flat-shaded meshes by appending to one vertex list and one index list. Box, GableRoof and
 * Column work out corners and a rough outward direction, Quad and Triangle turn the winding to
 * match it, and Vertex stores each corner and widens the bounds. Quads and triangles share no
 * vertices with their neighbours, so each keeps its own normal.
 */
#include "apps/desktop/art/art_mesh.h"

#include <algorithm>
#include <cmath>

namespace patrol::desktop::art {

uint32_t ArtMesh::Vertex(Vector3 p, Vector3 n, Color c, float glow) {
  vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, glow});
  lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
  hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  // Counted after the insert: the first vertex leaves 10 floats, and 10 / 10 - 1 gives index 0.
  return static_cast<uint32_t>(vertices.size() / kArtVertexFloats - 1);
}

void ArtMesh::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward, Color color, float glow) {
  Vector3 n = Vector3::Cross(b - a, c - a);
  if (Vector3::Dot(n, outward) < 0) {
    // Swapping b and d walks the same outline the other way (a, d, c, b); swapping two neighbours
    // would make the face cross itself.
    std::swap(b, d);
    n = n * -1;
  }
  n = n.Normalized();
  uint32_t i = Vertex(a, n, color, glow), j = Vertex(b, n, color, glow), k = Vertex(c, n, color, glow),
           l = Vertex(d, n, color, glow);
  indices.insert(indices.end(), {i, j, k, i, k, l});
}

void ArtMesh::Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, Color color, float glow) {
  Vector3 n = Vector3::Cross(b - a, c - a);
  if (Vector3::Dot(n, outward) < 0) {
    std::swap(b, c);
    n = n * -1;
  }
  n = n.Normalized();
  uint32_t i = Vertex(a, n, color, glow), j = Vertex(b, n, color, glow), k = Vertex(c, n, color, glow);
  indices.insert(indices.end(), {i, j, k});
}

void ArtMesh::Disc(Vector3 centre, float radius, int sides, Color color, float middle, float rim) {
  constexpr float kTau = 6.2831853f;
  Vector3 up{0, 1, 0};
  uint32_t c = Vertex(centre, up, color, middle), first = 0;
  for (int i = 0; i < sides; ++i) {
    float a = -kTau * static_cast<float>(i) / static_cast<float>(sides);  // clockwise seen from below: up is out
    uint32_t v = Vertex(centre + Vector3{std::cos(a), 0, std::sin(a)} * radius, up, color, rim);
    if (i == 0)
      first = v;
    else
      indices.insert(indices.end(), {c, v - 1, v});
  }
  // Closes the fan: with c = 10 and 4 sides the rim is 11 to 14, the loop adds three triangles and
  // this one is 10, 14, 11. It relies on the rim vertices directly following the centre.
  indices.insert(indices.end(), {c, c + static_cast<uint32_t>(sides), first});
}

void Box(ArtMesh& m, const Frame& f, Vector3 centre, Vector3 size, Color color, float glow) {
  Vector3 h = size * 0.5f;
  auto p = [&](float sx, float sy, float sz) { return f.At(centre + Vector3{sx * h.x, sy * h.y, sz * h.z}); };
  Vector3 c = f.At(centre);
  // The first and third corners are opposite, so their midpoint is the face's centre and the way
  // there from the box's centre is outward. Both are frame-mapped points, so this also holds in a
  // mirrored frame. No face is built for the underside.
  auto face = [&](Vector3 a, Vector3 b, Vector3 d, Vector3 e) { m.Quad(a, b, d, e, (a + d) * 0.5f - c, color, glow); };
  face(p(-1, 1, -1), p(1, 1, -1), p(1, 1, 1), p(-1, 1, 1));      // top
  face(p(-1, -1, -1), p(1, -1, -1), p(1, 1, -1), p(-1, 1, -1));  // front (towards the street)
  face(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1));      // back
  face(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1));  // left
  face(p(1, -1, -1), p(1, -1, 1), p(1, 1, 1), p(1, 1, -1));      // right
}

void GableRoof(ArtMesh& m, const Frame& f, Vector3 centre, Vector3 size, float rise, Color color) {
  Vector3 h = size * 0.5f;
  float top = centre.y + h.y;
  auto p = [&](float x, float y, float z) { return f.At({centre.x + x, y, centre.z + z}); };
  Vector3 ridgeL = p(-h.x, top + rise, 0), ridgeR = p(h.x, top + rise, 0);
  Vector3 mid = p(0, top, 0);
  // The outward hint leans both up and towards the eave. With a rise of 0 it would lie flat, at
  // right angles to the normal, and could not choose a side.
  m.Quad(p(-h.x, top, -h.z), p(h.x, top, -h.z), ridgeR, ridgeL, p(0, top + rise, -h.z) - mid, color);
  m.Quad(p(-h.x, top, h.z), p(h.x, top, h.z), ridgeR, ridgeL, p(0, top + rise, h.z) - mid, color);
  Color gable{color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, 1};
  m.Triangle(p(-h.x, top, -h.z), p(-h.x, top, h.z), ridgeL, ridgeL - ridgeR, gable);
  m.Triangle(p(h.x, top, -h.z), p(h.x, top, h.z), ridgeR, ridgeR - ridgeL, gable);
}

void Column(ArtMesh& m, Vector3 base, float radius, float topRadius, float height, int sides, Color color, float glow) {
  constexpr float kTau = 6.2831853f;
  Vector3 up{0, height, 0};
  for (int i = 0; i < sides; ++i) {
    float a0 = kTau * static_cast<float>(i) / static_cast<float>(sides);
    float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(sides);
    Vector3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
    // Points out through the middle of the side, tilted up where the column narrows. It only
    // chooses the winding, but height divides here and must not be 0.
    Vector3 out = (d0 + d1) * 0.5f + Vector3{0, (radius - topRadius) / height, 0};
    // At a point both top corners would coincide, so one triangle makes the side.
    if (topRadius <= 0)
      m.Triangle(base + d0 * radius, base + d1 * radius, base + up, out, color, glow);
    else
      m.Quad(base + d0 * radius, base + d1 * radius, base + up + d1 * topRadius, base + up + d0 * topRadius, out, color,
             glow);
  }
}

}  // namespace patrol::desktop::art
