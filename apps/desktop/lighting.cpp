/*
 * Supplies the shader text and the uniforms that give different programs the same lighting. The
 * vertex part works out ambient and sunlight and passes them on with a shadow position, and the
 * fragment part combines them and applies fog, so a program needs both. WithLighting puts a part
 * in front of a shader's own body, and SetLighting then fills the uniforms from the view for each
 * frame's drawing.
 */
#include "apps/desktop/lighting.h"

#include "apps/desktop/gl.h"
#include "apps/desktop/scene_view.h"

namespace patrol::desktop {

// The normal must have length 1. The shadow position is moved along it by 0.05 for a surface
// facing the sun and up to 0.2 at a grazing angle, which keeps a surface from shadowing itself. A
// depth of 2 means there is nothing to look up, and SunReaches answers it with full light.
const char* const kLightingVertexGlsl = R"(
uniform int uSunOn;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform int uShadowOn;
uniform mat4 uShadowMatrix;
out vec3 vAmbient;
out vec3 vSun;
out vec3 vShadow;
// Ambient and sunlight of a point are worked out once a corner (faces are flat); the shadow per pixel.
void Lighting(vec3 world, vec3 n) {
  vAmbient = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
  float facing = uSunOn != 0 ? max(dot(n, -uSunDirection), 0.0) : 0.0;
  vSun = uSunColor * (facing * 0.75);
  vShadow = uShadowOn != 0 && facing > 0.0
                ? (uShadowMatrix * vec4(world + n * (0.05 + 0.15 * (1.0 - facing)), 1.0)).xyz * 0.5 + 0.5
                : vec3(0.5, 0.5, 2.0);
}
)";

// The shadow reaches full strength 1/14 of the map in from its edge. textureLod names its level
// because automatic levels are undefined after the early returns. With fog density 0.01, 37% of
// the colour is left at distance 100.
const char* const kLightingFragmentGlsl = R"(
uniform vec3 uEye;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform sampler2DShadow uShadowMap;
in vec3 vAmbient;
in vec3 vSun;
in vec3 vShadow;
// 1 where the sun reaches the point, 0 in shadow; fading to lit towards the edge of the shadow's square.
float SunReaches() {
  if (vShadow.z >= 1.0) return 1.0;
  vec2 edge = min(vShadow.xy, 1.0 - vShadow.xy);
  float fade = clamp(min(edge.x, edge.y) * 14.0, 0.0, 1.0);
  if (fade <= 0.0) return 1.0;
  return mix(1.0, textureLod(uShadowMap, vec3(vShadow.xy, vShadow.z - 0.0006), 0.0), fade);
}
vec3 Light() { return vAmbient + vSun * SunReaches(); }
vec3 Fogged(vec3 color, vec3 world, float thinning) {
  if (uFog == 0) return color;
  vec3 away = world - uEye;
  float density = uFogDensity * thinning;
  return mix(uFogColor, color, exp(-dot(away, away) * density * density));  // the square of distance x density
}
)";

// By day the sky's colour makes up 35% of the upper light; at night it is ignored.
Ambient AmbientOf(const SceneView& view) {
  if (view.night) return {{0.26f, 0.29f, 0.42f}, {0.12f, 0.12f, 0.16f}};
  Vector3 sky{view.sky.r, view.sky.g, view.sky.b};
  return {Vector3::Lerp({0.50f, 0.52f, 0.55f}, sky * 0.62f, 0.35f), {0.30f, 0.29f, 0.26f}};
}

void SetLighting(unsigned p, const SceneView& view, const ShadowUse& shadow) {
  // A uniform that a program lacks yields -1, which OpenGL silently skips, so a body need not use
  // them all.
  auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
  auto set3 = [&](const char* name, Vector3 v) { glUniform3f(at(name), v.x, v.y, v.z); };
  auto color3 = [&](const char* name, const Color& c) { glUniform3f(at(name), c.r, c.g, c.b); };
  set3("uEye", view.camera.eye);
  glUniform1i(at("uSunOn"), view.sunOn ? 1 : 0);
  set3("uSunDirection", view.sunDirection.Normalized());
  color3("uSunColor", view.sunColor);
  Ambient ambient = AmbientOf(view);
  set3("uSkyLight", ambient.sky);
  set3("uGroundLight", ambient.ground);
  glUniform1i(at("uFog"), view.fog ? 1 : 0);
  color3("uFogColor", view.fogColor);
  glUniform1f(at("uFogDensity"), view.fogDensity);
  glUniform1i(at("uShadowOn"), shadow.on ? 1 : 0);
  glUniformMatrix4fv(at("uShadowMatrix"), 1, GL_FALSE, shadow.matrix.m);
  glUniform1i(at("uShadowMap"), shadow.unit);
}

// GLSL wants the version ahead of other code, so neither part nor body may carry one.
std::string WithLighting(const char* glsl, const char* body) {
  return std::string("#version 330 core\n") + glsl + body;
}

}  // namespace patrol::desktop
