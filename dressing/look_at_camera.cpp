/*
 * Start settles which camera to face; after that lookOnlyOnAwake decides whether Start or Update
 * calls LookCam. LookCam does all the turning, can also be called by name through reflection, and
 * copes by itself with a missing camera.
 */
#include "dressing/look_at_camera.h"

#include "platform/log.h"
#include "platform/main_camera.h"

namespace patrol {

const ClassInfo& LookAtCamera::Class() {
  static const ClassInfo info = ClassBuilder<LookAtCamera>("LookAtCamera")
                                    .field("lookAtCamera", &LookAtCamera::lookAtCamera)
                                    .field("lookOnlyOnAwake", &LookAtCamera::lookOnlyOnAwake)
                                    .op("LookCam", &LookAtCamera::LookCam)
                                    .build();
  return info;
}

void LookAtCamera::Start() {
  // A camera assigned beforehand is kept; the main camera is only a fallback, looked up this once.
  if (!lookAtCamera) lookAtCamera = MainCamera();
  if (lookOnlyOnAwake) LookCam();
}

void LookAtCamera::Update() {
  if (!lookOnlyOnAwake) LookCam();
}

void LookAtCamera::LookCam() {
  if (!lookAtCamera) {
    // Update can come here every frame, so warned_ limits the message to one per component.
    if (!warned_) Log::Warning("LookAtCamera on " + gameObject().name + " has no camera to face");
    warned_ = true;
    return;
  }
  // Target minus own position points towards the camera: from (0, 0, 0) to a camera at (0, 0, 5)
  // it is (0, 0, 5), so forward becomes +z.
  Vector3 toCamera = lookAtCamera->transform().position() - transform().position();
  if (toCamera.Magnitude() == 0) return;  // at the camera itself there is no direction to face
  transform().SetRotation(LookRotation(toCamera, {0, 1, 0}));
}

}  // namespace patrol
