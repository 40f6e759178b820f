#pragma once
// The light the scene's shapes and the town share: a sky and ground ambient, the sun with its shadow, and fog.
#include <string>

#include "apps/desktop/gl_math.h"

namespace patrol::desktop {

struct SceneView;

// GLSL for a vertex shader defining Lighting(world, normal), which hands the corner's ambient and sunlight and its
// place in the sun's shadow picture on to the fragment shader's part, kLightingFragmentGlsl, which defines Light()
// (ambient plus the sun where its shadow does not fall) and Fogged(color, world, thinning).
extern const char* const kLightingVertexGlsl;
extern const char* const kLightingFragmentGlsl;

// The sun's shadow for a frame: the depth picture's texture unit and the matrix that takes world points into it.
struct ShadowUse {
  bool on = false;
  int unit = 1;
  Mat4 matrix;
};

// Ambient light from above and below: from the sky's colour by day, a dim blue one at night.
struct Ambient {
  Vector3 sky, ground;
};
Ambient AmbientOf(const SceneView& view);

// Sets the uniforms of kLightingGlsl in the bound `program` for this view.
void SetLighting(unsigned program, const SceneView& view, const ShadowUse& shadow);

// A shader made of the version line, `glsl` (one of the two above) and `body`.
std::string WithLighting(const char* glsl, const char* body);

}  // namespace patrol::desktop
