#pragma once
// Overlay shapes that only a scene editor's view draws: the game's own frame loop never asks for them.
#include <vector>

#include "platform/math.h"
#include "platform/shape.h"

namespace patrol {

class Engine;

struct GizmoLine {
  Vector3 from, to;
  Color color;
};

// A behaviour that draws overlay shapes inherits this as well.
class DrawsGizmos {
 public:
  virtual ~DrawsGizmos() = default;
  virtual void OnDrawGizmos() = 0;
};

class Gizmos {
 public:
  // Colour of the shapes drawn next; white at the start of each overlay pass.
  static Color color;
  // The twelve edges of a box; outside an overlay pass it draws nothing.
  static void DrawWireCube(const Vector3& center, const Vector3& size);
  static void DrawLine(const Vector3& from, const Vector3& to);
};

// One overlay pass over the engine's active objects, as the editor's scene view makes it: the lines drawn.
std::vector<GizmoLine> DrawSceneGizmos(Engine& engine);

}  // namespace patrol
