// patrol-shot-check: checks screenshots of the desktop client.
//   varied FILE [MIN_COLOURS]            the picture is not blank: at least MIN_COLOURS colours (default 12)
//   darker DARK BRIGHT [MARGIN]          DARK's mean luminance is below BRIGHT's by more than MARGIN (default 10)
//   differs A B X Y W H [MIN]            the pictures differ in the rectangle by more than MIN per channel (default 8)
//   glows FILE X Y W H [MIN] [ABOVE]     at least MIN pixels (default 400) of the rectangle are brighter than its
//                                        mean luminance by ABOVE (default 70): lights standing out of a dark scene
//   black FILE X Y W H [MOST]            no pixel of the rectangle is brighter than luminance MOST (default 4)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "apps/desktop/image_stats.h"

using patrol::desktop::Picture;

namespace {

bool Load(const char* path, Picture& p) {
  if (p.Load(path)) return true;
  std::printf("cannot read %s\n", path);
  return false;
}

double Arg(int argc, char** argv, int i, double fallback) { return i < argc ? std::atof(argv[i]) : fallback; }

// The rectangle X Y W H given from argv[i] on.
patrol::Rect RectArg(char** argv, int i) {
  auto at = [&](int k) { return static_cast<float>(std::atof(argv[i + k])); };
  return {at(0), at(1), at(2), at(3)};
}

int Verdict(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "varied") == 0) {
    Picture p;
    if (!Load(argv[2], p)) return 1;
    int colours = patrol::desktop::ColourCount(p);
    int min = static_cast<int>(Arg(argc, argv, 3, 12));
    return Verdict(colours >= min, std::string(argv[2]) + " has " + std::to_string(colours) + " colours (at least " +
                                       std::to_string(min) + " wanted)");
  }
  if (argc >= 4 && std::strcmp(argv[1], "darker") == 0) {
    Picture dark, bright;
    if (!Load(argv[2], dark) || !Load(argv[3], bright)) return 1;
    double d = patrol::desktop::MeanLuminance(dark), b = patrol::desktop::MeanLuminance(bright);
    double margin = Arg(argc, argv, 4, 10);
    return Verdict(d + margin < b, std::string(argv[2]) + " luminance " + std::to_string(d) + " vs " + argv[3] + " " +
                                       std::to_string(b));
  }
  if (argc >= 8 && std::strcmp(argv[1], "differs") == 0) {
    Picture a, b;
    if (!Load(argv[2], a) || !Load(argv[3], b)) return 1;
    patrol::Rect r = RectArg(argv, 4);
    double diff = patrol::desktop::MeanDifference(a, b, r), min = Arg(argc, argv, 8, 8);
    return Verdict(diff > min,
                   "mean difference " + std::to_string(diff) + " (more than " + std::to_string(min) + " wanted)");
  }
  if (argc >= 7 && std::strcmp(argv[1], "glows") == 0) {
    Picture p;
    if (!Load(argv[2], p)) return 1;
    patrol::Rect r = RectArg(argv, 3);
    int min = static_cast<int>(Arg(argc, argv, 7, 400));
    double mean = patrol::desktop::MeanLuminance(p, r), above = Arg(argc, argv, 8, 70);
    int lit = patrol::desktop::PixelsBrighterThan(p, r, mean + above);
    return Verdict(lit >= min, std::string(argv[2]) + " has " + std::to_string(lit) + " pixels brighter than " +
                                   std::to_string(mean + above) + " (at least " + std::to_string(min) + " wanted)");
  }
  if (argc >= 7 && std::strcmp(argv[1], "black") == 0) {
    Picture p;
    if (!Load(argv[2], p)) return 1;
    patrol::Rect r = RectArg(argv, 3);
    double most = Arg(argc, argv, 7, 4);
    int seen = patrol::desktop::PixelsBrighterThan(p, r, most);
    return Verdict(seen == 0, std::string(argv[2]) + " has " + std::to_string(seen) + " pixels brighter than " +
                                  std::to_string(most) + " where it should be black");
  }
  std::fprintf(stderr,
               "usage: patrol-shot-check varied FILE [MIN] | darker DARK BRIGHT [MARGIN] | "
               "differs A B X Y W H [MIN] | glows FILE X Y W H [MIN] [ABOVE] | "
               "black FILE X Y W H [MOST]\n");
  return 2;
}
