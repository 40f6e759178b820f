// The load workload's actors: each flips its flag on its own period of scaled time and counts every frame.
#include <gtest/gtest.h>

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
  // Flips in 2.5 s of actors whose periods are 1 s, 1.37 s, 1.74 s, 2.11 s, 2.85 s and 1.22 s.
  struct Case {
    int index, flips;
  };
  for (Case c : {Case{0, 2}, Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{5, 0}, Case{6, 2}}) {
    const LoadActor* a = actors.at(static_cast<size_t>(c.index));
    ASSERT_EQ(a->index, c.index);
    EXPECT_EQ(a->flips, c.flips) << "actor " << c.index;
    EXPECT_EQ(a->flag, c.flips % 2 == 1) << "actor " << c.index;
  }
  for (LoadActor* a : actors) {
    SCOPED_TRACE("actor " + std::to_string(a->index));
    EXPECT_GE(a->counter, now - 1e-9);
    EXPECT_EQ(a->target.get(), &actors[(a->index + 1) % 100]->gameObject());
  }
}

}  // namespace
}  // namespace patrol::sim
