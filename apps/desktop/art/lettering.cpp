#include "apps/desktop/art/lettering.h"

#include <algorithm>
#include <cstring>

namespace patrol::desktop::art {
namespace {

// Five rows of cells, top row first; most letters are three cells wide, a few need more.
struct Glyph {
  char letter;
  const char* rows[5];
  float width() const { return static_cast<float>(std::strlen(rows[0])); }
};
constexpr Glyph kGlyphs[] = {
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}},      {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}},      {'E', {"###", "#..", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}},      {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}},      {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}},      {'M', {"#.#", "###", "###", "#.#", "#.#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},      {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},      {'S', {".##", "#..", ".#.", "..#", "##."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}},      {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},      {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}},      {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}}, {'W', {"#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
};

const Glyph* Find(char letter) {
  for (const Glyph& g : kGlyphs)
    if (g.letter == letter) return &g;
  return nullptr;
}

// How many cells a letter takes with the gap after it; anything without a drawing takes a plain letter's room.
float Advance(char letter) {
  const Glyph* g = Find(letter);
  return (g ? g->width() : 3) + 1;
}

}  // namespace

bool CanLetter(char letter) { return Find(letter) != nullptr; }

float LetteringWidth(const std::string& text, float height) {
  float cells = -1;
  for (char letter : text) cells += Advance(letter);
  return std::max(cells, 0.0f) * height / 5;
}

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
  float width = LetteringWidth(text, height);
  float x0 = centre.x - width / 2, top = centre.y + height / 2, z = centre.z;
  for (size_t i = 0; i < text.size(); x0 += cell * Advance(text[i]), ++i) {
    const Glyph* g = Find(text[i]);
    if (!g) continue;
    int cells = static_cast<int>(g->width());
    bool taken[5][5] = {};
    // Few bars for a letter: each one as wide as its row's run of cells and as tall as the rows below repeat it.
    for (int row = 0; row < 5; ++row)
      for (int c = 0; c < cells; ++c) {
        if (g->rows[row][c] != '#' || taken[row][c]) continue;
        int end = c, bottom = row + 1;
        while (end < cells && g->rows[row][end] == '#' && !taken[row][end]) ++end;
        auto repeats = [&](int r) {
          for (int k = c; k < end; ++k)
            if (g->rows[r][k] != '#' || taken[r][k]) return false;
          return true;
        };
        while (bottom < 5 && repeats(bottom)) ++bottom;
        for (int r = row; r < bottom; ++r)
          for (int k = c; k < end; ++k) taken[r][k] = true;
        float xa = x0 + cell * static_cast<float>(c), xb = x0 + cell * static_cast<float>(end);
        float yb = top - cell * static_cast<float>(row), ya = top - cell * static_cast<float>(bottom);
        m.Quad(f.At({xa, ya, z}), f.At({xb, ya, z}), f.At({xb, yb, z}), f.At({xa, yb, z}), f.out * -1, color, glow);
      }
  }
}

}  // namespace patrol::desktop::art
