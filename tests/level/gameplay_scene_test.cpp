// The gameplay scene as built: every reference of the level controller is set, and the fixed data holds.
#include <set>

#include "gameplay_fixture.h"
#include "level/player.h"
#include "level/scene_triggers.h"
#include "missions/mission_panel_manager.h"
#include "platform/colliders.h"
#include "platform/vehicle_kit.h"

namespace patrol::testing {
namespace {

using GameplaySceneTest = GameplayTest;

// The field table drives the checks, so a reference listed there is covered without naming it in
// this test.
TEST_F(GameplaySceneTest, EveryReferenceOfTheLevelControllerIsSet) {
  for (const FieldInfo& f : GameManager::Class().fields) {
    // Plain fields hold no object to compare with null, and a static belongs to no single
    // controller, so neither is looked up through the instance.
    if (f.plain() || f.isStatic) continue;
    // An empty list would slip through the loop below without one check, so the count must be
    // above zero first. The ASSERT stops at such a field, while the EXPECT goes on to report each
    // null slot by index.
    ASSERT_GT(f.count(&gm()), 0u) << f.name;
    for (size_t i = 0; i < f.count(&gm()); ++i) EXPECT_NE(f.object(&gm(), i), nullptr) << f.name << "[" << i << "]";
  }
}

// The builder hands the level to the behaviours that drive it; one it forgot would work only through the static.
TEST_F(GameplaySceneTest, BehavioursThatDriveTheLevelAreWiredToIt) {
  for (int i = 0; i < 4; ++i) {
    GameObject& car = *gm().players[i];
    EXPECT_EQ(car.GetComponent<Player>()->level.get(), &gm()) << i;
    EXPECT_EQ(car.FindChild("GetInVolume")->GetComponent<PlayerTrigger>()->level.get(), &gm()) << i;
  }
  EXPECT_EQ(gm().ThirdPerson_Controller->GetComponent<ThirdPersonScript>()->level.get(), &gm());
  // The mission cycle knows the level only as a stage, so the comparison is with the controller's
  // missionStage member and not with the controller itself.
  EXPECT_EQ(MissionPanelManager::Instance->stage.get(), &gm().missionStage);
}

TEST_F(GameplaySceneTest, ListsHaveTheSizesTheMissionsIndex) {
  struct Case {
    const GameManager::List& list;
    size_t size;
    const char* name;
  };
  for (const Case& c :
       {Case{gm().players, 4, "Playerr"}, Case{gm().Player_PickPoint, 4, "Player_PickPoint"},
        Case{gm().Drivers, 4, "Drivers"}, Case{gm().headlights, 4, "headlights"}, Case{gm().levels, 5, "levels"},
        Case{gm().timelines, 10, "timelines"}, Case{gm().screen.skipButtons, 10, "Skip_Btn"},
        Case{gm().arrows, 5, "arrows"}, Case{gm().screen.instructions, 5, "Instruction"},
        Case{gm().ai_car, 5, "ai_car"}, Case{gm().Missions_CheckPoint, 5, "Missions_CheckPoint"},
        Case{gm().positionstart, 6, "positionstart"}})
    EXPECT_EQ(c.list.size(), c.size) << c.name;
  EXPECT_EQ(gm().skyboxes.size(), 2u);
}

TEST_F(GameplaySceneTest, PlayerVehiclesCarryTheirPartsAndOwnVolume) {
  for (int i = 0; i < 4; ++i) {
    GameObject& car = *gm().players[i];
    EXPECT_NE(car.GetComponent<Rigidbody>(), nullptr) << i;
    EXPECT_NE(car.GetComponent<VehicleController>(), nullptr) << i;
    GameObject* volume = car.FindChild("GetInVolume");
    // The lines below dereference the volume, so a missing one has to end the test here.
    ASSERT_NE(volume, nullptr) << i;
    EXPECT_EQ(volume->tag, "PlayerTrigger");
    // The volume's index must equal the car's slot in players, because entering the volume copies
    // it to GameManager::activePlayerIndex; a wrong one would select another car.
    EXPECT_EQ(volume->GetComponent<PlayerTrigger>()->playerIndex, i);
  }
}

TEST_F(GameplaySceneTest, StartPosesAreAllDifferentAndAiCarsAreTagged) {
  // The set drops repeated positions: two starts on the same spot would leave 5 entries against a
  // list of 6. Only exact matches count as equal, and the facing is not compared.
  std::set<std::tuple<float, float, float>> poses;
  for (auto& p : gm().positionstart) {
    Vector3 v = p->transform.position();
    poses.insert({v.x, v.y, v.z});
  }
  EXPECT_EQ(poses.size(), gm().positionstart.size());
  EXPECT_EQ(gm().ai_car[0]->tag, "car0");
  for (size_t i = 1; i < gm().ai_car.size(); ++i) EXPECT_EQ(gm().ai_car[i]->tag, "car1") << i;
  for (auto& car : gm().ai_car) {
    EXPECT_NE(car->GetComponent<AiDriver>(), nullptr);
    EXPECT_NE(car->child(0), nullptr);
  }
  for (auto& level : gm().levels) EXPECT_NE(level->parent(), nullptr) << "a level lies under its mission root";
}

}  // namespace
}  // namespace patrol::testing
