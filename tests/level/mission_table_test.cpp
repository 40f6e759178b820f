// The mission table against the gameplay scene built from it: every row's zone, start, cars, finish, cut-scene
// lengths and texts are where the level's rules look for them.
#include <cmath>

#include "dressing/timeline_clips.h"
#include "gameplay_fixture.h"
#include "level/mission_table.h"
#include "level/player.h"
#include "missions/mission_panel_manager.h"
#include "platform/colliders.h"
#include "platform/timeline.h"
#include "platform/ui.h"

namespace patrol::testing {
namespace {

using MissionTableTest = GameplayTest;

// Height is left out on purpose of the comparison: only x and z must agree, to within 0.001, so an
// object may stand at another y than its row gives.
void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

double Length(const GameManager::List& timelines, int slot) {
  return timelines.at(static_cast<size_t>(slot))->GetComponent<Timeline>()->duration;
}

// A child of `root`, at any depth, whose text is `text`.
bool HasText(const GameObject& root, const std::string& text) {
  // The object itself is tried before its children, depth first, and the search ends at the first
  // match. The whole string must be equal; a label that merely contains the text does not count.
  if (auto* t = root.GetComponent<Text>(); t && t->text == text) return true;
  for (size_t i = 0; i < root.childCount(); ++i)
    if (HasText(*root.child(i), text)) return true;
  return false;
}

// Whether a caption clip of the cut-scene shows `text`.
bool HasCaption(const GameObject& cutscene, const std::string& text) {
  // Captions are looked up on the cut-scene object itself, not on its children.
  for (const auto* caption : cutscene.GetComponents<TextSwitcherBehaviour>())
    if (caption->text == text) return true;
  return false;
}

// Tags and lengths are typed out here apart from the table, so an accidental edit of a row shows
// up as a difference.
TEST_F(MissionTableTest, TheTableHasFiveMissionsWithTheirTagsAndLengths) {
  // The loop below indexes rows 0 to 4, so any other row count has to stop the test before it
  // reads past the end.
  ASSERT_EQ(MissionCount(), 5);
  const char* tags[] = {"MCP_1", "MCP_2", "MCP_3", "MCP_4", "MCP_5"};
  double outros[] = {24.57, 21.5, 56.8, 54.7, 50.8};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(MissionOfZone(tags[k]), k);
    EXPECT_DOUBLE_EQ(Missions()[k].outroSeconds, outros[k]) << k;
  }
  EXPECT_DOUBLE_EQ(Missions()[0].introSeconds, 32.15);
  // A tag must name an existing mission, not just look like one: MCP_6 would become index 5, one
  // past the last row, and MCP_ carries no number at all.
  EXPECT_EQ(MissionOfZone("MCP_6"), -1);
  EXPECT_EQ(MissionOfZone("MCP_"), -1);
  EXPECT_EQ(MissionOfZone("Player"), -1);
}

TEST_F(MissionTableTest, EveryRowIsBuiltWhereTheLevelLooksForIt) {
  const auto* cycle = MissionPanelManager::Instance.get();
  ASSERT_NE(cycle, nullptr);
  // Runs on across missions without being reset, because the AI cars of all rows share one flat
  // list.
  size_t cars = 0;
  for (int k = 0; k < MissionCount(); ++k) {
    const MissionRow& row = Missions()[k];
    std::string m = "mission " + std::to_string(k);
    GameObject* checkPoint = gm().Missions_CheckPoint.at(k).get();
    ExpectNear(checkPoint->transform.position(), row.checkPoint, m + " check point");
    EXPECT_EQ(checkPoint->FindChild("Zone")->tag, row.zoneTag) << m;

    // The row names its start by number instead of using k, since the scene has six start points
    // for five missions.
    GameObject* start = gm().positionstart.at(static_cast<size_t>(row.startPoint)).get();
    ExpectNear(start->transform.position(), row.start, m + " start");

    for (size_t c = 0; c < row.aiCars.size(); ++c, ++cars) {
      int index = AiCarIndex(k, static_cast<int>(c));
      // AI car slots follow mission order, then the order within the row: if mission 0 had two
      // cars, they would take slots 0 and 1 and mission 1 would begin at 2. The ASSERT keeps the
      // lookups below from using a wrong slot.
      ASSERT_EQ(static_cast<size_t>(index), cars) << m;
      ExpectNear(gm().positionAI.at(cars)->transform.position(), row.aiCars[c].position, m + " AI start");
      EXPECT_EQ(gm().ai_car.at(cars)->parent(), cycle->missions.at(k).get()) << m << " car " << c;
    }

    GameObject* root = cycle->missions.at(k).get();
    GameObject* finish = root->FindChild("Finish");
    // Comparing the two booleans catches both mistakes, a missing finish and one left in a mission
    // won by ramming.
    EXPECT_EQ(finish != nullptr, row.goal != MissionGoal::RamTarget) << m;
    if (finish) ExpectNear(finish->transform.position(), row.finish, m + " finish");
    EXPECT_EQ(root->FindChild("CarOnZone") != nullptr, row.carOnZone.has_value()) << m;
    EXPECT_EQ(root->FindChild("ParkingPoint") != nullptr, row.goal == MissionGoal::ParkingBay) << m;

    EXPECT_DOUBLE_EQ(Length(gm().timelines, IntroSlot(k)), row.introSeconds) << m;
    EXPECT_DOUBLE_EQ(Length(gm().timelines, OutroSlot(k)), row.outroSeconds) << m;
    EXPECT_TRUE(HasText(*cycle->missionPanels.at(k), row.offerText)) << m;
    EXPECT_TRUE(HasCaption(*gm().timelines.at(IntroSlot(k)), row.objective)) << m;
  }
  EXPECT_EQ(gm().ai_car.size(), cars);
  EXPECT_EQ(gm().levels.size(), static_cast<size_t>(MissionCount()));
  // The last mission's countdown must use the last skip button, so with 10 buttons its slot is 9.
  EXPECT_EQ(gm().screen.skipButtons.size(), static_cast<size_t>(SkipCountdownSlot(MissionCount() - 1) + 1));
}

// The outro lasts as long as the timeline the scene holds, not a length typed again in the rules.
TEST_F(MissionTableTest, TheFinishWaitsForTheOutroTimelineItPlays) {
  Timeline* outro = gm().timelines.at(OutroSlot(0))->GetComponent<Timeline>();
  // Far shorter than the 24.57 s in the table, so rules that waited for the table's figure would
  // fail the checks at the end.
  outro->duration = 4;
  GameObject* root = gm().levels[0]->parent();
  root->SetActive(true);
  gm().players[0]->GetComponent<Player>()->OnTriggerEnter(*root->FindChild("Finish")->GetComponent<Collider>());
  // At 3.5 s the outro must still be showing. The second run ends at 7.5 s, half a second past 1 +
  // 2 + 4 = 7, when it must have given way to the completion panel.
  Run(1 + 2 + 0.5);
  EXPECT_TRUE(outro->gameObject().activeSelf());
  EXPECT_FALSE(gm().screen.completePanel->activeSelf());
  Run(4);
  EXPECT_FALSE(outro->gameObject().activeSelf());
  EXPECT_TRUE(gm().screen.completePanel->activeSelf());
}

}  // namespace
}  // namespace patrol::testing
