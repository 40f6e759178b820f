// Detaching components at run time, ending a run as a kill, and the frozen device clock.
#include <gtest/gtest.h>

#include "platform/colliders.h"
#include "platform/engine.h"
#include "tests/platform/engine_fixture.h"

namespace patrol::testing {
namespace {

using Strings = std::vector<std::string>;

// Removal raises both hooks inside the call, so the journal is checked before a frame has run;
// Destroy holds them back to the end of the frame.
TEST(RemoveComponent, RaisesLastHooksLeavesTheFrameLoopAndEmptiesReferences) {
  EngineFixture f;
  f.buildA = [](Engine& e) {
    GameObject* o = e.CreateObject("o");
    o->AddComponent<Recorder>("a");
    o->AddComponent<Recorder>("b");
  };
  Engine& e = f.Launch();
  GameObject* o = e.FindByName("o");
  auto* a = o->GetComponent<Recorder>();
  Ref<Recorder> held = a;
  Journal().clear();
  EXPECT_TRUE(o->RemoveComponent(a));
  EXPECT_EQ(Journal(), (Strings{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(held);
  EXPECT_EQ(o->components().size(), 1u);
  Journal().clear();
  f.Frames(1);
  EXPECT_EQ(Journal(), (Strings{"b.Update"}));
  EXPECT_FALSE(o->RemoveComponent(a)) << "a component the object no longer holds";
}

// The build runs before anything is woken and hides the object itself, so its recorder has had no
// Awake and is owed no OnDisable or OnDestroy.
TEST(RemoveComponent, PlainPartAndNeverWokenBehaviourGoQuietly) {
  EngineFixture f;
  f.buildA = [](Engine& e) {
    GameObject* o = e.CreateObject("hidden");
    o->AddComponent<Rigidbody>();
    o->AddComponent<Recorder>("h");
    o->SetActive(false);
  };
  Engine& e = f.Launch();
  GameObject* o = e.FindByName("hidden");
  EXPECT_TRUE(o->RemoveComponent(o->GetComponent<Rigidbody>()));
  EXPECT_TRUE(o->RemoveComponent(o->GetComponent<Recorder>()));
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(o->components().empty());
  // Showing the object would wake the recorder if it were still attached.
  o->SetActive(true);
  f.Frames(1);
  EXPECT_TRUE(Journal().empty());
}

TEST(KilledEngine, EndsWithoutAnyBehaviourHearingOfIt) {
  EngineFixture f;
  f.buildA = [](Engine& e) { e.CreateObject("o")->AddComponent<Recorder>("o"); };
  f.Launch();
  Journal().clear();
  // The mark must come before the engine is torn down; the journal is static and can still be read
  // afterwards.
  f.engine->MarkKilled();
  f.engine.reset();
  EXPECT_TRUE(Journal().empty());
}

TEST(DeviceClock, FrozenClockIgnoresFramesButNotExplicitMoves) {
  EngineFixture f;
  f.Launch();
  Device& d = f.host.device;
  DateTime before = d.Now();
  d.clockFrozen = true;
  // 120 frames of 1/60 s would move a running clock by two seconds.
  f.Frames(120);
  EXPECT_EQ(d.Now(), before);
  d.AdvanceClock(2);
  EXPECT_EQ(d.Now(), before.AddSeconds(2.0));
  d.clockFrozen = false;
  f.Frames(60);
  // Two seconds from the explicit move and one from these 60 frames: frozen frames are not made up
  // for later.
  EXPECT_EQ(d.Now(), before.AddSeconds(3.0));
}

}  // namespace
}  // namespace patrol::testing
