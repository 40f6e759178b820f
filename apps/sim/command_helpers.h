#pragma once
// Small helpers shared by the runner's command files: registering a command, reading numbers and switches, and
// writing numbers back the way failures report them.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/sim/runner.h"

namespace patrol::sim::commands {

using Args = std::vector<std::string>;

inline void Add(std::string key, std::string pattern, bool needsApp,
                std::function<void(Runner&, const Command&, const Args&)> run) {
  Runner::Register(CommandSpec{std::move(key), std::move(pattern), needsApp, std::move(run)});
}

inline double Num(const std::string& s) { return std::strtod(s.c_str(), nullptr); }
inline bool Near(double a, double b, double tol = 1e-4) { return std::fabs(a - b) <= tol; }

inline std::string Fmt(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// Checks a number read from the game against the command's expected one (within 1e-4).
inline void CheckNumber(Runner& r, const Command& c, double got, const std::string& want) {
  r.Check(c, Near(got, Num(want)), Fmt(got));
}

}  // namespace patrol::sim::commands
