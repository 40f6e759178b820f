#pragma once
// What a scene object looks like in 3D: a simple shape made in code, drawn by the desktop client.
#include "platform/behaviour.h"
#include "platform/math.h"

namespace patrol {

// Ring: a flat band round a hole (a marker on the road); Cone: point up; Arrow: a flat arrow pointing along +z.
enum class ShapeKind { Box, Cylinder, Sphere, Capsule, Plane, Ring, Cone, Arrow };
inline constexpr int kShapeKindCount = 8;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
};

class Shape : public Behaviour {
 public:
  ShapeKind kind = ShapeKind::Box;
  Vector3 size{1, 1, 1};  // extents along the object's axes
  Vector3 offset;         // centre relative to the object
  Color color;
  bool emissive = false;  // lights such as headlights and brake lights glow

  Shape() { wantsUpdate_ = false; }
  Shape(ShapeKind k, Vector3 s, Color c) : kind(k), size(s), color(c) { wantsUpdate_ = false; }
};

}  // namespace patrol
