/*
 * Copies the main camera's rotation onto its object on each update; with no camera it leaves the
 * rotation alone and warns once.
 */
#include "dressing/billboard.h"

#include "platform/main_camera.h"
#include "platform/log.h"

namespace patrol {

const ClassInfo& BillBoard::Class() {
  static const ClassInfo info = ClassBuilder<BillBoard>("BillBoard").build();
  return info;
}

void BillBoard::Update() {
  Camera* camera = MainCamera();
  if (!camera) {
    if (!warned_) Log::Warning("BillBoard on " + gameObject().name + " finds no main camera; it keeps its rotation");
    warned_ = true;
    return;
  }
  transform().SetRotation(camera->transform().rotation());
}

}  // namespace patrol
