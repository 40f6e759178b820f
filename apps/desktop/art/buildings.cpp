#include "apps/desktop/art/buildings.h"

#include <iterator>

#include "apps/desktop/art/lettering.h"
#include "apps/desktop/art/street.h"
#include "scenes/town_plan.h"

namespace patrol::desktop::art {
namespace {

constexpr Color kWindow{0.28f, 0.36f, 0.46f, 1};  // glass by day; it glows warm at night where lit
constexpr Color kDoor{0.38f, 0.24f, 0.14f, 1};
constexpr Color kFrameWhite{0.92f, 0.92f, 0.88f, 1};
constexpr Color kWalls[] = {{0.93f, 0.86f, 0.70f, 1},
                            {0.80f, 0.88f, 0.92f, 1},
                            {0.95f, 0.78f, 0.66f, 1},
                            {0.86f, 0.90f, 0.74f, 1},
                            {0.90f, 0.90f, 0.88f, 1}};
constexpr Color kRoofs[] = {{0.62f, 0.24f, 0.18f, 1}, {0.35f, 0.30f, 0.32f, 1}, {0.50f, 0.33f, 0.22f, 1}};
constexpr Color kLetters{0.98f, 0.97f, 0.92f, 1};
const char* const kShopNames[] = {"CAFE", "BAKERY", "BOOKS", "MARKET", "SHOP", "PHARMACY"};
constexpr Color kSigns[] = {
    {0.85f, 0.20f, 0.22f, 1}, {0.15f, 0.55f, 0.75f, 1}, {0.95f, 0.70f, 0.15f, 1}, {0.30f, 0.65f, 0.35f, 1}};

template <typename T, size_t N>
const T& Pick(const T (&table)[N], unsigned seed) {
  return table[seed % N];
}

// Three windows in four lit at night, picked by the seed and the window's place.
float Lit(unsigned seed, int i) { return ((seed * 2654435761u + static_cast<unsigned>(i) * 40503u) >> 7) % 4 ? 1 : 0; }

// A window on the front: a pane just proud of the wall in a white frame (one face each, they are many).
void Window(ArtMesh& m, const Frame& f, float x, float y, float w, float h, float glow) {
  auto pane = [&](float z, float grow, Color c, float g) {
    float hw = w / 2 + grow, hh = h / 2 + grow;
    m.Quad(f.At({x - hw, y - hh, z}), f.At({x + hw, y - hh, z}), f.At({x + hw, y + hh, z}), f.At({x - hw, y + hh, z}),
           f.out * -1, c, g);
  };
  pane(-0.03f, 0.12f, kFrameWhite, 0);
  pane(-0.06f, 0, kWindow, glow);
}

// The solid parts of a kind of building, as the scene's town has them: what each drawing is built on.
const std::vector<town::Block>& Parts(town::BuildingKind kind) { return town::SolidParts(kind); }

}  // namespace

void House(ArtMesh& m, const Frame& f, unsigned seed) {
  const auto& parts = Parts(town::BuildingKind::House);
  const town::Block &body = parts[0], &roof = parts[1], &hedge = parts[2];
  Box(m, f, body.centre, body.size, Pick(kWalls, seed));
  GableRoof(m, f, body.centre, {roof.size.x, body.size.y, roof.size.z}, roof.size.y, Pick(kRoofs, seed / 5));
  Box(m, f, {-2.2f, 1.05f, 1.94f}, {1.1f, 2.1f, 0.12f}, kDoor);
  Frame front = f;  // the house stands 2 m back, behind its front garden
  front.origin = f.At({0, 0, 2});
  Window(m, front, 1.6f, 1.6f, 2.0f, 1.2f, Lit(seed, 0));
  Window(m, front, -2.2f, 3.9f, 1.4f, 1.0f, Lit(seed, 1));
  Window(m, front, 1.6f, 3.9f, 1.4f, 1.0f, Lit(seed, 2));
  Box(m, f, hedge.centre, hedge.size, {0.30f, 0.52f, 0.26f, 1});  // hedge along the front garden
  FineDetail fine(m);  // the short garden fences: under a pixel from far off (the park's long one stays)
  for (float x : {-hedge.size.x / 2, hedge.size.x / 2}) Fence(m, f.At({x, 0, 0.6f}), f.At({x, 0, 1.9f}));
}

void Shop(ArtMesh& m, const Frame& f, unsigned seed) {
  const auto& parts = Parts(town::BuildingKind::Shop);
  Box(m, f, parts[0].centre, parts[0].size, Pick(kWalls, seed + 2));
  Box(m, f, parts[1].centre, parts[1].size, {0.55f, 0.55f, 0.55f, 1});  // parapet
  Window(m, f, -1.5f, 1.6f, 7.5f, 2.2f, 1);                             // the shop window stays lit in the evening
  Box(m, f, {4.2f, 1.15f, -0.06f}, {1.6f, 2.3f, 0.12f}, kDoor);
  const Color& sign = Pick(kSigns, seed);
  Box(m, f, parts[2].centre, parts[2].size, sign, 1);
  const town::Block& board = parts[2];
  Lettering(m, f, {board.centre.x, board.centre.y, board.centre.z - board.size.z / 2 - 0.02f}, board.size.y * 0.6f,
            Pick(kShopNames, seed / 3), kLetters, 1);
  Box(m, f, parts[3].centre, parts[3].size, {sign.r * 0.7f, sign.g * 0.7f, sign.b * 0.7f, 1});  // awning
}

void ApartmentBlock(ArtMesh& m, const Frame& f, unsigned seed) {
  const auto& parts = Parts(town::BuildingKind::Flats);
  Box(m, f, parts[0].centre, parts[0].size, Pick(kWalls, seed + 1));
  Box(m, f, parts[1].centre, parts[1].size, {0.45f, 0.45f, 0.48f, 1});
  Box(m, f, {0, 1.2f, 0.94f}, {2.4f, 2.4f, 0.12f}, kDoor);
  Frame front = f;
  front.origin = f.At({0, 0, 1});
  for (int floor = 0; floor < 5; ++floor)
    for (int col = 0; col < 4; ++col) {
      if (floor == 0 && (col == 1 || col == 2)) continue;  // the entrance
      Window(m, front, -5.1f + 3.4f * static_cast<float>(col), 2.2f + 3.5f * static_cast<float>(floor), 1.8f, 1.5f,
             Lit(seed, floor * 4 + col));
    }
}

void PoliceStation(ArtMesh& m, const Frame& f) {
  const auto& parts = Parts(town::BuildingKind::PoliceStation);
  const float w = parts[0].size.x;
  constexpr Color kBlue{0.12f, 0.25f, 0.60f, 1};
  Box(m, f, parts[0].centre, parts[0].size, {0.93f, 0.94f, 0.96f, 1});
  Box(m, f, parts[1].centre, parts[1].size, kBlue);
  Box(m, f, {0, 3.2f, -0.08f}, {w, 0.5f, 0.16f}, kBlue);                           // the blue band of the force
  Box(m, f, {0, 1.3f, -0.06f}, {2.6f, 2.6f, 0.12f}, {0.20f, 0.28f, 0.40f, 1}, 1);  // glass doors
  Box(m, f, parts[2].centre, parts[2].size, kBlue, 0);                             // the sign board
  const town::Block& board = parts[2];
  Lettering(m, f, {board.centre.x, board.centre.y, board.centre.z - board.size.z / 2 - 0.02f}, board.size.y * 0.6f,
            "POLICE", kLetters, 1);
  Box(m, f, {-1.8f, 3.0f, -0.4f}, {0.4f, 0.4f, 0.4f}, {0.3f, 0.5f, 1, 1}, 1);  // blue lamps by the door
  Box(m, f, {1.8f, 3.0f, -0.4f}, {0.4f, 0.4f, 0.4f}, {0.3f, 0.5f, 1, 1}, 1);
  for (int i = 0; i < 6; ++i) {
    float x = (i < 3 ? -9.0f : 4.0f) + 2.5f * static_cast<float>(i % 3);
    Window(m, f, x, 1.6f, 1.6f, 1.3f, 1);
    Window(m, f, x, 5.0f, 1.6f, 1.3f, Lit(7, i));
  }
  Column(m, f.At({9, 0, -1.5f}), 0.12f, 0.12f, 9, 6, {0.7f, 0.7f, 0.7f, 1});  // flag pole
  Box(m, f, {9.9f, 8.3f, -1.5f}, {1.8f, 1.1f, 0.05f}, kBlue);
}

void PetrolStation(ArtMesh& m, const Frame& f) {
  constexpr Color kRed{0.85f, 0.18f, 0.15f, 1}, kPost{0.85f, 0.85f, 0.85f, 1};
  Box(m, f, {0, 5.4f, 6}, {16, 0.6f, 9}, {0.95f, 0.95f, 0.95f, 1});  // the canopy over the pumps
  Box(m, f, {0, 5.0f, 6}, {16.1f, 0.25f, 9.1f}, kRed, 1);            // its lit red edge
  // The kiosk, the pump islands, the pumps, the canopy's posts and the price sign's post.
  const auto& parts = Parts(town::BuildingKind::PetrolStation);
  const Color colours[] = {{0.95f, 0.92f, 0.84f, 1}, {0.7f, 0.7f, 0.7f, 1}, {0.7f, 0.7f, 0.7f, 1}, kRed, kRed};
  for (size_t i = 0; i < parts.size(); ++i)
    Box(m, f, parts[i].centre, parts[i].size, i < std::size(colours) ? colours[i] : kPost);
  Frame kiosk = f;
  kiosk.origin = f.At({0, 0, 12});
  Window(m, kiosk, -2, 1.7f, 4, 1.8f, 1);
  Box(m, f, {9.5f, 6.5f, -0.5f}, {2.2f, 2.2f, 0.4f}, kRed, 1);
  Box(m, f, {9.5f, 5.0f, -0.5f}, {2.2f, 0.9f, 0.4f}, {0.95f, 0.8f, 0.2f, 1}, 1);
  Lettering(m, f, {9.5f, 6.5f, -0.72f}, 0.6f, "FUEL", kLetters, 1);
  Lettering(m, f, {0, 5.42f, 1.47f}, 0.4f, "PETROL", kRed, 1);  // along the canopy's front
}

}  // namespace patrol::desktop::art
