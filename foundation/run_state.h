#pragma once
// Process-wide values that outlive every scene load (the main menu shows them to reflection under its own name).

namespace patrol {

struct RunState {
  // Level counter of the current run, raised by each next-level step of the gameplay scene, up to 4.
  static inline int levelno = 0;
};

}  // namespace patrol
