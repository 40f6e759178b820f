#pragma once
// Canvases of the user interface: how a canvas is drawn (over the screen, or through a camera so that 3D effects
// can show in front of it) and how its scaler fits the reference layout to the screen.
#include "platform/ui.h"

namespace patrol {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Widget {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // The camera object the canvas renders through in camera mode; set in the scene.
  Ref<GameObject> worldCamera;
};

enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class CanvasScaler : public Widget {
 public:
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
};

}  // namespace patrol
