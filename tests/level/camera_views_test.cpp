// The vehicle camera's six views on each player vehicle in the gameplay scene, the vehicle just got into: the camera
// and its near plane stand outside every solid collider, and the vehicle is in frame (the first-person view sits
// inside the vehicle's own body and frames the road instead).
#include <cmath>
#include <string>

#include "camera_lens.h"
#include "gameplay_fixture.h"
#include "platform/camera.h"
#include "platform/solid_query.h"
#include "platform/vehicle_kit.h"

namespace patrol::testing {
namespace {

using CameraViewsTest = GameplayTest;

// What must show of the vehicle in a view: its body's centre, in the wheel view its right front wheel.
std::vector<Vector3> MustShow(const GameObject& car, int view) {
  if (view == VehicleCameraRig::Wheel) {
    for (size_t i = 0; i < car.childCount(); ++i) {
      const GameObject* c = car.child(i);
      if (c->name == "FrontWheel" && car.transform.InverseTransformPoint(c->transform.position()).x > 0)
        return {c->transform.position()};
    }
    return {};
  }
  std::vector<Vector3> points{car.transform.position()};
  // The chase and top views show all of it: every corner of the body.
  if (view == VehicleCameraRig::Chase || view == VehicleCameraRig::Top)
    for (float x : {-1.0f, 1.0f})
      for (float y : {-0.75f, 0.75f})
        for (float z : {-2.3f, 2.3f}) points.push_back(car.transform.TransformPoint({x, y, z}));
  return points;
}

TEST_F(CameraViewsTest, EveryViewOfEveryPlayerVehicleStandsClearAndFramesIt) {
  for (int vehicle = 0; vehicle < 4; ++vehicle) {
    if (vehicle > 0) app.Start("Gameplay");
    Run(14.5);  // the opening sequence has handed over to the character
    auto* rig = gm().VehicleCamera->GetComponent<VehicleCameraRig>();
    ASSERT_NE(rig, nullptr);
    GameManager::activePlayerIndex = vehicle;
    gm().OnCarEnter();
    Run(2.1);  // seated: the vehicle camera is live
    GameObject& car = *gm().players[vehicle];
    ASSERT_EQ(rig->followed.get(), car.GetComponent<VehicleController>()) << vehicle;
    Camera* camera = rig->camera();
    ASSERT_TRUE(camera && camera->isActiveAndEnabled()) << vehicle;
    for (int view = 0; view < VehicleCameraRig::kViewCount; ++view) {
      rig->viewMode = view;
      // The cinematic view circles the car once in 18 s; the others stand still while the car does.
      int samples = view == VehicleCameraRig::Cinematic ? 36 : 1;
      for (int s = 0; s < samples; ++s) {
        Run(0.5);
        Lens lens = LensOf(*camera);
        std::string where =
            "vehicle " + std::to_string(vehicle) + ", view " + std::to_string(view) + ", sample " + std::to_string(s);
        std::vector<Vector3> clear = lens.NearCorners(16.0f / 9);
        clear.push_back(lens.eye);
        // From the driver's seat the camera is inside its own vehicle, and clear of everything else.
        bool seated = view == VehicleCameraRig::FirstPerson;
        for (const Vector3& p : clear) EXPECT_FALSE(InsideAnySolid(*app.engine(), p, seated ? &car : nullptr)) << where;
        if (seated) continue;
        std::vector<Vector3> shown = MustShow(car, view);
        ASSERT_FALSE(shown.empty()) << where;
        for (const Vector3& p : shown) EXPECT_TRUE(lens.InFrame(p, 4.0f / 3)) << where << ": a point of the vehicle";
      }
    }
  }
}

}  // namespace
}  // namespace patrol::testing
