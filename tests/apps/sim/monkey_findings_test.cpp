// What monkey runs have found, each kept from coming back.
#include <gtest/gtest.h>

#include <memory>

#include "apps/sim/monkey.h"
#include "platform/ads_sdk/network.h"
#include "platform/ads_sdk/sdk.h"

namespace patrol::sim {
namespace {

// Loading the start scene again adds a second SDK to the running app; when that app ended, its SDKs ended oldest
// first and the current SDK was left pointing at the freed one (found by two monkeys, one after the other, under
// AddressSanitizer: a use after free in AdmobManager::OnDestroy).
TEST(MonkeyFindings, CurrentAdsSdkIsTheNewestAliveWhateverOrderTheyEnd) {
  Host host;
  Engine engine(EngineConfig{}, host);
  adsdk::Network network(::testing::TempDir());
  for (bool oldestFirst : {true, false}) {
    SCOPED_TRACE(oldestFirst ? "oldest ends first" : "newest ends first");
    auto older = std::make_unique<adsdk::Sdk>(engine, network);
    auto newer = std::make_unique<adsdk::Sdk>(engine, network);
    EXPECT_EQ(adsdk::Sdk::Current(), newer.get());
    auto& first = oldestFirst ? older : newer;
    auto& last = oldestFirst ? newer : older;
    adsdk::Sdk* survivor = last.get();
    first.reset();
    EXPECT_EQ(adsdk::Sdk::Current(), survivor);
    last.reset();
    EXPECT_EQ(adsdk::Sdk::Current(), nullptr);
  }
}

TEST(MonkeyFindings, TwoAppsEndingAfterAStartSceneReloadLeaveNothingDangling) {
  const std::vector<TraceLine> reload{{1, "scene 0"}, {30, "restart"}};
  auto first = std::make_unique<Monkey>(3, false);
  first->Run(40, &reload);
  auto second = std::make_unique<Monkey>(4, false);
  second->Run(40, &reload);
  second.reset();
  EXPECT_NE(adsdk::Sdk::Current(), nullptr);
  first.reset();  // tears down the first app's ad manager, which asks for the current SDK
  EXPECT_EQ(adsdk::Sdk::Current(), nullptr);
}

// The shortest traces of broken invariants, replayed: each must now keep every invariant.
TEST(MonkeyFindings, ShortestTracesKeepEveryInvariant) {
  struct Case {
    const char* finding;
    const char* trace;
    long frames;
  } cases[] = {
      {"a mission reward of a negative index took coins away (level/game_manager_end.cpp, GiveMissionReward)",
       "1 scene 2\n200 call GameManager#0 GiveMissionReward -2\n210 call GameManager#0 GiveMissionReward -2147483648\n",
       220},
  };
  for (const Case& c : cases) {
    std::string error;
    std::vector<TraceLine> replay = ParseTrace(c.trace, error);
    ASSERT_EQ(error, "") << c.finding;
    Monkey m(1, false);
    m.Run(c.frames, &replay);
    EXPECT_FALSE(m.violation()) << c.finding << ": " << m.violation()->what;
    EXPECT_EQ(m.framesRun(), c.frames) << c.finding;
  }
}

}  // namespace
}  // namespace patrol::sim
