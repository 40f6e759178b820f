#pragma once
// Draws the town built round the scene's streets: built once per street layout, in pieces, those out of view left.
#include <utility>
#include <vector>

#include "apps/desktop/art/town.h"
#include "apps/desktop/gl_math.h"

namespace patrol::desktop {
struct SceneView;
struct ShadowUse;
}  // namespace patrol::desktop

namespace patrol::desktop::art {

class TownDrawer {
 public:
  TownDrawer();  // needs a current GL 3.3 context
  ~TownDrawer();
  TownDrawer(const TownDrawer&) = delete;
  TownDrawer& operator=(const TownDrawer&) = delete;
  // Builds the town again when the view's streets or detail changed.
  void Prepare(const SceneView& view);
  // The pieces in the sun's view, for its shadow, with the depth program bound.
  // The fine detail only of pieces within `fineReach` of `eye`; no tree near a cut-scene camera's `cutscenePath`.
  void DrawDepth(const Mat4& sunView, int matrixUniform, Vector3 eye, float fineReach,
                 const std::vector<Leg>& cutscenePath);
  // The pieces in view on a screen `height` pixels tall.
  void Draw(const SceneView& view, const Mat4& viewProj, const ShadowUse& shadow, int height);

 private:
  struct Piece {
    unsigned vao = 0, vbo = 0, ebo = 0;
    PieceParts parts;
    Vector3 lo, hi;
  };
  void Rebuild(const TownPlan& plan);
  // Draws the piece's parts: the fine detail when `fine`, the lamp pools when `night`, no tree near `clearOf`.
  void DrawPiece(const Piece& piece, bool fine, bool night, const std::vector<Leg>* clearOf);
  void Release();

  unsigned program_ = 0;
  std::vector<GroundRect> builtFor_;
  std::vector<town::Building> builtBuildings_;
  bool builtDetailed_ = true;
  std::vector<Piece> pieces_;
  std::vector<std::pair<float, const Piece*>> inView_;  // this frame's pieces in view by distance
  std::vector<IndexRange> ranges_;                      // what is drawn of one piece
};

}  // namespace patrol::desktop::art
