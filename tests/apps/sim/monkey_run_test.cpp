/*
 * Tests random play of the simulated game and the rules checked while it runs. MonkeyActions
 * chooses actions as text, Monkey performs them frame by frame and can record them, and ParseTrace
 * turns the recorded text back into lines that another Monkey replays. Checker looks at the store
 * and the log after a frame and compares them with what it saw before, so a test must let it see a
 * good frame before breaking anything. The later tests run two monkeys from one seed and compare
 * their actions and final state.
 */
#include "apps/sim/monkey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>

#include "apps/sim/monkey_actions.h"
#include "foundation/saved_keys.h"
#include "level/game_manager.h"
#include "platform/log.h"
#include "platform/store/key_value_store.h"

namespace patrol::sim {
namespace {

// The whole text has to match, with only its variable parts free: "press" is known but "pressed"
// is not, a missing full stop makes a line unknown, and a player number may be negative but not a
// word.
TEST(MonkeyLog, KnowsTheGamesTextsAndTheirNumbers) {
  struct Case {
    const char* text;
    bool known;
  } cases[] = {
      {"press", true},
      {"pressed", false},
      {"Active Player set to: 3", true},
      {"Active Player set to: -1", true},
      {"Active Player set to: three", false},
      {"42", true},
      {"4 2", false},
      {"Profile Saved \u2192 Name: Ace Two, Gender: Female", true},
      {"Interstitial ad 2 is not ready yet.", true},
      {"Interstitial ad 2 is not ready yet", false},
      {"Opened web page: https://example.com", true},
      {"", false},
      {"Something the game never says", false},
  };
  for (const Case& c : cases) EXPECT_EQ(KnownLogText(c.text), c.known) << '"' << c.text << '"';
}

// A gameplay scene that has run a frame, with a checker that has seen it.
class CheckerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    app.Start("Gameplay");
    ASSERT_FALSE(FrameBroken()) << "a fresh gameplay scene already breaks an invariant";
  }
  // Each call advances the game by one frame and then checks it. The result is the text of the
  // broken rule, or empty when all holds, so a change made before the call is judged after the
  // game has had a frame to react.
  std::optional<std::string> FrameBroken() {
    app.Frame();
    return checker.AfterFrame(app);
  }
  KeyValueStore& store() { return app.store(); }

  SimApp app;
  Checker checker;
};

TEST_F(CheckerTest, CatchesEachBrokenRuleOfTheStore) {
  struct Case {
    const char* name;
    std::function<void(KeyValueStore&)> breakIt;
    const char* says;  // empty: nothing is broken
  } cases[] = {
      {"score falls", [](KeyValueStore& s) { s.SetInt("Score", 40); }, "\"Score\" went from 50 to 40"},
      {"cash falls", [](KeyValueStore& s) { s.SetInt("TotalCash", 0); }, "\"TotalCash\" went from 70 to 0"},
      {"totals grow", [](KeyValueStore& s) { s.SetInt("TotalCash", 80); }, ""},
      {"levels above 5", [](KeyValueStore& s) { s.SetInt("levels", 6); }, "\"levels\" is 6"},
      {"levels below 0", [](KeyValueStore& s) { s.SetInt("levels", -1); }, "\"levels\" is -1"},
      {"levels at 5", [](KeyValueStore& s) { s.SetInt("levels", 5); }, ""},
      {"day past the week", [](KeyValueStore& s) { s.SetInt("CurrentDay", 7); }, "\"CurrentDay\" is 7"},
      {"day before the first", [](KeyValueStore& s) { s.SetInt("CurrentDay", -1); }, "\"CurrentDay\" is -1"},
      {"last day", [](KeyValueStore& s) { s.SetInt("CurrentDay", 6); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Setting the starting values again can itself be a fall: after "totals grow" TotalCash goes
    // from 80 back to 70. A fresh checker has no earlier values to compare with, so no case
    // affects the next.
    Checker fresh;
    checker = fresh;
    store().SetInt("Score", 50);
    store().SetInt("TotalCash", 70);
    store().SetInt("levels", 2);
    store().SetInt("CurrentDay", 3);
    // This frame shows the checker the starting values; without it, there would be no 50 for a
    // Score of 40 to fall from.
    ASSERT_FALSE(FrameBroken());
    c.breakIt(store());
    auto broken = FrameBroken();
    if (*c.says == '\0') {
      EXPECT_FALSE(broken) << *broken;
    } else {
      ASSERT_TRUE(broken);
      EXPECT_NE(broken->find(c.says), std::string::npos) << *broken;
    }
  }
}

TEST_F(CheckerTest, AcceptsOurWarningsButNoUnknownInformationLine) {
  Log::Warning("Something skipped with a warning of ours");
  EXPECT_FALSE(FrameBroken());
  // A warning breaks nothing but is counted under its text, whereas an information line must be
  // one the game is known to write.
  EXPECT_EQ(checker.warnings().count("Something skipped with a warning of ours"), 1u);
  Log::Info("Active Player set to: 1");
  EXPECT_FALSE(FrameBroken());
  Log::Info("A line nobody wrote");
  auto broken = FrameBroken();
  ASSERT_TRUE(broken);
  EXPECT_NE(broken->find("A line nobody wrote"), std::string::npos);
}

TEST_F(CheckerTest, AllowsOneDoublingOfEachCompletion) {
  GameManager* gm = GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  gm->GiveMissionReward(1);
  EXPECT_FALSE(FrameBroken());
  gm->DoubleRewardOnAd();
  EXPECT_FALSE(FrameBroken());
  gm->DoubleRewardOnAd();  // the game pays nothing the second time
  EXPECT_FALSE(FrameBroken());
  EXPECT_EQ(checker.completions(), 1);
  EXPECT_EQ(checker.doublings(), 1);
  // A second completion, doubled in the same frame as it is paid, is still one doubling.
  gm->GiveMissionReward(2);
  gm->DoubleRewardOnAd();
  // The checker sees a single rise here, made of the reward and its doubling, and must still split
  // it into one completion and one doubling.
  EXPECT_FALSE(FrameBroken());
  EXPECT_EQ(checker.completions(), 2);
  EXPECT_EQ(checker.doublings(), 2);
  // A doubling paid again, as a faulty reward callback would.
  AddToTotal(keys::Score, 1500);
  // Both completions have had their doubling by now, so nothing is left that could account for
  // this rise.
  auto broken = FrameBroken();
  ASSERT_TRUE(broken);
  EXPECT_NE(broken->find("rose by 1500"), std::string::npos) << *broken;
}

// A reload puts the new level controller where the old one was (the allocator hands back the same block): the
// checker must still take it for a new one, so the reward the old one paid as the level reloaded is no second payment.
TEST_F(CheckerTest, ALevelControllerAtTheAddressOfTheOldOneIsANewOne) {
  // A plain pointer, kept to compare addresses. It must not be dereferenced once the reload has
  // replaced the controller.
  GameManager* old = GameManager::instance.get();
  ASSERT_NE(old, nullptr);
  old->GiveMissionReward(1);
  old->DoubleRewardOnAd();
  ASSERT_FALSE(FrameBroken());
  // No frame is checked between this payment and the reload, so the checker first sees the money
  // when the new controller is already in place.
  old->GiveMissionReward(2);
  app.engine()->LoadScene("Gameplay");
  auto broken = FrameBroken();
  // At a different address the two controllers are easy to tell apart and the case under test does
  // not arise, so the test is skipped rather than passed.
  if (GameManager::instance.get() != old) GTEST_SKIP() << "the allocator put the new level controller elsewhere";
  EXPECT_FALSE(broken) << *broken;
  GameManager::instance->GiveMissionReward(1);  // the new controller's own completion counts as one
  EXPECT_FALSE(FrameBroken());
  // Three rewards were paid but two count: the old controller's first and the new one's own. The
  // one paid just before the reload is accepted without being counted.
  EXPECT_EQ(checker.completions(), 2);
}

TEST(MonkeyActions, EveryChosenActionCanBePerformed) {
  Log::SetEcho(false);
  SimApp app;
  app.Start();
  MonkeyActions actions(app, 11);
  int performed = 0;
  for (int frame = 0; frame < 1500; ++frame) {
    // An empty choice means no action in this frame. Whatever is chosen must be performable at
    // once, before the frame changes the scene.
    if (std::string a = actions.Choose(); !a.empty()) {
      EXPECT_TRUE(actions.Perform(a)) << a;
      ++performed;
    }
    app.Frame();
    // A quit request does not end the loop: the app is restarted and play goes on. The request is
    // cleared first, so that one request leads to one restart.
    if (app.host().device.quitRequested()) {
      app.host().device.ClearQuit();
      app.Restart();
    }
    Log::Clear();
  }
  // Guards against passing emptily, since a chooser that returned nothing would never reach the
  // check in the loop.
  EXPECT_GT(performed, 400);
}

TEST(MonkeyTrace, ReadsFrameAndActionLines) {
  std::string error;
  // Comment lines and blank lines are skipped, but a note after an action stays part of its text.
  // Two actions may share a frame.
  auto lines = ParseTrace("# patrol-sim monkey --seed 1\n\n3 click 4 # PlayButton\n3 scene 2\n10 restart\n", error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].frame, 3);
  EXPECT_EQ(lines[0].action, "click 4 # PlayButton");
  EXPECT_EQ(lines[2].frame, 10);
  // In turn: no frame number, frame 0, frames running backwards, no action, and a frame that is
  // not a number. One bad line empties the whole result, even where the line before it was good.
  for (const char* bad : {"click 4", "0 scene 1", "5 scene 1\n3 scene 2", "12", "x 1 restart"}) {
    std::string e;
    EXPECT_TRUE(ParseTrace(bad, e).empty()) << bad;
    EXPECT_NE(e, "") << bad;
  }
}

// Both runs took the same actions at the same frames and ended in the same state.
void ExpectSameRun(Monkey& first, Monkey& second) {
  EXPECT_EQ(second.violation().has_value(), first.violation().has_value());
  // The common part is compared before the lengths, so a failure names the first action that
  // differs. The assertions return from this helper only; the calling test carries on.
  for (size_t i = 0; i < std::min(first.trace().size(), second.trace().size()); ++i) {
    ASSERT_EQ(second.trace()[i].frame, first.trace()[i].frame) << "action " << i;
    ASSERT_EQ(second.trace()[i].action, first.trace()[i].action) << "at frame " << first.trace()[i].frame;
  }
  ASSERT_EQ(second.trace().size(), first.trace().size());
  for (const char* key : {"Score", "TotalCash", "levels", "CurrentDay", "SpinButtonState", "LastClaimTime"}) {
    // The unusual defaults make a key that is missing in one run differ from a stored 0 or empty
    // text in the other. Each key is read both ways, whichever type it holds.
    EXPECT_EQ(second.app().store().GetInt(key, -7), first.app().store().GetInt(key, -7)) << key;
    EXPECT_EQ(second.app().store().GetString(key, "-"), first.app().store().GetString(key, "-")) << key;
  }
  EXPECT_EQ(second.app().engine()->activeSceneName(), first.app().engine()->activeSceneName());
}

TEST(Monkey, ReplayOfATraceRepeatsTheRunExactly) {
  constexpr long kFrames = 1500;
  for (bool physics : {false, true}) {
    SCOPED_TRACE(physics ? "with physics" : "without physics");
    Monkey first(5, physics);
    first.keepTrace = true;
    std::ostringstream file;
    first.traceOut = &file;
    first.Run(kFrames);
    ASSERT_GT(first.trace().size(), 150u);

    std::string error;
    // The replay is read from the written text, not from the trace in memory, so writing and
    // parsing are tested along with the run.
    std::vector<TraceLine> replay = ParseTrace(file.str(), error);
    ASSERT_EQ(error, "");
    Monkey second(5, physics);
    second.keepTrace = true;
    second.Run(kFrames, &replay);
    ExpectSameRun(first, second);
    // The recent list holds the last kRecent actions at most, while the kept trace holds the full
    // run.
    EXPECT_EQ(second.recent().size(), std::min(first.trace().size(), Monkey::kRecent));
  }
}

// Writing a trace only records: the traced run takes the same actions and ends with the same store.
TEST(Monkey, TracingLeavesTheRunAsItIs) {
  constexpr long kFrames = 1500;
  for (bool physics : {false, true}) {
    SCOPED_TRACE(physics ? "with physics" : "without physics");
    Monkey traced(9, physics);
    std::ostringstream file;
    traced.traceOut = &file;
    traced.keepTrace = true;
    traced.Run(kFrames);
    Monkey plain(9, physics);
    // Both runs keep their trace in memory, because ExpectSameRun compares those; the output
    // stream is the one difference between them.
    plain.keepTrace = true;
    plain.Run(kFrames);
    ExpectSameRun(plain, traced);
  }
}

// The run is the same wherever the heap puts the game's objects: a button, body or controller that takes the
// address of a destroyed one is a new one. The second run plays beside a scatter of live and freed blocks.
TEST(Monkey, RunDoesNotDependOnWhereObjectsAreAllocated) {
  constexpr long kFrames = 3000;
  Monkey first(6, true);
  first.keepTrace = true;
  first.Run(kFrames);
  std::vector<std::unique_ptr<char[]>> scatter;
  // Sizes run from 16 to 615 bytes: block 0 has 16, block 1 has 53, and block 17 has 45, as 629
  // wraps round to 29.
  for (int i = 0; i < 2000; ++i) scatter.push_back(std::make_unique<char[]>(16 + (i * 37) % 600));
  // Freeing every other block leaves holes between live ones. The first monkey is still alive too,
  // so the second cannot simply take over its memory.
  for (size_t i = 0; i < scatter.size(); i += 2) scatter[i].reset();
  Monkey second(6, true);
  second.keepTrace = true;
  second.Run(kFrames);
  ExpectSameRun(first, second);
}

TEST(Monkey, ReplayedActionThatNamesNothingStopsTheRun) {
  // The click fails at frame 3, so the line for frame 9 is never reached. The failing action is
  // still noted as the most recent one.
  std::vector<TraceLine> replay{{2, "timescale 2"}, {3, "click 100000"}, {9, "scene 1"}};
  Monkey m(1);
  EXPECT_FALSE(m.Run(20, &replay));
  ASSERT_TRUE(m.violation());
  EXPECT_EQ(m.violation()->frame, 3);
  EXPECT_NE(m.violation()->what.find("\"click 100000\" names nothing"), std::string::npos);
  EXPECT_EQ(m.recent().back().action, "click 100000");
}

TEST(Monkey, KeepingGoingNotesEachKindOfBrokenInvariantOnce) {
  // Passing this empty trace replaces the random choice of actions, so the values set below are
  // all that changes between runs.
  const std::vector<TraceLine> idle;  // frames without actions
  Monkey m(1, false);
  m.keepGoing = true;
  // With keepGoing set, Run returns true even when a rule breaks, and framesRun starts again with
  // each call: 5 every time, not a running total.
  auto runAfter = [&](const char* key, int value) {
    m.app().store().SetInt(key, value);
    EXPECT_TRUE(m.Run(5, &idle));
    EXPECT_EQ(m.framesRun(), 5);
  };
  runAfter("Score", 100);
  EXPECT_TRUE(m.findings().empty());
  runAfter("Score", 50);
  runAfter("Score", 10);
  runAfter("levels", 9);
  // The falls from 100 to 50 and from 50 to 10 are one kind, kept under the first one's text and
  // counted twice. A rise, as in the first call, is no finding.
  ASSERT_EQ(m.findings().size(), 2u);
  EXPECT_EQ(m.findings()[0].violation.what, "\"Score\" went from 100 to 50");
  EXPECT_EQ(m.findings()[0].times, 2);
  EXPECT_EQ(m.findings()[1].violation.what, "\"levels\" is 9, outside 0..5");
  EXPECT_FALSE(m.violation());
}

}  // namespace
}  // namespace patrol::sim
