#pragma once
// Unit meshes of the shapes objects are drawn with, made in code: each fits the cube from -0.5 to 0.5, except the
// capsule, which is two units tall so that its round ends stay round at the usual 1 x 2 x 1 size.
#include <cstdint>
#include <vector>

#include "platform/shape.h"

namespace patrol::desktop {

// Triangles are wound counter-clockwise seen from outside (by the right-hand rule on the coordinates).
struct MeshData {
  std::vector<float> vertices;  // position xyz, normal xyz
  std::vector<uint32_t> indices;
};

// Round shapes come full or coarse, with fewer segments, for when they are a few pixels across on the screen.
enum class MeshDetail { Full, Coarse };
MeshData MakeMesh(ShapeKind kind, MeshDetail detail = MeshDetail::Full);
// The radius on the screen, in pixels, under which the kind is drawn coarse: its outline then strays from the full
// one's by under half a pixel. 0 for kinds with no round outline.
float CoarseBelowPixels(ShapeKind kind);
// Height of the kind's unit mesh.
inline float MeshHeight(ShapeKind kind) { return kind == ShapeKind::Capsule ? 2.0f : 1.0f; }

}  // namespace patrol::desktop
