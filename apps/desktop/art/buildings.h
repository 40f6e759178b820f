#pragma once
// The town's buildings, each built in its own frame: its front on local z = 0 facing the street, its body behind,
// drawn on the solid parts the scene's town gives each kind.
#include "apps/desktop/art/art_mesh.h"

namespace patrol::desktop::art {

// `seed` varies colours and which windows are lit.
void House(ArtMesh& m, const Frame& f, unsigned seed);
void Shop(ArtMesh& m, const Frame& f, unsigned seed);
void ApartmentBlock(ArtMesh& m, const Frame& f, unsigned seed);
void PoliceStation(ArtMesh& m, const Frame& f);
void PetrolStation(ArtMesh& m, const Frame& f);

}  // namespace patrol::desktop::art
