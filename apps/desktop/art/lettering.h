#pragma once
// Block capitals for the signs of the town, each letter a few flat bars on a sign's face.
#include <string>

#include "apps/desktop/art/art_mesh.h"

namespace patrol::desktop::art {

// `text` centred at `centre` (in `f`'s local frame) on a face looking along -out, `height` tall. Letters with no
// drawing are left as gaps.
void Lettering(ArtMesh& m, const Frame& f, Vector3 centre, float height, const std::string& text, Color color,
               float glow = 0);
// How wide `text` is lettered `height` tall.
float LetteringWidth(const std::string& text, float height);
// Whether `letter` has a drawing.
bool CanLetter(char letter);

}  // namespace patrol::desktop::art
