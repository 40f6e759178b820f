// Finding components by class: exact classes, base classes, and interfaces that sit at an offset inside the
// component; and the engine's structure version, which systems read to know the hierarchy changed.
#include <gtest/gtest.h>

#include <functional>

#include "platform/colliders.h"
#include "platform/engine.h"

namespace patrol::testing {
namespace {

struct Tagged {
  virtual ~Tagged() = default;
  int tag = 7;
};
// The interface comes second, so its part of the object does not start where the component does.
class TaggedBody : public Rigidbody, public Tagged {};
class Plain : public Component {};
class Unused : public Component {};

struct LookupFixture {
  Host host;
  std::unique_ptr<Engine> engine;
  GameObject* o = nullptr;
  explicit LookupFixture(std::function<void(Engine&)> build = nullptr) {
    EngineConfig config;
    config.buildList = {{"A", [this, build](Engine& e) {
                           o = e.CreateObject("o");
                           if (build) build(e);
                         }}};
    engine = std::make_unique<Engine>(config, host);
    engine->Launch();
  }
};

TEST(ComponentLookup, FindsByExactClassBaseClassAndInterface) {
  LookupFixture f;
  GameObject& o = *f.o;
  auto* plain = o.AddComponent<Plain>();
  auto* solid = o.AddComponent<Collider>(ColliderShape::Box);
  auto* zone = o.AddComponent<Collider>(ColliderShape::Sphere, true);
  auto* body = o.AddComponent<TaggedBody>();
  for (int pass = 0; pass < 2; ++pass) {  // the second pass reads what the first learnt
    EXPECT_EQ(o.GetComponent<Plain>(), plain);
    EXPECT_EQ(o.GetComponent<Collider>(), solid);
    EXPECT_EQ(o.GetComponent<Behaviour>(), solid);  // a collider is a behaviour
    EXPECT_EQ(o.GetComponents<Collider>(), (std::vector<Collider*>{solid, zone}));
    EXPECT_EQ(o.GetComponent<Rigidbody>(), body);
    Tagged* tagged = o.GetComponent<Tagged>();
    ASSERT_EQ(tagged, static_cast<Tagged*>(body));
    EXPECT_EQ(tagged->tag, 7);
    EXPECT_EQ(o.GetComponent<Unused>(), nullptr);
  }
  EXPECT_EQ(solid->classId(), zone->classId());
  EXPECT_NE(solid->classId(), plain->classId());
  // Another object of the same classes shares their ids and answers the same.
  GameObject* other = f.engine->CreateObject("other");
  other->AddComponent<TaggedBody>();
  EXPECT_NE(other->GetComponent<Tagged>(), nullptr);
  EXPECT_EQ(other->GetComponent<Collider>(), nullptr);
}

// Each change to the hierarchy moves the version and is told to the watchers where it happens; moving objects
// around in space does neither.
TEST(EngineStructure, VersionMovesOnHierarchyChangesOnlyAndWatchersHearWhere) {
  GameObject* child = nullptr;
  Collider* collider = nullptr;
  LookupFixture f([&](Engine& e) {
    child = e.CreateObject("child");
    collider = child->AddComponent<Collider>(ColliderShape::Box);
  });
  Engine& e = *f.engine;
  GameObject* parent = f.o;
  struct Watcher : Engine::StructureWatcher {
    std::vector<std::string> told;
    void StructureChangedAt(GameObject* at) override { told.push_back(at ? at->name : "anywhere"); }
  } watcher;
  e.Watch(&watcher);
  using V = std::vector<std::string>;
  struct Step {
    const char* what;
    std::function<void()> change;
    V told;  // empty: the version stays
  };
  const Step steps[] = {
      {"move",
       [&] {
         child->transform.SetPosition({1, 2, 3});
       },
       {}},
      {"frame", [&] { e.Frame(1.0 / 60); }, {}},
      {"hide", [&] { child->SetActive(false); }, {"child"}},
      {"hide again", [&] { child->SetActive(false); }, {}},
      {"show", [&] { child->SetActive(true); }, {"child"}},
      {"hide parent of nothing", [&] { parent->SetActive(false); }, {parent->name}},
      {"reparent: where it leaves and where it arrives", [&] { child->SetParent(parent); }, {"child", "child"}},
      {"disable", [&] { collider->SetEnabled(false); }, {"child"}},
      {"add component", [&] { child->AddComponent<Rigidbody>(); }, {"child"}},
      {"remove component", [&] { child->RemoveComponent(child->GetComponent<Rigidbody>()); }, {"child"}},
      {"create", [&] { e.CreateObject("new"); }, {"new"}},
      {"destroy", [&] { e.Destroy(child); }, {"child"}},
      {"end of frame", [&] { e.EndOfFrame(); }, {"child"}},
  };
  for (const Step& s : steps) {
    uint64_t before = e.structureVersion();
    watcher.told.clear();
    s.change();
    EXPECT_EQ(e.structureVersion() != before, !s.told.empty()) << s.what;
    EXPECT_EQ(watcher.told, s.told) << s.what;
  }
  uint64_t loads = e.sceneLoads();
  watcher.told.clear();
  e.LoadScene("A");
  e.Frame(1.0 / 60);
  EXPECT_EQ(e.sceneLoads(), loads + 1);
  EXPECT_NE(std::find(watcher.told.begin(), watcher.told.end(), "anywhere"), watcher.told.end());
  e.Unwatch(&watcher);
}

}  // namespace
}  // namespace patrol::testing
