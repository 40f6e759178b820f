/*
 * Measures what a frame costs with a given number of actors, each running a timed sequence and a
 * per-frame update. RunLoad reads the two counts, then estimates the memory needed by building a
 * small LoadWorld and refuses a world that wouldn't fit. The real LoadWorld launches its engine in
 * the constructor, with the actors linked in a ring, so only the frames after that are timed. The
 * mean time per frame and per actor is printed at the end.
 */
#include "apps/sim/load.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/log.h"

namespace patrol::sim {

void LoadActor::Start() { StartSequence("Flip", Flip()); }

void LoadActor::Update() {
  counter += Engine::Get().time().deltaTime;
  // The extra step depends on the flag that Flip toggles, so an actor's work changes over time.
  if (flag && target) counter += 1;
}

// Periods lie from 1 up to but not including 3, spread by index so that the actors don't all flip
// together. Index 0 gives 1; index 6 gives 2.22 mod 2 = 0.22, so 1.22.
double LoadActor::Period() const { return 1 + std::fmod(index * 0.37, 2.0); }

Sequence LoadActor::Flip() {
  for (;;) {
    // The wait comes first, so the first flip happens one full period after the start. It is also
    // what hands control back from the endless loop.
    co_await Wait(Period());
    flag = !flag;
    ++flips;
  }
}

LoadWorld::LoadWorld(int actors) {
  EngineConfig config;
  // The count is captured by value because the scene builder is stored in the config and outlives
  // this scope.
  config.buildList = {{"Load", [actors](Engine& e) {
                         std::vector<LoadActor*> all;
                         all.reserve(actors);
                         for (int i = 0; i < actors; ++i) {
                           auto* a = e.CreateObject("actor " + std::to_string(i))->AddComponent<LoadActor>();
                           a->index = i;
                           all.push_back(a);
                         }
                         // Linking needs a second pass, since an actor's target is created after
                         // it. With 3 actors the targets are 1, 2 and 0; a single actor targets
                         // itself.
                         for (int i = 0; i < actors; ++i) all[i]->target = &all[(i + 1) % actors]->gameObject();
                       }}};
  engine_ = std::make_unique<Engine>(std::move(config), host_);
  engine_->Launch();
}

LoadWorld::~LoadWorld() = default;

namespace {

bool PositiveInt(const char* text, int& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  // Rejects empty text, trailing characters as in "12x", and values outside 1 to 100 million. A
  // number too large for strtol is clamped to the limit of long, so it fails too. `out` is written
  // only on success.
  if (end == text || *end != '\0' || v <= 0 || v > 100'000'000) return false;
  out = static_cast<int>(v);
  return true;
}

int LoadUsage() {
  std::fprintf(stderr, "usage: patrol-sim load --actors N --frames F\n");
  return 2;
}

// Heap bytes one actor takes, measured on a small world.
double BytesPerActor() {
  constexpr int kProbe = 1000;
  auto used = [] {
#ifdef __EMSCRIPTEN__
    struct mallinfo m = ::mallinfo();  // the browser runtime's C library has only the older call
#else
    struct mallinfo2 m = ::mallinfo2();
#endif
    // Blocks that malloc maps separately are counted in hblkhd, not in uordblks, so the sum is
    // needed to cover large allocations.
    return static_cast<double>(m.uordblks + m.hblkhd);
  };
  double before = used();
  LoadWorld probe(kProbe);
  // The probe must still be alive at this second reading. The engine's own cost is shared out over
  // the 1000 actors, and the floor of 1 keeps the estimate positive.
  return std::max(1.0, (used() - before) / kProbe);
}

// Refuses, with what it would take, a world larger than the machine's memory.
bool FitsInMemory(int actors) {
  double needMb = BytesPerActor() * actors / (1024.0 * 1024.0);
  // This is all the physical memory installed, not what is free at the moment.
  double haveMb =
      static_cast<double>(::sysconf(_SC_PHYS_PAGES)) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
  if (needMb < haveMb) return true;
  std::fprintf(stderr, "patrol-sim load: %d actors need about %.0f MB of memory; this machine has %.0f MB\n", actors,
               needMb, haveMb);
  return false;
}

}  // namespace

int RunLoad(int argc, char** argv) {
  int actors = 0, frames = 0;
  for (int i = 2; i < argc; i += 2) {
    // Options come in pairs, so a name without a value ends here. A repeated option overwrites the
    // earlier value.
    if (i + 1 >= argc) return LoadUsage();
    int* into = std::strcmp(argv[i], "--actors") == 0   ? &actors
                : std::strcmp(argv[i], "--frames") == 0 ? &frames
                                                        : nullptr;
    if (!into || !PositiveInt(argv[i + 1], *into)) return LoadUsage();
  }
  // PositiveInt never stores 0, so a zero means the option was not given.
  if (actors == 0 || frames == 0) return LoadUsage();
  Log::SetEcho(false);
  if (!FitsInMemory(actors)) return 2;
  std::chrono::duration<double, std::micro> took{};
  try {
    LoadWorld world(actors);
    // The clock starts after the world is built and stops before it is destroyed, so neither is
    // part of the result.
    auto begin = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) world.Frame();
    took = std::chrono::steady_clock::now() - begin;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "patrol-sim load: %d actors need more memory than the machine gave (about %.0f MB)\n", actors,
                 BytesPerActor() * actors / (1024.0 * 1024.0));
    return 2;
  }
  // For example, 16000 us over 1000 frames is 16 us per frame, and with 1000 actors 16 ns per
  // actor and frame.
  double usPerFrame = took.count() / frames;
  std::printf("patrol: %d actors, %d frames, %.1f us/frame, %.1f ns/actor/frame\n", actors, frames, usPerFrame,
              usPerFrame * 1000.0 / actors);
  return 0;
}

}  // namespace patrol::sim
