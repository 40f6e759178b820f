#pragma once
// While a cut-scene plays, the driving screen gives way to it: the drive's overlays (the map, the target's tag) stop
// drawing, and the controls the player still needs (the exit) move into the letterbox's top bar. Everything comes
// back as it was once no cut-scene plays. Only drawing changes: no object is shown or hidden.
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/ui_layout.h"

namespace patrol {

class CutsceneScreen : public Behaviour {
 public:
  struct Docked {
    Ref<GameObject> control;
    Rect inBar;  // where the control sits while a cut-scene plays, in the 1280 x 720 reference layout
  };
  std::vector<Ref<GameObject>> cutscenes;  // the cut-scenes' timeline objects
  std::vector<Ref<GameObject>> overlays;   // switched off through a canvas of their own
  std::vector<Docked> docked;

  CutsceneScreen() { wantsUpdate_ = false; }  // the cut-scenes' cues tell it when one starts or ends
  void Start() override;
  void OnDisable() override;
  // Some cut-scene is active in the hierarchy.
  bool Playing() const;
  // Gives way, or comes back, as the cut-scenes stand now.
  void Refresh() { Apply(Playing()); }

 private:
  void Apply(bool cutscene);

  bool applied_ = false;
  // The docked controls' (and their labels') own rectangles, kept while they sit in the bar.
  std::vector<std::pair<Ref<UiRect>, Rect>> placed_;
};

// On each cut-scene's object, put there by its screen: the screen gives way the moment the cut-scene starts, and comes
// back the moment it ends, not a frame later.
class CutsceneCue : public Behaviour {
 public:
  Ref<CutsceneScreen> screen;
  CutsceneCue() { wantsUpdate_ = false; }
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace patrol
