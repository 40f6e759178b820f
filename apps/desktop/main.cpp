// patrol: the game in a window.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "apps/desktop/client.h"

namespace {

// Returns the exit code, so that main can write `return Usage()`.
int Usage() {
  std::fprintf(stderr,
               "usage: patrol [--stats] [--quit-after SECONDS]           play the game\n"
               "       patrol --screenshot FILE --at SECONDS [--scenario FILE | --demo]\n"
               "                                                       write what the game shows then to a PNG\n"
               "       patrol [--stats] --scenario FILE | --demo          watch a scenario or the demo play\n"
               "       patrol --record-audio FILE.wav --scenario FILE | --demo\n"
               "                                                       write its sound to a WAV file, at full speed\n"
               "       patrol --tour DIR                                 the photo tour from a fresh install: a PNG\n"
               "                                                       per stop and DIR/index.html\n"
               "       any of them with --size WxH                     the window's size (1280x720 unless told)\n");
  return 2;
}

// The extra %c catches trailing text: "1280x720" converts two items and passes, "1280x720p"
// converts three and is refused. The output may already be changed when this returns false, which
// does no harm as main then quits.
bool Size(const char* text, int& w, int& h) {
  char tail = 0;
  return std::sscanf(text, "%dx%d%c", &w, &h, &tail) == 2 && w >= 320 && h >= 240 && w <= 7680 && h <= 4320;
}

// Refuses text with no number at its start, text left over after it, and negative values; NaN
// fails the last comparison too.
bool Number(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end != text && *end == '\0' && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  patrol::desktop::Options o;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // An option that lacks its value matches no branch below and ends in the usage text.
    bool hasValue = i + 1 < argc;
    if (std::strcmp(a, "--screenshot") == 0 && hasValue) {
      o.screenshot = argv[++i];
    } else if (std::strcmp(a, "--at") == 0 && hasValue) {
      if (!Number(argv[++i], o.at)) return Usage();
    } else if (std::strcmp(a, "--scenario") == 0 && hasValue) {
      o.scenario = argv[++i];
    } else if (std::strcmp(a, "--record-audio") == 0 && hasValue) {
      o.recordAudio = argv[++i];
    } else if (std::strcmp(a, "--tour") == 0 && hasValue) {
      o.tour = argv[++i];
    } else if (std::strcmp(a, "--demo") == 0) {
      o.demo = true;
    } else if (std::strcmp(a, "--size") == 0 && hasValue) {
      if (!Size(argv[++i], o.width, o.height)) return Usage();
    } else if (std::strcmp(a, "--stats") == 0) {
      o.stats = true;
    } else if (std::strcmp(a, "--quit-after") == 0 && hasValue) {
      if (!Number(argv[++i], o.quitAfter)) return Usage();
    } else {
      return Usage();
    }
  }
  // These checks wait until the whole command line is read, so the order of options does not
  // matter.
  if (o.scenario && o.demo) return Usage();
  // Recording needs a scenario or the demo to run. As the tour refuses both, this also rules out
  // recording a tour.
  if (o.recordAudio && (o.screenshot || !(o.scenario || o.demo))) return Usage();
  // The tour is settled first; after it, anything scripted goes to RunScripted, and a plain start
  // is the interactive game.
  if (o.tour) return o.screenshot || o.scenario || o.demo ? Usage() : patrol::desktop::RunTour(o);
  if (o.screenshot || o.scenario || o.demo) return patrol::desktop::RunScripted(o);
  return patrol::desktop::RunInteractive(o);
}
