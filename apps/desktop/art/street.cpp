/*
 * Models street furniture and greenery from a few tapered columns and boxes added to the caller's
 * mesh. Pieces with a direction are built in a Frame, the round ones straight up from their foot.
 * Nothing is kept between calls; only Tree records more than shape, noting which indices are its
 * own so that a drawing can leave it out.
 */
#include "apps/desktop/art/street.h"

namespace patrol::desktop::art {
namespace {
constexpr Color kMetal{0.32f, 0.34f, 0.36f, 1};
constexpr Color kLampLight{1.0f, 0.88f, 0.6f, 1};
constexpr Color kCrowns[] = {{0.22f, 0.50f, 0.22f, 1}, {0.30f, 0.56f, 0.20f, 1}, {0.18f, 0.44f, 0.28f, 1}};
}  // namespace

void StreetLamp(ArtMesh& m, Vector3 base, Vector3 towardRoad) {
  Column(m, base, 0.12f, 0.09f, kLampHeight, 6, kMetal);
  Frame f{base, {towardRoad.z, 0, -towardRoad.x}, towardRoad};
  Box(m, f, {0, kLampHeight - 0.05f, 0.8f}, {0.12f, 0.12f, 1.7f}, kMetal);
  Box(m, f, {0, kLampHeight - 0.2f, 1.55f}, {0.45f, 0.18f, 0.7f}, kLampLight, 1);
}

void Tree(ArtMesh& m, Vector3 base, float scale, unsigned seed) {
  const Color& crown = kCrowns[seed % 3];
  // Opens the tree's span at the next free index; the end is filled in below, once known. Whatever
  // is added to the mesh in between counts as part of the tree.
  m.trees.push_back({m.indices.size(), 0, base});
  Column(m, base, 0.22f * scale, 0.16f * scale, 2.2f * scale, 5, {0.42f, 0.28f, 0.16f, 1});
  Column(m, base + Vector3{0, 1.6f * scale, 0}, 1.9f * scale, 0.9f * scale, 2.0f * scale, 7, crown);
  Column(m, base + Vector3{0, 3.6f * scale, 0}, 0.9f * scale, 0, 1.8f * scale, 7, crown);
  m.trees.back().to = m.indices.size();
}

void Bush(ArtMesh& m, Vector3 base, float scale) {
  Column(m, base, 0.9f * scale, 0.5f * scale, 1.0f * scale, 6, {0.26f, 0.48f, 0.22f, 1});
}

void Bench(ArtMesh& m, const Frame& f) {
  constexpr Color kWood{0.55f, 0.38f, 0.22f, 1};
  Box(m, f, {0, 0.45f, 0}, {1.8f, 0.08f, 0.5f}, kWood);
  Box(m, f, {0, 0.8f, 0.24f}, {1.8f, 0.4f, 0.06f}, kWood);
  for (float x : {-0.8f, 0.8f}) Box(m, f, {x, 0.22f, 0}, {0.08f, 0.44f, 0.45f}, kMetal);
}

void Hydrant(ArtMesh& m, Vector3 base) {
  Column(m, base, 0.16f, 0.14f, 0.7f, 6, {0.85f, 0.15f, 0.12f, 1});
  Column(m, base + Vector3{0, 0.7f, 0}, 0.14f, 0, 0.15f, 6, {0.85f, 0.15f, 0.12f, 1});
}

void Bin(ArtMesh& m, Vector3 base) { Column(m, base, 0.3f, 0.32f, 0.95f, 6, {0.20f, 0.40f, 0.25f, 1}); }

void Fence(ArtMesh& m, Vector3 a, Vector3 b, float height) {
  constexpr Color kPaint{0.93f, 0.92f, 0.88f, 1};
  Vector3 along = b - a;
  float length = along.Magnitude();
  // Also keeps the division by length below away from zero.
  if (length < 0.1f) return;
  Vector3 dir = along * (1 / length);
  Frame f{(a + b) * 0.5f, dir, {-dir.z, 0, dir.x}};
  // Gaps are at most about 1.2 metres, with one more post than gaps: 5 metres gives five gaps and
  // six posts.
  int posts = static_cast<int>(length / 1.2f) + 1;
  for (int i = 0; i <= posts; ++i) {
    float u = -length / 2 + length * static_cast<float>(i) / static_cast<float>(posts);
    Box(m, f, {u, height / 2, 0}, {0.08f, height, 0.08f}, kPaint);
  }
  for (float y : {height * 0.35f, height * 0.8f}) Box(m, f, {0, y, 0}, {length, 0.06f, 0.04f}, kPaint);
}

void Hill(ArtMesh& m, Vector3 base, float radius, float height, unsigned seed) {
  Color green{0.30f + 0.04f * static_cast<float>(seed % 3), 0.50f + 0.03f * static_cast<float>(seed % 4), 0.26f, 1};
  // Both parts have the same radius where they meet, at 70 percent of the height, so the slope has
  // no step.
  Column(m, base, radius, radius * 0.45f, height * 0.7f, 9, green);
  Column(m, base + Vector3{0, height * 0.7f, 0}, radius * 0.45f, 0, height * 0.3f, 9, green);
}

}  // namespace patrol::desktop::art
