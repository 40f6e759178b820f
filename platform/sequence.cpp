#include "platform/sequence.h"

#include <algorithm>
#include <exception>

#include "platform/behaviour.h"
#include "platform/log.h"

namespace patrol {
namespace {
// A wait is over once its clock has reached the due time; the tolerance absorbs the rounding of summed frame steps.
constexpr double kDueTolerance = 1e-6;
}  // namespace

void Sequence::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Timed sequence stopped by an error: ") + e.what());
  } catch (...) {
    Log::Error("Timed sequence stopped by an error");
  }
}

void Wait::await_suspend(Sequence::Handle h) const { h.promise().scheduler->ScheduleScaled(h.promise().id, seconds); }
void WaitRealtime::await_suspend(Sequence::Handle h) const {
  h.promise().scheduler->ScheduleRealtime(h.promise().id, seconds);
}
void NextFrame::await_suspend(Sequence::Handle h) const { h.promise().scheduler->ScheduleNextFrame(h.promise().id); }

bool Sequence::Awaiter::await_suspend(Handle parent) {
  return parent.promise().scheduler->StartChild(parent.promise().id, std::move(child));
}

Sequence WaitUntil(std::function<bool()> done) {
  while (!done()) co_await NextFrame();
}

Scheduler::~Scheduler() {
  for (Record& r : records_) {
    if (r.handle) r.handle.destroy();
  }
}

Scheduler::Record* Scheduler::Find(SequenceId id) {
  if (id.slot >= records_.size()) return nullptr;
  Record& r = records_[id.slot];
  return (r.handle && r.generation == id.generation) ? &r : nullptr;
}

const Scheduler::Record* Scheduler::Find(SequenceId id) const { return const_cast<Scheduler*>(this)->Find(id); }

SequenceId Scheduler::Start(Behaviour* owner, std::string_view name, Sequence sequence) {
  Sequence::Handle handle = sequence.Release();
  if (!handle) return {};
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
  }
  Record& r = records_[slot];
  r.handle = handle;
  r.owner = owner;
  r.name = std::string(name);
  r.running = false;
  r.stopped = false;
  r.parent = r.child = SequenceId{};
  r.notBeforeScaled = r.notBeforeReal = 0;  // a reused slot keeps nothing of its last wait
  r.notBeforeFrame = 0;
  SequenceId id{slot, r.generation};
  handle.promise().scheduler = this;
  handle.promise().id = id;
  ++live_;
  if (owner) owner->sequences_.push_back(id);
  Resume(id);
  return id;
}

void Scheduler::Resume(SequenceId id) {
  Record* r = Find(id);
  if (!r || r->stopped) return;
  if (scaledNow_ + kDueTolerance < r->notBeforeScaled || realNow_ + kDueTolerance < r->notBeforeReal ||
      frame_ < r->notBeforeFrame) {
    ++earlyResumes_;
    Log::Error("A timed sequence \"" + r->name + "\" resumed before its wait was over");
  }
  r->notBeforeScaled = r->notBeforeReal = 0;
  r->notBeforeFrame = 0;
  r->running = true;
  Sequence::Handle h = r->handle;
  h.resume();
  r = &records_[id.slot];  // the resumed step may have started sequences and moved the records
  r->running = false;
  if (!r->stopped && !h.done()) return;
  bool finished = !r->stopped;
  SequenceId parent = r->parent;
  Free(id);
  if (Record* p = Find(parent)) {
    p->child = SequenceId{};
    if (finished) Resume(parent);  // a child that ends lets its parent go on in the same frame
  }
}

bool Scheduler::StartChild(SequenceId parent, Sequence child) {
  const Record* p = Find(parent);
  if (!p) return false;
  SequenceId id = Start(p->owner, std::string(p->name), std::move(child));
  Record* r = Find(parent);  // the child's first step may have moved the records
  if (r && r->stopped) return true;
  if (!IsRunning(id)) return false;
  r->child = id;
  Find(id)->parent = parent;
  return true;
}

void Scheduler::Free(SequenceId id) {
  Record& r = records_[id.slot];
  r.handle.destroy();
  r.handle = nullptr;
  if (r.owner) std::erase(r.owner->sequences_, id);
  r.owner = nullptr;
  r.name.clear();
  ++r.generation;
  freeSlots_.push_back(id.slot);
  --live_;
}

void Scheduler::Stop(SequenceId id) {
  Record* r = Find(id);
  if (!r || r->stopped) return;
  r->stopped = true;
  SequenceId parent = r->parent, child = r->child;
  if (!r->running) Free(id);
  Stop(child);
  Stop(parent);
}

void Scheduler::StopNamed(const Behaviour* owner, std::string_view name) {
  if (!owner) return;
  std::vector<SequenceId> ids = owner->sequences_;
  for (SequenceId id : ids) {
    const Record* r = Find(id);
    if (r && r->name == name) Stop(id);
  }
}

void Scheduler::StopAll(const Behaviour* owner) {
  if (!owner) return;
  std::vector<SequenceId> ids = owner->sequences_;
  for (SequenceId id : ids) Stop(id);
}

bool Scheduler::IsRunning(SequenceId id) const {
  const Record* r = Find(id);
  return r && !r->stopped;
}

bool Scheduler::IsRunning(const Behaviour* owner, std::string_view name) const {
  if (!owner) return false;
  for (SequenceId id : owner->sequences_) {
    const Record* r = Find(id);
    if (r && !r->stopped && r->name == name) return true;
  }
  return false;
}

void Scheduler::SetClocks(double scaledNow, double realNow, uint64_t frame) {
  scaledNow_ = scaledNow;
  realNow_ = realNow;
  frame_ = frame;
}

void Scheduler::Push(Heap& heap, double due, SequenceId id) { heap.push(Entry{due, order_++, frame_, id}); }

// Each wait notes on the sequence when it may end, so a resume can be checked against the sequence's own record.
void Scheduler::ScheduleScaled(SequenceId id, double seconds) {
  double due = scaledNow_ + std::max(0.0, seconds);
  if (Record* r = Find(id)) {
    r->notBeforeScaled = due;
    r->notBeforeFrame = frame_ + 1;
  }
  Push(scaled_, due, id);
}
void Scheduler::ScheduleRealtime(SequenceId id, double seconds) {
  double due = realNow_ + std::max(0.0, seconds);
  if (Record* r = Find(id)) {
    r->notBeforeReal = due;
    r->notBeforeFrame = frame_ + 1;
  }
  Push(realtime_, due, id);
}
void Scheduler::ScheduleNextFrame(SequenceId id) {
  if (Record* r = Find(id)) r->notBeforeFrame = frame_ + 1;
  nextFrame_.emplace_back(id, frame_);
}

void Scheduler::DrainHeap(Heap& heap, double now) {
  while (!heap.empty()) {
    const Entry& top = heap.top();
    // Entries made in this frame have due >= now, and all that tie with them were made later: none may run yet.
    if (top.due > now + kDueTolerance || top.frame >= frame_) break;
    SequenceId id = top.id;
    heap.pop();
    Resume(id);
  }
}

void Scheduler::ResumeDue() {
  // A one-frame wait begun in this frame (in a start or an update) goes on in the next one, not after the updates.
  std::vector<std::pair<SequenceId, uint64_t>> frameWaits;
  frameWaits.swap(nextFrame_);
  for (const auto& [id, since] : frameWaits) {
    if (since >= frame_)
      nextFrame_.emplace_back(id, since);
    else
      Resume(id);
  }
  DrainHeap(scaled_, scaledNow_);
  DrainHeap(realtime_, realNow_);
}

}  // namespace patrol
