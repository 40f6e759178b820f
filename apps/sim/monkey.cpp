/*
 * Drives a simulated app frame by frame with text actions, chosen at random or read from a trace,
 * and has a checker judge the game after each frame. An action is recorded first and performed
 * second; then the frame runs and the checks follow. A broken invariant ends the run or, with
 * keepGoing, is grouped with others of the same shape. The command entry point loads any replay,
 * opens the trace file, runs the monkey and prints the report.
 */
#include "apps/sim/monkey.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "apps/sim/monkey_actions.h"
#include "platform/log.h"
#include "platform/store/key_value_store.h"
#include "scenes/persistent_objects.h"

namespace patrol::sim {

// On a bad line it sets `error` and returns an empty list; on success `error` is left untouched,
// so the caller must pass it in empty. Line numbers in the message count blank and comment lines
// too.
std::vector<TraceLine> ParseTrace(const std::string& text, std::string& error) {
  std::vector<TraceLine> lines;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    char* end = nullptr;
    long frame = std::strtol(line.c_str(), &end, 10);
    // The number must end at a space and be at least 1. Equal frames may follow each other, since
    // a frame can hold several actions: "12 click 3" after "12 restart" passes, "11 click 3" does
    // not.
    if (end == line.c_str() || *end != ' ' || frame < 1 || (!lines.empty() && frame < lines.back().frame)) {
      error = "line " + std::to_string(number) + ": not \"<frame> <action>\" in frame order";
      return {};
    }
    lines.push_back({frame, std::string(end + 1)});
  }
  return lines;
}

// The app is only configured here and started by Run, so physics and debugMode are set before the
// first start. Seed 7 gives physics off and ads debug mode on, seed 8 the reverse; passing
// `physics` changes the first but not the second.
Monkey::Monkey(uint64_t seed, std::optional<bool> physics) : seed_(seed), app_(std::make_unique<SimApp>()) {
  app_->host().random.Seed(static_cast<uint32_t>(seed));
  app_->physics = physics.value_or(seed % 2 == 0);
  PersistentAds().debugMode = seed % 2 == 1;  // half the seeds also check the ads' status lines
  actions_ = std::make_unique<MonkeyActions>(*app_, seed);
}

// Defined here, where MonkeyActions is a complete type, because the header only declares it and
// unique_ptr must be able to delete it.
Monkey::~Monkey() = default;

// Act calls this before performing the action, so an action that breaks the game is already in
// recent_ when the violation is found.
void Monkey::Record(long frame, const std::string& action) {
  TraceLine line{frame, action};
  if (traceOut) *traceOut << frame << ' ' << action << '\n';
  if (keepTrace) trace_.push_back(line);
  recent_.push_back(std::move(line));
  if (recent_.size() > kRecent) recent_.pop_front();
}

bool Monkey::Act(long frame, const std::string& action) {
  Record(frame, action);
  return actions_->Perform(action);
}

void Monkey::Note(const Violation& v) {
  // Two violations are of the same kind when LineShape gives the same text for both. Only the
  // first stores its frame and a copy of the recent actions; later ones raise the count.
  for (Finding& f : findings_)
    if (LineShape(f.violation.what) == LineShape(v.what)) return void(++f.times);
  findings_.push_back({v, recent_});
}

bool Monkey::Run(long frames, const std::vector<TraceLine>* replay) {
  Log::SetEcho(false);
  Log::Clear();
  if (!app_->running()) app_->Start();
  size_t next = 0;
  for (long f = 1; f <= frames && !violation_; ++f) {
    // Replay actions due by this frame are performed in file order. A replay draws nothing from
    // the action chooser, but the host's random numbers still come from the seed.
    if (replay) {
      for (; next < replay->size() && (*replay)[next].frame <= f; ++next)
        if (!Act(f, (*replay)[next].action))
          violation_ = Violation{f, "the replayed action \"" + (*replay)[next].action + "\" names nothing in the game"};
    } else if (actions_->ActsThisFrame()) {
      // An empty choice means no action this frame. The result of Act is not used here, unlike in
      // a replay, where a refused action ends the run.
      if (std::string action = actions_->Choose(); !action.empty()) Act(f, action);
    }
    // A refused replay action stops the run before the frame, so framesRun_ stays at f - 1.
    if (violation_) break;
    app_->Frame();
    framesRun_ = f;
    ++sceneFrames_[app_->engine()->activeSceneName()];
    if (app_->host().device.quitRequested()) {  // the player opens the game again
      app_->host().device.ClearQuit();
      app_->Restart();
    }
    if (auto broken = checker_.AfterFrame(*app_)) {
      if (!keepGoing) {
        violation_ = Violation{f, *broken};
      } else {
        Note(Violation{f, *broken});
        checker_.Rebase();
      }
    }
  }
  return !violation_;
}

namespace {

int MonkeyUsage() {
  std::fprintf(stderr,
               "usage: patrol-sim monkey --seed S --frames N [--physics on|off] [--keep-going on|off] [--trace FILE]\n"
               "                         [--replay FILE]\n"
               "  physics is on by default for even seeds; a replay needs the seed and physics of its run;\n"
               "  --keep-going on notes each kind of broken invariant once and plays on\n");
  return 2;
}

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

void PrintActions(const std::deque<TraceLine>& actions) {
  std::printf("the last %zu actions (frame, action):\n", actions.size());
  for (const TraceLine& t : actions) std::printf("  %ld %s\n", t.frame, t.action.c_str());
}

void Report(Monkey& m, const std::string& traceFile) {
  std::printf("monkey: seed %llu%s, %ld frames", static_cast<unsigned long long>(m.seed()),
              m.app().physics ? " with physics" : "", m.framesRun());
  if (!m.violation() && m.findings().empty()) {
    std::printf(", every invariant held\n");
  } else if (!m.violation()) {
    std::printf(", %zu kinds of broken invariant\n", m.findings().size());
  } else {
    const Violation& v = m.violation().value();
    std::printf("\nBROKEN at frame %ld: %s\n", v.frame, v.what.c_str());
    PrintActions(m.recent());
    // Only a written trace can be replayed. The command runs up to the broken frame and names
    // physics, which may have been set against the seed's default.
    if (!traceFile.empty())
      std::printf("replay: patrol-sim monkey --seed %llu --frames %ld --physics %s --replay %s\n",
                  static_cast<unsigned long long>(m.seed()), v.frame, m.app().physics ? "on" : "off",
                  traceFile.c_str());
  }
  for (const Monkey::Finding& f : m.findings()) {
    std::printf("BROKEN %d times, first at frame %ld: %s\n", f.times, f.violation.frame, f.violation.what.c_str());
    PrintActions(f.before);
  }
  KeyValueStore& store = m.app().store();
  std::printf("store at the end: Score %d, TotalCash %d, levels %d, CurrentDay %d\n", store.GetInt("Score", 0),
              store.GetInt("TotalCash", 0), store.GetInt("levels", 0), store.GetInt("CurrentDay", 0));
  std::printf("mission rewards paid %d, doubled %d\n", m.checker().completions(), m.checker().doublings());
  std::printf("frames by scene:");
  for (const auto& [scene, n] : m.sceneFrames()) std::printf(" %s %ld", scene.c_str(), n);
  std::printf("\n");
  const auto& warnings = m.checker().warnings();
  std::printf("%zu kinds of warning lines ('#': a number):\n", warnings.size());
  for (const auto& [text, count] : warnings) std::printf("  %dx %s\n", count, text.c_str());
}

}  // namespace

int RunMonkey(int argc, char** argv) {
  unsigned long long seed = 0;
  long frames = 0;
  bool haveSeed = false;
  std::optional<bool> physics;
  bool keepGoing = false;
  std::string traceFile, replayFile;
  for (int i = 2; i < argc; i += 2) {
    if (i + 1 >= argc) return MonkeyUsage();
    const char* opt = argv[i];
    const char* value = argv[i + 1];
    char* end = nullptr;
    if (std::strcmp(opt, "--seed") == 0) {
      seed = std::strtoull(value, &end, 10);
      // strtoull reads "-1" as 2^64 - 1; a seed is written without a sign.
      haveSeed = end != value && *end == '\0' && std::isdigit(static_cast<unsigned char>(value[0]));
      if (!haveSeed) return MonkeyUsage();
    } else if (std::strcmp(opt, "--frames") == 0) {
      frames = std::strtol(value, &end, 10);
      if (end == value || *end != '\0' || frames <= 0) return MonkeyUsage();
    } else if (std::strcmp(opt, "--keep-going") == 0) {
      if (std::strcmp(value, "on") != 0 && std::strcmp(value, "off") != 0) return MonkeyUsage();
      keepGoing = std::strcmp(value, "on") == 0;
    } else if (std::strcmp(opt, "--physics") == 0) {
      if (std::strcmp(value, "on") != 0 && std::strcmp(value, "off") != 0) return MonkeyUsage();
      physics = std::strcmp(value, "on") == 0;
    } else if (std::strcmp(opt, "--trace") == 0) {
      traceFile = value;
    } else if (std::strcmp(opt, "--replay") == 0) {
      replayFile = value;
    } else {
      return MonkeyUsage();
    }
  }
  if (!haveSeed || frames <= 0) return MonkeyUsage();
  std::vector<TraceLine> replay;
  if (!replayFile.empty()) {
    std::string text, error;
    if (!ReadFile(replayFile, text)) return std::fprintf(stderr, "cannot read %s\n", replayFile.c_str()), 2;
    // The replay is read whole before the trace file is opened and emptied, so both options may
    // name the same file.
    replay = ParseTrace(text, error);
    if (!error.empty()) return std::fprintf(stderr, "%s: %s\n", replayFile.c_str(), error.c_str()), 2;
  }
  // Declared before the monkey, which keeps a raw pointer to it, so that the stream is destroyed
  // last.
  std::ofstream traceOut;
  Monkey monkey(seed, physics);
  monkey.keepGoing = keepGoing;
  if (!traceFile.empty()) {
    traceOut.open(traceFile);
    if (!traceOut) return std::fprintf(stderr, "cannot write %s\n", traceFile.c_str()), 2;
    // Starts with '#', as does the closing line written after the run, so ParseTrace skips both
    // when the file is replayed.
    traceOut << "# patrol-sim monkey --seed " << seed << " --frames " << frames << " --physics "
             << (monkey.app().physics ? "on" : "off") << '\n';
    monkey.traceOut = &traceOut;
  }
  monkey.Run(frames, replayFile.empty() ? nullptr : &replay);
  if (traceOut.is_open() && monkey.violation())
    traceOut << "# broken at frame " << monkey.violation()->frame << ": " << monkey.violation()->what << '\n';
  Report(monkey, traceFile);
  return monkey.violation() || !monkey.findings().empty() ? 1 : 0;
}

}  // namespace patrol::sim
