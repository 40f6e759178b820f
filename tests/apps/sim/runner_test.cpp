/*
 * Feeds short scenario texts to the parser and the runner and checks the errors, the pass and fail
 * counts and the printed output. RunText is the common path: it parses the text, validates it and
 * runs it only if no error was found. Tests of bad lines therefore look at the errors alone, and
 * the others at the counts and the output.
 */
#include "apps/sim/runner.h"

#include <gtest/gtest.h>

#include "platform/log.h"

namespace patrol::sim {
namespace {

struct RunResult {
  int passed, failed;
  std::string output;
  std::vector<ParseError> errors;
};

RunResult RunText(const std::string& text) {
  Log::SetEcho(false);
  Runner runner;
  Scenario s = ParseScenario("t.scn", text);
  RunResult r{0, 0, "", runner.Validate(s)};
  // With errors the scenario is not run, so the counts stay 0 and the output empty.
  if (!r.errors.empty()) return r;
  ::testing::internal::CaptureStdout();
  runner.Run(s);
  r.output = ::testing::internal::GetCapturedStdout();
  r.passed = runner.passed();
  r.failed = runner.failed();
  return r;
}

TEST(ScenarioParser, BadLinesAreErrorsNamingTheLine) {
  struct Case {
    const char* text;
    int line;
    const char* says;
  } cases[] = {
      {"start\nexpect text X \"open", 2, "unterminated"},
      {"# comment\n\nfly away", 3, "unknown command"},
      {"wait soon", 1, "not a number"},
      {"frames 2.5", 1, "whole number"},
      {"store int Score 99999999999999999999", 1, "whole number"},
      {"expect self X maybe", 1, "on/off"},
      {"expect quality", 1, "too few"},
      {"timescale 1 2", 1, "too many"},
      {"\"start\"", 1, "unknown command"},
      {"timescale inf", 1, "not a finite number"},
      {"clock advance nan", 1, "not a finite number"},
      {"step 1e400", 1, "not a finite number"},
      {"start\ncall LevelController.SetSpeed -inf", 2, "not a finite number"},
  };
  for (const Case& k : cases) {
    RunResult r = RunText(k.text);
    // Exactly one error is expected, so a bad line must not set off others. In these cases 1e400
    // is refused because it overflows a double to infinity, and a quoted "start" is not taken as a
    // command.
    ASSERT_EQ(r.errors.size(), 1u) << k.text;
    EXPECT_EQ(r.errors[0].line, k.line) << k.text;
    EXPECT_NE(r.errors[0].message.find(k.says), std::string::npos) << k.text << " -> " << r.errors[0].message;
  }
}

TEST(ScenarioParser, QuotesHoldSpacesAndHashes) {
  std::string error, source;
  auto words = SplitWords(R"(expect log "a # b \"c\"" # trailing)", error, source);
  ASSERT_TRUE(words);
  ASSERT_EQ(words->size(), 3u);
  EXPECT_EQ((*words)[2].text, "a # b \"c\"");
  EXPECT_TRUE((*words)[2].quoted);
  // The returned source drops the trailing comment and the space before it but keeps the quotes
  // and backslashes as written.
  EXPECT_EQ(source, R"(expect log "a # b \"c\"")");
}

TEST(ScenarioRunner, FailedChecksArePrintedWithWhatWasFound) {
  RunResult r = RunText(
      "start\n"
      "expect scene Splash\n"
      "expect scene Mainmenu\n"
      "expect active splash.nothing\n"
      "expect value splash.loadingpnl 3\n");
  EXPECT_EQ(r.passed, 1);
  EXPECT_EQ(r.failed, 3);
  EXPECT_NE(r.output.find("FAIL t.scn:3: expect scene Mainmenu \u2014 got Splash"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("FAIL t.scn:4:"), std::string::npos);
  EXPECT_NE(r.output.find("FAIL t.scn:5:"), std::string::npos);
}

TEST(ScenarioRunner, CommandsBeforeStartThatNeedTheAppFail) {
  RunResult r = RunText("wait 1\nstore int Score 5\nexpect store int Score 5\n");
  // The failure is the wait, which needs a running app; the store can be written and read before
  // the start.
  EXPECT_EQ(r.failed, 1);
  EXPECT_EQ(r.passed, 1);
}

TEST(ScenarioRunner, SelectorsAndReferencesReachObjectsAndStatics) {
  RunResult r = RunText(
      "start\n"
      "expect active splash.loadingpnl\n"
      "expect active name:loadingpnl\n"
      "expect active name:Canvas/0\n"
      "expect active splash#0.logo\n"
      "expect missing splash#1\n"
      "expect missing name:Canvas/5\n"
      "expect value GameManager.activePlayerIndex -1\n"
      "set GameManager.activePlayerIndex 3\n"
      "expect value GameManager.activePlayerIndex 3\n"
      "expect active splash:splash.logo\n"
      "call splash.Nope\n"
      "call GameManager.Nope\n");
  EXPECT_EQ(r.failed, 2) << r.output;
  // The nine passes are the expect lines; a set that works is not counted. The static
  // activePlayerIndex can be read and set although no GameManager exists, while a call needs an
  // instance.
  EXPECT_EQ(r.passed, 9) << r.output;
  EXPECT_NE(r.output.find("splash has no operation Nope"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("no GameManager in the running app"), std::string::npos) << r.output;
}

TEST(ScenarioRunner, LogChecksMoveTheirMarkForward) {
  RunResult r = RunText(
      "start\n"
      "call GameManager.Nope\n"  // a failure, not a log line
      "expect no-log \"Opened web page: x\"\n");
  EXPECT_EQ(r.passed, 1);
  Log::Info("first");
  Log::Info("second");
  // Both lines are logged before this scenario starts, so its search must begin after them and
  // find nothing.
  r = RunText("start\nexpect log \"second\"\n");
  EXPECT_EQ(r.failed, 1) << "lines before the start do not count";
}

}  // namespace
}  // namespace patrol::sim
