// The vehicle camera's six views on each player vehicle in the gameplay scene, the vehicle just got into: the camera
// and its near plane stand outside every solid collider, and the vehicle is in frame (the first-person view sits
// inside the vehicle's own body and frames the road instead).
#include <cmath>
#include <string>

#include "camera_lens.h"
#include "gameplay_fixture.h"
#include "platform/camera.h"
#include "platform/main_camera.h"
#include "platform/solid_query.h"
#include "platform/vehicle_kit.h"
#include "scenes/town_plan.h"

namespace patrol::testing {
namespace {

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

class CameraViewsTest : public GameplayTest {
 protected:
  // Each of the six views of `rig` on `car`: the camera and its near plane outside every solid collider (in first
  // person, all but the car's own), the vehicle in frame; with `buildings`, nothing of them between the camera and
  // the car either. Returns how near the cinematic view came to the car.
  float ExpectEveryViewClear(const Engine& engine, VehicleCameraRig& rig, const GameObject& car,
                             const std::string& name, const std::vector<const Collider*>& buildings = {}) {
    Camera* camera = rig.camera();
    float nearest = 1e9f;
    for (int view = 0; view < VehicleCameraRig::kViewCount; ++view) {
      rig.viewMode = view;
      // The cinematic view circles the car once in 18 s; the others stand still while the car does.
      int samples = view == VehicleCameraRig::Cinematic ? 36 : 1;
      for (int s = 0; s < samples; ++s) {
        Run(0.5);
        Lens lens = LensOf(*camera);
        std::string where = name + ", view " + std::to_string(view) + ", sample " + std::to_string(s);
        std::vector<Vector3> clear = lens.NearCorners(16.0f / 9);
        clear.push_back(lens.eye);
        // From the driver's seat the camera is inside its own vehicle, and clear of everything else.
        bool seated = view == VehicleCameraRig::FirstPerson;
        for (const Vector3& p : clear) EXPECT_FALSE(InsideAnySolid(engine, p, seated ? &car : nullptr)) << where;
        if (seated) continue;
        std::vector<Vector3> shown = MustShow(car, view);
        if (shown.empty()) {
          ADD_FAILURE() << where << ": nothing of the vehicle to show";
          continue;
        }
        for (const Vector3& p : shown) EXPECT_TRUE(lens.InFrame(p, 4.0f / 3)) << where << ": a point of the vehicle";
        for (int k = 1; k < 40; ++k) {
          Vector3 p = Vector3::Lerp(lens.eye, car.transform.position(), static_cast<float>(k) / 40);
          for (const Collider* b : buildings) EXPECT_FALSE(InsideCollider(*b, p)) << where << ": a building in the way";
        }
        if (view == VehicleCameraRig::Cinematic) nearest = std::min(nearest, Vector3::Distance(lens.eye, shown[0]));
      }
    }
    return nearest;
  }
};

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
    ExpectEveryViewClear(*app.engine(), *rig, car, "vehicle " + std::to_string(vehicle));
  }
}

// Parked at the kerb in front of a shop, the views keep out of its walls, sign and awning, and see the car past them.
TEST_F(CameraViewsTest, BesideABuildingEveryViewStaysOutOfItAndSeesTheCar) {
  Run(14.5);
  auto* rig = gm().VehicleCamera->GetComponent<VehicleCameraRig>();
  GameManager::activePlayerIndex = 0;
  gm().OnCarEnter();
  Run(2.1);
  GameObject& car = *gm().players[0];
  const GameObject* town = app.engine()->FindByName("Town");
  ASSERT_TRUE(town && town->GetComponent<town::TownTable>());
  // The shop nearest the central crossing on a street running east-west.
  const town::Building* shop = nullptr;
  for (const town::Building& b : town->GetComponent<town::TownTable>()->buildings)
    if (b.kind == town::BuildingKind::Shop && b.along.x != 0 &&
        (!shop || b.front.Magnitude() < shop->front.Magnitude()))
      shop = &b;
  ASSERT_NE(shop, nullptr);
  std::vector<const Collider*> buildings;
  app.engine()->ForEachObject([&](GameObject& o) {
    if (o.CompareTag(town::kBuildingTag))
      for (const Collider* c : o.GetComponents<Collider>()) buildings.push_back(c);
  });
  ASSERT_FALSE(buildings.empty());
  car.GetComponent<Rigidbody>()->isKinematic = true;  // it stays where it is put
  car.transform.SetPositionAndRotation(
      shop->At({0, car.transform.position().y, -(town::kSetBack + town::kSidewalk + 2)}), LookRotation(shop->along));
  Run(0.1);
  float nearest = ExpectEveryViewClear(*app.engine(), *rig, car, "beside a shop", buildings);
  EXPECT_LT(nearest, 11.0f) << "the orbit met the shop and came in before it";
}

}  // namespace
}  // namespace patrol::testing
