#pragma once
// The light the scene's shapes and the town share: a sky and ground ambient, the sun with its shadow, and fog.
#include <string>

#include "apps/desktop/gl_math.h"

namespace patrol::desktop {

struct SceneView;

// GLSL defining Light(world, normal) (ambient plus the sun where its shadow does not fall) and
// Fogged(color, world, thinning); put in a fragment shader after its version line.
extern const char* const kLightingGlsl;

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

// A fragment shader made of the version line, kLightingGlsl and `body`.
std::string WithLighting(const char* body);

}  // namespace patrol::desktop
