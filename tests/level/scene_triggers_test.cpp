// The get-in volumes, the on-foot character and the small controls, with the faults they mend.
#include "gameplay_fixture.h"
#include "level/scene_triggers.h"
#include "level/vehicle_switcher.h"
#include "platform/colliders.h"
#include "platform/engine.h"
#include "platform/vehicle_kit.h"

namespace patrol::testing {
namespace {

using SceneTriggersTest = GameplayTest;

// The tag alone must not be enough: the first object carries the right tag but no PlayerTrigger
// component.
TEST_F(SceneTriggersTest, OnlyAVolumeWithAPlayerTriggerShowsTheGetInControl) {
  Run(10.1);
  Engine& e = *app.engine();
  auto* character = gm().ThirdPerson_Controller->GetComponent<Collider>();
  GameObject* fake = e.CreateObject("LooksLikeAVolume");
  fake->tag = "PlayerTrigger";
  auto* fakeVolume = fake->AddComponent<Collider>(ColliderShape::Box, true);
  // The contact is delivered straight through the engine, so nobody has to walk into the volume.
  // The fake goes first, while the control is still hidden; after the real volume has shown it,
  // this check could not tell the two apart.
  e.TriggerEnter(*character, *fakeVolume);
  EXPECT_FALSE(gm().screen.getInButton->activeSelf());

  auto* real = gm().players[3]->FindChild("GetInVolume")->GetComponent<Collider>();
  e.TriggerEnter(*character, *real);
  EXPECT_TRUE(gm().screen.getInButton->activeSelf());
  EXPECT_EQ(GameManager::activePlayerIndex, 3);
}

// A get-in volume added by hand (as a scenario's add does) has no wiring and reaches the scene's level controller.
TEST_F(SceneTriggersTest, AVolumeAddedByHandStillReachesTheLevel) {
  Engine& e = *app.engine();
  auto* character = gm().ThirdPerson_Controller->GetComponent<Collider>();
  GameObject* added = e.CreateObject("AddedVolume");
  added->tag = "PlayerTrigger";
  auto* trigger = added->AddComponent<PlayerTrigger>();
  trigger->playerIndex = 2;
  // Proves the reference is really unset, as otherwise the test would say nothing about finding
  // the level without wiring.
  ASSERT_FALSE(trigger->level);
  e.TriggerEnter(*character, *added->AddComponent<Collider>(ColliderShape::Box, true));
  EXPECT_EQ(GameManager::activePlayerIndex, 2);
}

// Car 0 enters the volume of car 2, and the index has to stay at -1, its value while no vehicle is
// selected.
TEST_F(SceneTriggersTest, AVolumeIgnoresWhatIsNotThePlayer) {
  Engine& e = *app.engine();
  auto* car = gm().players[0]->GetComponent<Collider>();
  auto* volume = gm().players[2]->FindChild("GetInVolume")->GetComponent<Collider>();
  e.TriggerEnter(*car, *volume);
  EXPECT_EQ(GameManager::activePlayerIndex, -1);
}

// The list holds a single lamp, so entry 0 must light even though later entries are absent, and
// BrakeEnd has to cope with the same short list.
TEST_F(SceneTriggersTest, ShortBrakeLightListLightsWhatThereIsAndWarns) {
  auto* b = app.engine()->CreateObject("Brake")->AddComponent<brake>();
  GameObject* lamp = app.engine()->CreateObject("Lamp");
  lamp->SetActive(false);
  b->brakeLights.push_back(lamp);
  b->BrakeStart();
  EXPECT_TRUE(lamp->activeSelf());
  // Logged compares the whole line, so the spelling and the entry number must match exactly.
  EXPECT_TRUE(Logged(LogLevel::Warning, "brake: breaklights has no entry 4; step skipped"));
  b->BrakeEnd();
  EXPECT_FALSE(lamp->activeSelf());
}

// No car is assigned, so the press must end in a warning instead of reaching for a missing body.
TEST_F(SceneTriggersTest, RaceControlWithoutACarWarns) {
  auto* r = app.engine()->CreateObject("Race")->AddComponent<racescript>();
  r->pressrace();
  EXPECT_TRUE(Logged(LogLevel::Warning, "racescript: Car[0] is missing or has no rigid body; drag left as it is"));
}

TEST_F(SceneTriggersTest, SwitchingToAVehicleWithoutControllerLeavesNoActiveVehicle) {
  GameObject* bare = app.engine()->CreateObject("BareCar");
  // Starts kinematic so that the check below can see the switch release the body, even for a
  // vehicle that cannot be driven.
  bare->AddComponent<Rigidbody>()->isKinematic = true;
  // Replaces the car in slot 1, the slot the switcher is then asked for.
  gm().players[1] = bare;
  auto* switcher = app.engine()->FindByName("VehicleSwitcher")->GetComponent<VehicleSwitcher>();
  switcher->SwitchVehicle(1);
  Run(1.3);
  EXPECT_EQ(VehicleKit::ActivePlayerVehicle(), nullptr);
  EXPECT_FALSE(switcher->vehicleCamera->followed);
  EXPECT_FALSE(bare->GetComponent<Rigidbody>()->isKinematic);
  // The index still moves to the chosen slot, although no vehicle is active and the camera follows
  // nothing.
  EXPECT_EQ(GameManager::activePlayerIndex, 1);
}

TEST_F(SceneTriggersTest, SwitchedOutVehicleIsDisabledAndCannotBeControlled) {
  auto* switcher = app.engine()->FindByName("VehicleSwitcher")->GetComponent<VehicleSwitcher>();
  // The first switch makes car 0 the vehicle in use, so the second has something to switch out.
  switcher->SwitchVehicle(0);
  Run(2.5);
  switcher->SwitchVehicle(1);
  Run(2.5);
  auto* old = gm().players[0]->GetComponent<VehicleController>();
  auto* now = gm().players[1]->GetComponent<VehicleController>();
  // Enabled and canControl are separate flags, and both have to change hands between the two cars.
  EXPECT_FALSE(old->enabled());
  EXPECT_FALSE(old->canControl);
  EXPECT_TRUE(now->enabled());
  EXPECT_TRUE(now->canControl);
}

}  // namespace
}  // namespace patrol::testing
