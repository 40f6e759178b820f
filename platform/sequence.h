#pragma once
// Timed sequences: coroutines owned by a behaviour that run in steps separated by waits.
//
//   Sequence LOADING() {
//     Show(loadingpnl);
//     co_await Wait(5);          // scaled game seconds; stands still at time scale 0
//     co_await WaitRealtime(1);  // unscaled real seconds
//     co_await NextFrame();      // exactly one frame
//   }
//   StartSequence("LOADING", LOADING());   // the first step runs inside this call
//
// A sequence can await another: `co_await LoadingBeat();` runs the child at once, under the same owner and name,
// and goes on in the frame the child ends. Stopping either stops both; so does stopping all of the owner's.
// `co_await WaitUntil(predicate)` asks the predicate now and then once a frame, and goes on when it holds.
//
// Sequences belong to their behaviour, not to its object's visibility: they run on while the object or its
// behaviour is hidden or disabled, and end only when stopped or when the behaviour is destroyed (a scene load
// destroys every behaviour of the old scene).
#include <coroutine>
#include <functional>
#include <cstdint>
#include <queue>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace patrol {

class Behaviour;
class Scheduler;

// Identifies one started sequence; stays invalid once the sequence has ended.
struct SequenceId {
  uint32_t slot = UINT32_MAX;
  uint32_t generation = 0;
  bool operator==(const SequenceId&) const = default;
};

class Sequence {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    SequenceId id;

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Sequence& operator=(Sequence&&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

  // Awaiting a sequence runs it as a child of the awaiting one.
  struct Awaiter {
    Sequence& child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{*this}; }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_;
};

// Waits this many seconds of scaled game time.
struct Wait {
  double seconds;
  constexpr Wait(double s) : seconds(s) {}  // spelled out: not every compiler builds aggregates from ( )
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits this many seconds of unscaled real time (runs on while the game is paused).
struct WaitRealtime {
  double seconds;
  constexpr WaitRealtime(double s) : seconds(s) {}  // spelled out: not every compiler builds aggregates from ( )
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits, a frame at a time, until `done` holds; no wait at all when it holds already.
Sequence WaitUntil(std::function<bool()> done);

// Keeps the waiting sequences by due time, so a frame touches only the sequences that are due.
class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Starts a sequence for its owner and runs its first step at once.
  SequenceId Start(Behaviour* owner, std::string_view name, Sequence sequence);
  // Starts `child` for the owner and under the name of `parent`, and runs its first step at once; true when the
  // parent is to wait for it (the child is still running, or the parent was stopped meanwhile).
  bool StartChild(SequenceId parent, Sequence child);
  // Ends a sequence, the sequence it runs as a child and the one that awaits it: none of their remaining steps
  // run. Safe from inside the sequence itself.
  void Stop(SequenceId id);
  void StopNamed(const Behaviour* owner, std::string_view name);
  void StopAll(const Behaviour* owner);
  bool IsRunning(SequenceId id) const;
  bool IsRunning(const Behaviour* owner, std::string_view name) const;
  size_t Count() const { return live_; }
  // Resumes that came before their wait was over (by the sequence's own record of it); zero unless the scheduler
  // is broken.
  uint64_t earlyResumes() const { return earlyResumes_; }

  // Clock readings of the frame in progress.
  void SetClocks(double scaledNow, double realNow, uint64_t frame);
  // Resumes, in due order, every sequence whose wait has passed in this frame.
  void ResumeDue();

  void ScheduleScaled(SequenceId id, double seconds);
  void ScheduleRealtime(SequenceId id, double seconds);
  void ScheduleNextFrame(SequenceId id);

 private:
  struct Record {
    Sequence::Handle handle;
    Behaviour* owner = nullptr;
    std::string name;
    uint32_t generation = 0;
    bool running = false;
    bool stopped = false;
    SequenceId parent;  // the sequence awaiting this one
    SequenceId child;   // the sequence this one awaits
    // The earliest moment the current wait lets the sequence go on, on each clock.
    double notBeforeScaled = 0;
    double notBeforeReal = 0;
    uint64_t notBeforeFrame = 0;
  };
  struct Entry {
    double due;
    uint64_t order;
    uint64_t frame;
    SequenceId id;
    bool operator>(const Entry& o) const { return due != o.due ? due > o.due : order > o.order; }
  };
  using Heap = std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>>;

  Record* Find(SequenceId id);
  const Record* Find(SequenceId id) const;
  void Resume(SequenceId id);
  void Free(SequenceId id);
  void Push(Heap& heap, double due, SequenceId id);
  void DrainHeap(Heap& heap, double now);

  std::vector<Record> records_;
  std::vector<uint32_t> freeSlots_;
  Heap scaled_;
  Heap realtime_;
  std::vector<std::pair<SequenceId, uint64_t>> nextFrame_;  // with the frame in which each wait began
  double scaledNow_ = 0;
  double realNow_ = 0;
  uint64_t frame_ = 0;
  uint64_t order_ = 0;
  size_t live_ = 0;
  uint64_t earlyResumes_ = 0;
};

}  // namespace patrol
