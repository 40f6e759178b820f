#pragma once
// GL helpers the scene renderer and the town share: linking a shader pair and uploading an indexed mesh.
#include <cstdint>
#include <vector>

namespace patrol::desktop {
// Compiles and links a GLSL vertex and fragment shader pair; 0 when either fails (the log says why).
unsigned LinkProgram(const char* vertex, const char* fragment);
// Makes a vertex array with the vertices and indices in buffers of their own, and leaves it bound so that the
// caller describes the vertex layout.
void UploadIndexedMesh(const std::vector<float>& vertices, const std::vector<uint32_t>& indices, unsigned& vao,
                       unsigned& vbo, unsigned& ebo);
}  // namespace patrol::desktop
