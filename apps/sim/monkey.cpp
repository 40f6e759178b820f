#include "apps/sim/monkey.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "apps/sim/monkey_actions.h"
#include "platform/log.h"
#include "platform/store/key_value_store.h"
#include "scenes/persistent_objects.h"

namespace patrol::sim {

std::vector<TraceLine> ParseTrace(const std::string& text, std::string& error) {
  std::vector<TraceLine> lines;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    char* end = nullptr;
    long frame = std::strtol(line.c_str(), &end, 10);
    if (end == line.c_str() || *end != ' ' || frame < 1 || (!lines.empty() && frame < lines.back().frame)) {
      error = "line " + std::to_string(number) + ": not \"<frame> <action>\" in frame order";
      return {};
    }
    lines.push_back({frame, std::string(end + 1)});
  }
  return lines;
}

Monkey::Monkey(uint64_t seed) : seed_(seed), app_(std::make_unique<SimApp>()) {
  app_->host().random.Seed(static_cast<uint32_t>(seed));
  PersistentAds().debugMode = seed % 2 == 1;  // half the seeds also check the ads' status lines
  actions_ = std::make_unique<MonkeyActions>(*app_, seed);
}

Monkey::~Monkey() = default;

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

bool Monkey::Run(long frames, const std::vector<TraceLine>* replay) {
  Log::SetEcho(false);
  Log::Clear();
  if (!app_->running()) app_->Start();
  size_t next = 0;
  for (long f = 1; f <= frames && !violation_; ++f) {
    if (replay) {
      for (; next < replay->size() && (*replay)[next].frame <= f; ++next)
        if (!Act(f, (*replay)[next].action))
          violation_ = Violation{f, "the replayed action \"" + (*replay)[next].action + "\" names nothing in the game"};
    } else if (actions_->ActsThisFrame()) {
      if (std::string action = actions_->Choose(); !action.empty()) Act(f, action);
    }
    if (violation_) break;
    app_->Frame();
    framesRun_ = f;
    ++sceneFrames_[app_->engine()->activeSceneName()];
    if (app_->host().device.quitRequested()) {  // the player opens the game again
      app_->host().device.ClearQuit();
      app_->Restart();
    }
    if (auto broken = checker_.AfterFrame(*app_)) violation_ = Violation{f, *broken};
  }
  return !violation_;
}

namespace {

int MonkeyUsage() {
  std::fprintf(stderr, "usage: patrol-sim monkey --seed S --frames N [--trace FILE] [--replay FILE]\n");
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

void Report(Monkey& m, const std::string& traceFile) {
  std::printf("monkey: seed %llu, %ld frames", static_cast<unsigned long long>(m.seed()), m.framesRun());
  if (!m.violation()) {
    std::printf(", every invariant held\n");
  } else {
    const Violation& v = m.violation().value();
    std::printf("\nBROKEN at frame %ld: %s\nthe last %zu actions (frame, action):\n", v.frame, v.what.c_str(),
                m.recent().size());
    for (const TraceLine& t : m.recent()) std::printf("  %ld %s\n", t.frame, t.action.c_str());
    if (!traceFile.empty())
      std::printf("replay: patrol-sim monkey --seed %llu --frames %ld --replay %s\n",
                  static_cast<unsigned long long>(m.seed()), v.frame, traceFile.c_str());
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
  std::string traceFile, replayFile;
  for (int i = 2; i < argc; i += 2) {
    if (i + 1 >= argc) return MonkeyUsage();
    const char* opt = argv[i];
    const char* value = argv[i + 1];
    char* end = nullptr;
    if (std::strcmp(opt, "--seed") == 0) {
      seed = std::strtoull(value, &end, 10);
      haveSeed = end != value && *end == '\0';
      if (!haveSeed) return MonkeyUsage();
    } else if (std::strcmp(opt, "--frames") == 0) {
      frames = std::strtol(value, &end, 10);
      if (end == value || *end != '\0' || frames <= 0) return MonkeyUsage();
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
    replay = ParseTrace(text, error);
    if (!error.empty()) return std::fprintf(stderr, "%s: %s\n", replayFile.c_str(), error.c_str()), 2;
  }
  std::ofstream traceOut;
  Monkey monkey(seed);
  if (!traceFile.empty()) {
    traceOut.open(traceFile);
    if (!traceOut) return std::fprintf(stderr, "cannot write %s\n", traceFile.c_str()), 2;
    traceOut << "# patrol-sim monkey --seed " << seed << " --frames " << frames << '\n';
    monkey.traceOut = &traceOut;
  }
  monkey.Run(frames, replayFile.empty() ? nullptr : &replay);
  if (traceOut.is_open() && monkey.violation())
    traceOut << "# broken at frame " << monkey.violation()->frame << ": " << monkey.violation()->what << '\n';
  Report(monkey, traceFile);
  return monkey.violation() ? 1 : 0;
}

}  // namespace patrol::sim
