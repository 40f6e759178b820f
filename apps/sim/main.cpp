// patrol-sim: runs the game headless, from scenario files or as a scripted demo.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/sim/demo.h"
#include "apps/sim/layout_check.h"
#include "apps/sim/load.h"
#include "apps/sim/monkey.h"
#include "apps/sim/runner.h"
#include "apps/sim/traffic.h"
#include "platform/log.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: patrol-sim run [--verbose] FILE|FOLDER...   run scenario files (a folder: its .scn files)\n"
               "       patrol-sim demo                      play a scripted road through the game\n"
               "       patrol-sim load --actors N --frames F  time the engine on N small actors\n"
               "       patrol-sim monkey --seed S --frames N [--trace FILE] [--replay FILE]  random play, checked\n"
               "       patrol-sim layout [--aspect W:H]     every screen checked for covered controls and long texts\n"
               "       patrol-sim traffic --cars N --minutes M [--seed S]  free roam with N traffic cars, counted\n");
}

// The scenario files an argument names: the file itself, or the ".scn" files of a folder in name order.
std::vector<std::string> ScenarioFiles(const std::string& arg) {
  // The error_code overloads keep a bad path from throwing here: a path that does not exist is no
  // directory, so it comes back as itself and RunFiles reports it as unreadable.
  std::error_code ec;
  if (!std::filesystem::is_directory(arg, ec)) return {arg};
  std::vector<std::string> files;
  // A folder that cannot be opened gives an end iterator, so the list stays empty and the caller
  // counts the argument as broken.
  for (const auto& entry : std::filesystem::directory_iterator(arg, ec))
    if (entry.path().extension() == ".scn" && !entry.is_directory(ec)) files.push_back(entry.path().string());
  // Directory order is unspecified; sorting by path gives the same run order each time.
  std::sort(files.begin(), files.end());
  return files;
}

// Works in two passes, first collecting paths and options, then running the files, so --verbose
// takes effect for all of them wherever it stands among the arguments.
int RunFiles(int argc, char** argv) {
  bool verbose = false;
  int passed = 0, failed = 0, broken = 0, files = 0;
  std::vector<std::string> paths;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--verbose") == 0) {
      verbose = true;
      continue;
    }
    // Counts arguments, not the files found: a lone empty folder ends with exit code 1 as broken,
    // and not with the usage text.
    ++files;
    std::vector<std::string> named = ScenarioFiles(argv[i]);
    if (named.empty()) {
      std::printf("ERROR %s: a folder without .scn files\n", argv[i]);
      ++broken;
    }
    paths.insert(paths.end(), named.begin(), named.end());
  }
  for (const std::string& path : paths) {
    patrol::Log::SetEcho(verbose);
    std::ifstream in(path);
    if (!in) {
      std::printf("ERROR %s: cannot read the file\n", path.c_str());
      ++broken;
      continue;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Each file gets its own Runner, whose counts are added to the totals after the run.
    patrol::sim::Runner runner;
    patrol::sim::Scenario scenario = patrol::sim::ParseScenario(path, text.str());
    // A scenario with errors is not run at all and adds one to `broken`, however many errors it
    // lists.
    auto errors = runner.Validate(scenario);
    if (!errors.empty()) {
      for (auto& e : errors) std::printf("ERROR %s:%d: %s\n", e.file.c_str(), e.line, e.message.c_str());
      ++broken;
      continue;
    }
    runner.Run(scenario);
    passed += runner.passed();
    failed += runner.failed();
  }
  if (files == 0) {
    Usage();
    return 2;
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  // With 5 passed, 0 failed and one unreadable file the exit code is still 1.
  return failed == 0 && broken == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "run") == 0) return RunFiles(argc, argv);
  // Takes no further arguments, so "demo x" falls through to the usage text and exit code 2.
  if (argc == 2 && std::strcmp(argv[1], "demo") == 0) return patrol::sim::RunDemo();
  if (argc >= 2 && std::strcmp(argv[1], "load") == 0) return patrol::sim::RunLoad(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "monkey") == 0) return patrol::sim::RunMonkey(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "layout") == 0) return patrol::sim::RunLayout(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "traffic") == 0) return patrol::sim::RunTraffic(argc, argv);
  Usage();
  return 2;
}
