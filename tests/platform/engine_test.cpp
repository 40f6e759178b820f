/*
 * Runs small scenes through the engine and compares the hooks their recorders receive, in order,
 * with the expected journal. Launch builds scene A, wakes it and runs a first frame; after that
 * each test changes something, steps frames and reads the journal. The journal is shared by all
 * recorders, so a test clears it once the part it does not care about is over. Later tests cover
 * scene loads, contacts, time and references.
 */
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/colliders.h"
#include "platform/log.h"
#include "tests/platform/engine_fixture.h"

namespace patrol::testing {
namespace {

using Strings = std::vector<std::string>;

// root > child, and a second root; child is built inactive when `childActive` is false.
void BuildTree(Engine& e, bool childActive = true) {
  GameObject* root = e.CreateObject("root");
  root->AddComponent<Recorder>("root");
  GameObject* child = e.CreateObject("child", root);
  child->AddComponent<Recorder>("child");
  // This runs during the build, before the scene wakes, so an inactive child gets no Awake at
  // load.
  child->SetActive(childActive);
  e.CreateObject("other")->AddComponent<Recorder>("other");
}

// Each object gets Awake and OnEnable as a pair, parent before child, and the whole scene is awake
// before the first Start. Start and Update are already in the journal when Launch returns.
TEST(EngineLifecycle, SceneLoadWakesTopDownThenStartsBeforeFirstUpdate) {
  EngineFixture f;
  f.buildA = [](Engine& e) { BuildTree(e); };
  f.Launch();
  EXPECT_EQ(Journal(),
            (Strings{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable", "other.Awake", "other.OnEnable",
                     "root.Start", "child.Start", "other.Start", "root.Update", "child.Update", "other.Update"}));
  Journal().clear();
  f.Frames(1);
  EXPECT_EQ(Journal(), (Strings{"root.Update", "child.Update", "other.Update"}));
}

TEST(EngineLifecycle, InactiveObjectWakesWhenFirstShownAndStartsOnce) {
  EngineFixture f;
  f.buildA = [](Engine& e) { BuildTree(e, false); };
  Engine& e = f.Launch();
  EXPECT_TRUE(f.Only("child").empty());
  GameObject* child = e.FindByName("child");
  child->SetActive(true);
  EXPECT_EQ(f.Only("child"), (Strings{"child.Awake", "child.OnEnable"}));
  f.Frames(1);
  // Hidden and shown again between two frames: OnDisable and OnEnable come at once, while Awake
  // and Start are not repeated.
  child->SetActive(false);
  child->SetActive(true);
  f.Frames(1);
  EXPECT_EQ(f.Only("child"), (Strings{"child.Awake", "child.OnEnable", "child.Start", "child.Update", "child.OnDisable",
                                      "child.OnEnable", "child.Update"}));
}

TEST(EngineLifecycle, HidingAParentDisablesBottomUpAndStopsUpdates) {
  EngineFixture f;
  f.buildA = [](Engine& e) { BuildTree(e); };
  Engine& e = f.Launch();
  Journal().clear();
  e.FindByName("root")->SetActive(false);
  EXPECT_EQ(Journal(), (Strings{"child.OnDisable", "root.OnDisable"}));
  // The child keeps its own flag and is inactive through its parent alone, so showing the parent
  // would bring it back.
  EXPECT_FALSE(e.FindByName("child")->activeInHierarchy());
  EXPECT_TRUE(e.FindByName("child")->activeSelf());
  Journal().clear();
  f.Frames(1);
  EXPECT_EQ(Journal(), (Strings{"other.Update"}));
}

TEST(EngineLifecycle, DisabledBehaviourGetsNoUpdateButKeepsItsObjectActive) {
  EngineFixture f;
  f.buildA = [](Engine& e) { BuildTree(e); };
  Engine& e = f.Launch();
  auto* r = e.FindByName("other")->GetComponent<Recorder>();
  Journal().clear();
  r->SetEnabled(false);
  f.Frames(1);
  r->SetEnabled(true);
  f.Frames(1);
  // Two frames ran but one Update is listed: the frame spent disabled is skipped and not made up
  // for.
  EXPECT_EQ(f.Only("other"), (Strings{"other.OnDisable", "other.OnEnable", "other.Update"}));
}

TEST(EngineLifecycle, DestroyWaitsForTheEndOfTheFrameAndRunsInReverse) {
  EngineFixture f;
  f.buildA = [](Engine& e) { BuildTree(e); };
  Engine& e = f.Launch();
  Ref<GameObject> root = e.FindByName("root");
  // Destroyed by the first behaviour to update: the rest of the frame still runs with the object in place.
  root->GetComponent<Recorder>()->onUpdate = [&](Recorder&) { e.Destroy(root.get()); };
  Journal().clear();
  f.Frames(1);
  // The hooks run in two passes, all OnDisable and then all OnDestroy, child before parent in
  // each. The child was due after root and gets no update, since its parent was already marked.
  EXPECT_EQ(Journal(), (Strings{"root.Update", "other.Update", "child.OnDisable", "root.OnDisable", "child.OnDestroy",
                                "root.OnDestroy"}));
  EXPECT_FALSE(root);
  EXPECT_EQ(e.FindByName("child"), nullptr);
}

TEST(EngineLifecycle, ObjectsMadeDuringUpdateStartNextFrame) {
  EngineFixture f;
  f.buildA = [](Engine& e) { BuildTree(e); };
  Engine& e = f.Launch();
  bool made = false;
  e.FindByName("other")->GetComponent<Recorder>()->onUpdate = [&](Recorder&) {
    // Without the flag the second frame would make another "late" and mix its hooks into the
    // expected list.
    if (made) return;
    made = true;
    e.CreateObject("late")->AddComponent<Recorder>("late");
  };
  Journal().clear();
  f.Frames(2);
  // A single Update in two frames shows that the object sat out the frame that made it.
  EXPECT_EQ(f.Only("late"), (Strings{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST(EngineLifecycle, HookMayDestroyAnotherObjectWithoutBreakingTheLoop) {
  EngineFixture f;
  f.buildA = [](Engine& e) { BuildTree(e); };
  Engine& e = f.Launch();
  e.FindByName("root")->GetComponent<Recorder>()->onUpdate = [&](Recorder&) {
    e.Destroy(e.FindByName("other"));
    // Hiding acts at once, inside root's update, while the destroy above waits; hence
    // child.OnDisable comes before other.OnDisable although it was asked for second.
    e.FindByName("child")->SetActive(false);
  };
  Journal().clear();
  f.Frames(1);
  // "other" is marked for destruction and gets no further update; "child" was hidden before its turn.
  EXPECT_EQ(Journal(), (Strings{"root.Update", "child.OnDisable", "other.OnDisable", "other.OnDestroy"}));
}

// A recorder that asks for no per-frame call, as widgets and vehicle controllers do.
class PassiveRecorder : public Recorder {
 public:
  // Update is still inherited and would be journalled if it were called, so a missing entry proves
  // that the flag was heeded.
  explicit PassiveRecorder(std::string i) : Recorder(std::move(i)) { wantsUpdate_ = false; }
};

// Updates go to the behaviours that want them, in the order they were attached, through destroys and additions.
TEST(EngineLifecycle, UpdatesReachOnlyThoseThatWantThemInAttachOrder) {
  EngineFixture f;
  f.buildA = [](Engine& e) {
    GameObject* o = e.CreateObject("o");
    o->AddComponent<Recorder>("first");
    o->AddComponent<PassiveRecorder>("passive");
    // Attached between two parts of "o", so the expected order tells attach order apart from going
    // object by object.
    e.CreateObject("gone")->AddComponent<Recorder>("gone");
    o->AddComponent<Recorder>("last");
  };
  Engine& e = f.Launch();
  f.Frames(1);
  Journal().clear();
  f.Frames(1);
  EXPECT_EQ(Journal(), (Strings{"first.Update", "gone.Update", "last.Update"}));
  e.Destroy(e.FindByName("gone"));
  e.FindByName("o")->AddComponent<PassiveRecorder>("passive2");
  e.CreateObject("new")->AddComponent<Recorder>("new");
  // This frame carries out the destroy and gives "new" its Start; clearing afterwards leaves plain
  // updates to compare.
  f.Frames(1);
  Journal().clear();
  f.Frames(1);
  EXPECT_EQ(Journal(), (Strings{"first.Update", "last.Update", "new.Update"}));
}

// The load asked for in an update waits until the updates are done; then the old scene's object is
// disabled and destroyed and the new one woken, all in the same frame. Start waits for the next
// frame, where it comes before every update, even that of the older keeper.
TEST(EngineScenes, LoadTakesEffectAtEndOfFrameAndKeepsPersistentObjects) {
  EngineFixture f;
  f.buildA = [](Engine& e) {
    GameObject* keeper = e.CreateObject("keeper");
    keeper->AddComponent<Recorder>("keeper");
    e.DontDestroyOnLoad(keeper);
    e.CreateObject("a")->AddComponent<Recorder>("a");
  };
  f.buildB = [](Engine& e) { e.CreateObject("b")->AddComponent<Recorder>("b"); };
  Engine& e = f.Launch();
  e.FindByName("a")->GetComponent<Recorder>()->onUpdate = [&](Recorder&) { e.LoadScene("B"); };
  Journal().clear();
  f.Frames(1);
  EXPECT_EQ(e.activeSceneName(), "B");
  EXPECT_EQ(e.activeSceneIndex(), 1);
  EXPECT_EQ(Journal(), (Strings{"keeper.Update", "a.Update", "a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable"}));
  Journal().clear();
  f.Frames(1);
  EXPECT_EQ(Journal(), (Strings{"b.Start", "keeper.Update", "b.Update"}));
  EXPECT_NE(e.FindByName("keeper"), nullptr);
  EXPECT_EQ(e.FindByName("a"), nullptr);
}

TEST(EngineScenes, UnknownSceneIsAWarningNotALoad) {
  EngineFixture f;
  Engine& e = f.Launch();
  size_t before = Log::Lines().size();
  e.LoadScene("Nowhere");
  // The fixture has scenes 0 and 1, so index 7 is as unknown as the name; each request adds one
  // log line.
  e.LoadScene(7);
  f.Frames(1);
  EXPECT_EQ(e.activeSceneName(), "A");
  ASSERT_EQ(Log::Lines().size(), before + 2);
  EXPECT_EQ(Log::Lines()[before].level, LogLevel::Warning);
}

TEST(EngineScenes, ActiveInHierarchyFollowsEveryAncestor) {
  EngineFixture f;
  Engine& e = f.Launch();
  GameObject* a = e.CreateObject("a");
  GameObject* b = e.CreateObject("b", a);
  GameObject* c = e.CreateObject("c", b);
  struct Case {
    bool a, b, c, expected;
  } cases[] = {
      {true, true, true, true}, {false, true, true, false}, {true, false, true, false}, {true, true, false, false}};
  // The same three objects serve every case, so all three flags are set each time. In the second
  // case c and b are on, but a is off and c counts as inactive.
  for (const Case& k : cases) {
    a->SetActive(k.a);
    b->SetActive(k.b);
    c->SetActive(k.c);
    EXPECT_EQ(c->activeInHierarchy(), k.expected) << k.a << k.b << k.c;
  }
}

TEST(EngineContacts, TriggersReachBothSidesOnlyWhileActive) {
  EngineFixture f;
  f.buildA = [](Engine& e) {
    GameObject* zone = e.CreateObject("zone");
    zone->AddComponent<Collider>(ColliderShape::Box, true);
    zone->AddComponent<Recorder>("zone");
    GameObject* car = e.CreateObject("car");
    car->AddComponent<Collider>();
    car->AddComponent<Recorder>("car");
  };
  Engine& e = f.Launch();
  auto* zone = e.FindByName("zone")->GetComponent<Collider>();
  auto* car = e.FindByName("car")->GetComponent<Collider>();
  Journal().clear();
  // The contacts are reported by hand, with no physics step. The object passed first hears first,
  // which is why car leads in the collision below.
  e.TriggerEnter(*zone, *car);
  e.CollisionEnter(*car, *zone, {});
  EXPECT_EQ(Journal(), (Strings{"zone.TriggerEnter", "car.TriggerEnter", "car.CollisionEnter", "zone.CollisionEnter"}));
  e.FindByName("zone")->SetActive(false);
  // Cleared after hiding, as that has just journalled the zone's OnDisable.
  Journal().clear();
  e.TriggerExit(*zone, *car);
  EXPECT_EQ(Journal(), (Strings{"car.TriggerExit"}));
}

TEST(EngineTime, TimeScaleScalesDeltaButNotRealTime) {
  EngineFixture f;
  Engine& e = f.Launch();
  e.SetTimeScale(0.5);
  // 60 frames of 1/60 s make one real second and, at half speed, half a second of game time.
  // Launch's own frame adds nothing to either.
  f.Frames(60);
  EXPECT_NEAR(e.time().time, 0.5, 1e-9);
  EXPECT_NEAR(e.time().unscaledTime, 1.0, 1e-9);
  e.SetTimeScale(0);
  f.Frames(60);
  EXPECT_NEAR(e.time().time, 0.5, 1e-9);
  EXPECT_EQ(e.time().deltaTime, 0);
}

TEST(EngineTime, TimeScaleRefusesWhatIsNoScaleAndCapsTheRest) {
  const struct {
    double scale;
    double kept;
  } cases[] = {
      {std::numeric_limits<double>::quiet_NaN(), 0.5},
      {std::numeric_limits<double>::infinity(), 0.5},
      {-1, 0.5},
      {3e9, Engine::kMaxTimeScale},
      {Engine::kMaxTimeScale, Engine::kMaxTimeScale},
      {2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    EngineFixture f;
    Engine& e = f.Launch();
    // A scale other than the usual 1, so that keeping the old value can be told from falling back
    // to a default.
    e.SetTimeScale(0.5);
    std::size_t lines = Log::Lines().size();
    e.SetTimeScale(c.scale);
    EXPECT_EQ(e.time().timeScale, c.kept);
    // NaN equals nothing, itself included, so its row expects a warning like the other refused
    // scales.
    EXPECT_EQ(Log::Lines().size() - lines, c.kept == c.scale ? 0u : 1u) << "one warning for a refused or capped scale";
    f.Frames(1);
    EXPECT_TRUE(std::isfinite(e.time().time));
  }
}

TEST(EngineTime, FrameOfNoFiniteLengthIsAnEmptyFrame) {
  EngineFixture f;
  Engine& e = f.Launch();
  for (double dt : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), -1.0}) {
    e.Frame(dt);
    EXPECT_EQ(e.time().unscaledDeltaTime, 0) << dt;
  }
  // Infinity or NaN added once to a running total would stay there for good, so the totals are
  // checked after all three frames.
  EXPECT_TRUE(std::isfinite(e.time().unscaledTime));
  EXPECT_TRUE(std::isfinite(e.time().time));
}

TEST(EngineReferences, RefReadsEmptyOnceTheObjectIsGone) {
  EngineFixture f;
  Engine& e = f.Launch();
  Ref<GameObject> obj = e.CreateObject("gone");
  Ref<Recorder> comp = obj->AddComponent<Recorder>("gone");
  Ref<GameObject> copy = obj;
  // Destroying the object takes its components along, so the reference to the recorder must empty
  // together with both references to the object.
  e.Destroy(obj.get());
  EXPECT_TRUE(obj);  // still there until the frame ends
  f.Frames(1);
  EXPECT_FALSE(obj);
  EXPECT_FALSE(copy);
  EXPECT_FALSE(comp);
  SetActive(obj, true);  // a missing object is skipped, not a crash
}

}  // namespace
}  // namespace patrol::testing
