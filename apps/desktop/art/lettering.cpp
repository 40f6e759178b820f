#include "apps/desktop/art/lettering.h"

#include <cstring>

namespace patrol::desktop::art {
namespace {

// Five rows of three cells, top row first.
struct Glyph {
  char letter;
  const char* rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'E', {"###", "#..", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}}, {'M', {"#.#", "###", "###", "#.#", "#.#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}}, {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}}, {'S', {".##", "#..", ".#.", "..#", "##."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}}, {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
};

const Glyph* Find(char letter) {
  for (const Glyph& g : kGlyphs)
    if (g.letter == letter) return &g;
  return nullptr;
}

}  // namespace

bool CanLetter(char letter) { return Find(letter) != nullptr; }

void Lettering(ArtMesh& m, const Frame& frame, Vector3 centre, float height, const std::string& text, Color color,
               float glow) {
  // On a face of a mirrored frame (a building across the street) the letters run the other way along it, so that
  // they read left to right from the face's side too.
  Frame f = frame;
  if (f.along.x * f.out.z - f.along.z * f.out.x < 0) {
    f.along = f.along * -1;
    centre.x = -centre.x;
  }
  float cell = height / 5;
  float width = cell * (4 * static_cast<float>(text.size()) - 1);
  float left = centre.x - width / 2, top = centre.y + height / 2, z = centre.z;
  for (size_t i = 0; i < text.size(); ++i) {
    const Glyph* g = Find(text[i]);
    if (!g) continue;
    float x0 = left + cell * 4 * static_cast<float>(i);
    for (int row = 0; row < 5; ++row) {
      const char* r = g->rows[row];
      for (int c = 0; c < 3;) {  // each run of cells in a row is one bar
        if (r[c] != '#') {
          ++c;
          continue;
        }
        int end = c;
        while (end < 3 && r[end] == '#') ++end;
        float xa = x0 + cell * static_cast<float>(c), xb = x0 + cell * static_cast<float>(end);
        float yb = top - cell * static_cast<float>(row), ya = yb - cell;
        m.Quad(f.At({xa, ya, z}), f.At({xb, ya, z}), f.At({xb, yb, z}), f.At({xa, yb, z}), f.out * -1, color, glow);
        c = end;
      }
    }
  }
}

}  // namespace patrol::desktop::art
