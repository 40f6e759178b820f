// What the cut-scene cameras frame in the gameplay scene: the opening shows the police station and then the officer
// at the car park, each intro ends on its suspect or goal, and each outro keeps the player's car in frame with the car
// it rammed (a stand-in where that car stopped) or with the goal it reached, wherever that was, from outside every
// solid collider.
#include <string>

#include "camera_lens.h"
#include "dressing/cutscene_staging.h"
#include "gameplay_fixture.h"
#include "level/mission_table.h"
#include "missions/mission_panel_manager.h"
#include "platform/colliders.h"
#include "platform/physics/waypoint_route.h"
#include "platform/solid_query.h"

namespace patrol::testing {
namespace {

constexpr float kAspect = 16.0f / 9;

const Camera& CameraOf(GameObject& timelineObject) {
  const Camera* c = timelineObject.GetComponentInChildren<Camera>();
  if (!c) c = timelineObject.GetComponent<Camera>();
  EXPECT_NE(c, nullptr) << timelineObject.name;
  return *c;
}

GameObject* ChildNamed(GameObject& parent, const std::string& name) {
  for (size_t i = 0; i < parent.childCount(); ++i)
    if (parent.child(i)->name == name) return parent.child(i);
  return nullptr;
}

// The outro's own light (the moon at night) shines along the camera's line of sight, from over its shoulder, so
// that the faces the camera sees are the lit ones.
void ExpectLitFromTheCamerasSide(GameObject& outro, const Camera& camera, const std::string& where) {
  const auto* staging = outro.GetComponent<OutroStaging>();
  ASSERT_TRUE(staging && staging->keyLight) << where;
  auto flat = [](Vector3 v) {
    v.y = 0;
    return v.Normalized();
  };
  Vector3 light = staging->keyLight->transform.forward();
  EXPECT_LT(light.y, -0.3f) << where << ": from high up";
  EXPECT_GT(Vector3::Dot(flat(light), flat(camera.transform().forward())), 0.6f) << where << ": from the camera's side";
}

class CutsceneFramingTest : public GameplayTest {
 protected:
  // Seated in the first police car with its engine running, then mission `k` started from the phone and its intro
  // skipped.
  void DriveMission(int k) {
    Run(14.5);
    GameManager::activePlayerIndex = 0;
    gm().OnCarEnter();
    Run(2.1);
    gm().StartEngine();
    MissionPanelManager::Instance->StartMission(k);
    Run(5.1);
    gm().skip();
    Run(0.5);
  }
  GameObject& PlayerCar() { return *gm().players[0]; }
  GameObject& MissionRoot(int k) { return *MissionPanelManager::Instance->missions[static_cast<size_t>(k)]; }
  static void Pose(GameObject& o, Vector3 at, float heading) {
    o.transform.SetPosition(at);
    o.transform.SetEulerAngles({0, heading, 0});
  }
  // From the drive's end to the start of mission `k`'s outro: a second's wait and the 2-second black cut.
  GameObject& StartOutro(int k) {
    Run(3.05);
    GameObject& outro = *gm().timelines[static_cast<size_t>(OutroSlot(k))];
    EXPECT_TRUE(outro.activeInHierarchy()) << k;
    return outro;
  }
  // Plays the started outro of mission `k` to the completion panel, checking at every half second that the points
  // `shown` gives are in frame and that the camera stands clear.
  template <class Shown>
  void ExpectOutroFrames(int k, Shown shown) {
    GameObject& outro = *gm().timelines[static_cast<size_t>(OutroSlot(k))];
    const Camera& camera = CameraOf(outro);
    const Timeline& timeline = *outro.GetComponent<Timeline>();
    int samples = 0;
    for (Run(0.5); outro.activeInHierarchy() && samples < 200; Run(0.5), ++samples) {
      Lens lens = LensOf(camera);
      std::string where = "mission " + std::to_string(k) + " at " + std::to_string(timeline.time) + " s";
      EXPECT_FALSE(InsideAnySolid(*app.engine(), lens.eye)) << where;
      for (const auto& [what, point] : shown()) EXPECT_TRUE(lens.InFrame(point, kAspect)) << where << ": " << what;
      ExpectLitFromTheCamerasSide(outro, camera, where);
    }
    EXPECT_GE(samples, 2 * static_cast<int>(Missions()[static_cast<size_t>(k)].outroSeconds) - 2) << "the whole outro";
  }
};

struct RamCase {
  const char* where;
  Vector3 target;
  float heading;
};

TEST_F(CutsceneFramingTest, RamOutroFramesTheRammedCarWhereItStoppedAndThePlayersCar) {
  const RamCase cases[] = {{"on the boulevard heading west", {-140, 0.8f, 3.5f}, 270},
                           {"on the avenue heading north", {3.5f, 0.8f, 60}, 0}};
  for (const RamCase& c : cases) {
    SCOPED_TRACE(c.where);
    if (&c != cases) app.Start("Gameplay");
    DriveMission(1);
    GameObject& root = MissionRoot(1);
    app.engine()->TriggerEnter(*PlayerCar().GetComponent<Collider>(),
                               *ChildNamed(root, "CarOnZone")->GetComponentInChildren<Collider>());
    GameObject& target = *gm().ai_car[1];
    Vector3 back = Quaternion::Euler(0, c.heading, 0) * Vector3{0, 0, -5.5f};
    Pose(target, c.target, c.heading);
    Pose(PlayerCar(), c.target + back, c.heading);
    app.engine()->CollisionEnter(*PlayerCar().GetComponent<Collider>(), *target.GetComponent<Collider>(),
                                 c.target + back * 0.5f);
    Run(1);
    Vector3 stopped = target.transform.position();
    auto* staging = gm().timelines[static_cast<size_t>(OutroSlot(1))]->GetComponent<OutroStaging>();
    ASSERT_NE(staging, nullptr);
    StartOutro(1);
    EXPECT_EQ(OutroStaging::Playing(), staging) << "the police car keeps its lights on through the outro";
    EXPECT_FALSE(target.activeInHierarchy()) << "the rammed car itself is hidden in the outro";
    ASSERT_TRUE(staging->standIn->activeInHierarchy());
    EXPECT_LT((staging->standIn->transform.position() - stopped).Magnitude(), 2.0f);
    EXPECT_EQ(staging->standIn->tag, "car1") << "drawn as the car it stands for";
    ExpectOutroFrames(1, [&] {
      return std::vector<std::pair<std::string, Vector3>>{{"stand-in", staging->standIn->transform.position()},
                                                          {"player's car", PlayerCar().transform.position()}};
    });
    ASSERT_TRUE(gm().screen.completePanel->activeInHierarchy()) << "the outro ends on the completion panel";
    EXPECT_EQ(OutroStaging::Playing(), nullptr);
  }
}

struct FinishCase {
  int mission;
  float heading;
};

TEST_F(CutsceneFramingTest, FinishOutroFramesThePlayersCarAtItsGoal) {
  const FinishCase cases[] = {{0, 0}, {3, 180}, {4, 0}};
  for (const FinishCase& c : cases) {
    SCOPED_TRACE(c.mission);
    if (&c != cases) app.Start("Gameplay");
    DriveMission(c.mission);
    GameObject* goal = ChildNamed(MissionRoot(c.mission), "Finish");
    ASSERT_NE(goal, nullptr);
    Vector3 at = goal->transform.position();
    Pose(PlayerCar(), {at.x, 0.8f, at.z - 3}, c.heading);
    app.engine()->TriggerEnter(*PlayerCar().GetComponent<Collider>(), *goal->GetComponentInChildren<Collider>());
    Vector3 ground{at.x, 0, at.z};
    GameObject& outro = StartOutro(c.mission);
    GameObject* marker = outro.FindChild("FinishMarkerStandIn");
    if (Missions()[static_cast<size_t>(c.mission)].goal == MissionGoal::FinishPoint) {
      EXPECT_FALSE(goal->child(0)->activeInHierarchy()) << "the finish's marker goes as the car arrives";
      ASSERT_NE(marker, nullptr);
      EXPECT_TRUE(marker->activeInHierarchy()) << "the outro marks the finish with its own";
    }
    ExpectOutroFrames(c.mission, [&] {
      return std::vector<std::pair<std::string, Vector3>>{{"player's car", PlayerCar().transform.position()},
                                                          {"goal", ground}};
    });
  }
}

// Evaluated at chosen times without playing: the timeline's clips pose its camera as they would in play.
Lens LensAt(Timeline& t, const Camera& camera, double time) {
  t.time = time;
  t.Evaluate();
  return LensOf(camera);
}

TEST_F(CutsceneFramingTest, IntrosEndOnTheSuspectPullingAwayOrOnTheGoal) {
  for (int k = 0; k < MissionCount(); ++k) {
    GameObject& intro = *gm().timelines[static_cast<size_t>(IntroSlot(k))];
    auto* timeline = intro.GetComponent<Timeline>();
    const MissionRow& m = Missions()[static_cast<size_t>(k)];
    // The suspects wait as stand-ins; the cars themselves come out later.
    std::vector<GameObject*> standIns;
    for (size_t i = 0; i < intro.childCount(); ++i)
      if (intro.child(i)->name.ends_with("StandIn")) standIns.push_back(intro.child(i));
    ASSERT_EQ(standIns.size(), m.aiCars.size()) << k;
    for (double s = 0.65; s <= 1.0; s += 0.05) {
      Lens lens = LensAt(*timeline, CameraOf(intro), timeline->duration * s);
      Vector3 subject = standIns.empty() ? m.finish : standIns[0]->transform.position();
      subject.y = 0.5f;
      EXPECT_TRUE(lens.InFrame(subject, kAspect)) << "mission " << k << " at " << s;
      EXPECT_FALSE(InsideAnySolid(*app.engine(), lens.eye)) << "mission " << k << " at " << s;
    }
    // Each suspect waits at its start and then drives off along the start of its route.
    for (size_t i = 0; i < standIns.size(); ++i) {
      SCOPED_TRACE("mission " + std::to_string(k) + " suspect " + std::to_string(i));
      const GameObject& car = *gm().ai_car[static_cast<size_t>(AiCarIndex(k, static_cast<int>(i)))];
      Vector3 start = car.transform.position();
      Vector3 firstPoint = car.GetComponent<WaypointRoute>()->points.at(0);
      LensAt(*timeline, CameraOf(intro), timeline->duration * 0.65);
      EXPECT_LT((standIns[i]->transform.position() - start).Magnitude(), 0.01f) << "waiting at its start";
      LensAt(*timeline, CameraOf(intro), timeline->duration);
      Vector3 end = standIns[i]->transform.position();
      EXPECT_GT((end - start).Magnitude(), 5) << "driven off";
      Vector3 goal{m.finish.x, end.y, m.finish.z};
      if (m.goal == MissionGoal::FinishPoint) {
        EXPECT_GT((end - goal).Magnitude(), 4) << "short of the finish";
      }
      EXPECT_LT((end - firstPoint).Magnitude(), (start - firstPoint).Magnitude()) << "along its route";
      EXPECT_NEAR(end.y, start.y, 0.01f) << "on the road";
      EXPECT_FALSE(InsideAnySolid(*app.engine(), end + Vector3{0, 0.5f, 0}));
    }
  }
}

TEST_F(CutsceneFramingTest, OpeningShowsTheStationThenTheOfficerAtTheCarPark) {
  GameObject& start = *gm().Starting_Cam;
  auto* timeline = start.GetComponent<Timeline>();
  ASSERT_NE(timeline, nullptr);
  GameObject* lot = app.engine()->FindByName("StationLot");
  ASSERT_NE(lot, nullptr);
  for (double t : {0.0, 2.0, 4.0})
    EXPECT_TRUE(LensAt(*timeline, CameraOf(start), t).InFrame(lot->transform.position(), kAspect)) << t;
  GameObject* officer = app.engine()->FindByName("OfficerStandIn");
  ASSERT_NE(officer, nullptr);
  for (double t : {7.0, 8.0, 8.9}) {
    Lens lens = LensAt(*timeline, CameraOf(start), t);
    EXPECT_TRUE(officer->activeInHierarchy()) << t;
    EXPECT_TRUE(lens.InFrame(officer->transform.position(), kAspect)) << t;
    EXPECT_TRUE(lens.InFrame(gm().ThirdPerson_Controller->transform.position(), kAspect)) << "where the player appears";
  }
  // The stand-in goes with the opening; the officer himself then stands in its place.
  Run(10.5);
  EXPECT_FALSE(officer->activeInHierarchy());
  EXPECT_TRUE(gm().ThirdPerson_Controller->activeInHierarchy());
}

}  // namespace
}  // namespace patrol::testing
