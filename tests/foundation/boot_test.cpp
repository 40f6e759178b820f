#include <gtest/gtest.h>

#include "foundation/scene_load.h"
#include "platform/log.h"
#include "tests/platform/engine_fixture.h"

namespace patrol::testing {
namespace {

TEST(SceneLoad, ReplacesItsSceneWithBuildIndexOneAtOnce) {
  EngineFixture f;
  f.buildA = [](Engine& e) { e.CreateObject("boot")->AddComponent<SceneLoad>(); };
  f.buildB = [](Engine& e) { e.CreateObject("b")->AddComponent<Recorder>("b"); };
  Engine& e = f.Launch();
  // The first frame starts SceneLoad; its load happens at the end of that same frame.
  EXPECT_EQ(e.activeSceneName(), "B");
  EXPECT_EQ(e.FindByName("boot"), nullptr);
  EXPECT_EQ(e.time().time, 0.0);
}

}  // namespace
}  // namespace patrol::testing
