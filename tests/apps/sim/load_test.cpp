// The load workload's actors: each flips its flag on its own period of scaled time and counts every frame.
#include <gtest/gtest.h>

#include <cmath>

#include "apps/sim/load.h"
#include "platform/log.h"

namespace patrol::sim {
namespace {

std::vector<LoadActor*> Actors(Engine& e) {
  std::vector<LoadActor*> out;
  e.ForEachObject([&](GameObject& o) {
    if (auto* a = o.GetComponent<LoadActor>()) out.push_back(a);
  });
  return out;
}

TEST(LoadWorld, EveryActorFlipsOnItsOwnPeriodAndStandsStillWhilePaused) {
  Log::SetEcho(false);
  LoadWorld world(100);
  const int frames = 150;  // 2.5 s
  for (int i = 0; i < frames; ++i) world.Frame();
  world.engine().SetTimeScale(0);
  for (int i = 0; i < 120; ++i) world.Frame();
  const double now = frames * LoadWorld::kStep;
  std::vector<LoadActor*> actors = Actors(world.engine());
  ASSERT_EQ(actors.size(), 100u);
  for (LoadActor* a : actors) {
    SCOPED_TRACE("actor " + std::to_string(a->index));
    double period = 1 + std::fmod(a->index * 0.37, 2.0);
    double due = now / period;
    if (std::fabs(due - std::round(due)) * period < LoadWorld::kStep) continue;  // a flip on the last frame's edge
    int expected = static_cast<int>(std::floor(due));
    EXPECT_EQ(a->flips, expected);
    EXPECT_EQ(a->flag, expected % 2 == 1);
    EXPECT_GE(a->counter, now - 1e-9);
    EXPECT_EQ(a->target.get(), &actors[(a->index + 1) % 100]->gameObject());
  }
}

}  // namespace
}  // namespace patrol::sim
