/*
 * Switches the driving screen between two layouts as cut-scene objects are enabled and disabled.
 * Start puts a cue on each cut-scene; the cue calls Refresh, which passes the answer of Playing to
 * Apply. Apply records each rectangle before changing it and writes the records back once no
 * cut-scene plays.
 */
#include "dressing/cutscene_screen.h"

#include <algorithm>

#include "platform/canvas.h"

namespace patrol {
namespace {

Rect RectOf(const UiRect& r) { return {r.x, r.y, r.width, r.height}; }

void Place(UiRect& r, const Rect& to) {
  r.x = to.x;
  r.y = to.y;
  r.width = to.w;
  r.height = to.h;
}

}  // namespace

void CutsceneScreen::Start() {
  for (const Ref<GameObject>& o : overlays)
    if (o && !o->GetComponent<Canvas>()) o->AddComponent<Canvas>();
  for (const Ref<GameObject>& c : cutscenes)
    if (c) c->AddComponent<CutsceneCue>()->screen = this;
  // Catches a cut-scene that is already active, since a cue does nothing until its screen is set.
  Refresh();
}

bool CutsceneScreen::Playing() const {
  return std::any_of(cutscenes.begin(), cutscenes.end(),
                     [](const Ref<GameObject>& c) { return c && c->activeInHierarchy(); });
}

void CutsceneScreen::OnDisable() { Apply(false); }

void CutsceneScreen::Apply(bool cutscene) {
  // Without this check a second overlapping cut-scene would record the bar's rectangles as the
  // originals.
  if (cutscene == applied_) return;
  applied_ = cutscene;
  for (const Ref<GameObject>& o : overlays)
    if (Canvas* canvas = o ? o->GetComponent<Canvas>() : nullptr) canvas->SetEnabled(!cutscene);
  if (!cutscene) {
    for (auto& [rect, was] : placed_)
      if (rect) Place(*rect, was);
    placed_.clear();
    return;
  }
  for (const Docked& d : docked) {
    UiRect* rect = d.control ? d.control->GetComponent<UiRect>() : nullptr;
    if (!rect || rect->width <= 0 || rect->height <= 0) continue;
    // A 200 x 100 control docked at 100 x 50 gives 0.5 both ways, so a label at x 20 moves to x
    // 10.
    float sx = d.inBar.w / rect->width, sy = d.inBar.h / rect->height;
    // What lies on the control (its label) is scaled with it.
    for (auto& child : d.control->children())
      if (UiRect* c = child->GetComponent<UiRect>()) {
        placed_.push_back({c, RectOf(*c)});
        Place(*c, {c->x * sx, c->y * sy, c->width * sx, c->height * sy});
      }
    placed_.push_back({rect, RectOf(*rect)});
    Place(*rect, d.inBar);
  }
}

void CutsceneCue::OnEnable() {
  if (screen) screen->Refresh();
}

void CutsceneCue::OnDisable() {
  if (screen) screen->Refresh();
}

}  // namespace patrol
