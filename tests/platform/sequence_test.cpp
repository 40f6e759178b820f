/*
 * Runs coroutine sequences on a launched engine and checks when each of their steps happens. Steps
 * append entries to one shared journal; a test starts sequences by name, advances a counted number
 * of frames and compares the journal with the exact order it expects. Since a frame is 1/60 s,
 * waits turn into frame counts, and many tests check both sides of a due frame. The scheduler's
 * count of live sequences shows that ended or stopped ones are gone, not merely silent.
 */
#include "platform/sequence.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/engine_fixture.h"

namespace patrol::testing {
namespace {

using Strings = std::vector<std::string>;

// A behaviour whose sequences write their steps into the journal.
class Stepper : public Behaviour {
 public:
  // One entry before the wait and one after let a test tell a sequence that has begun from one
  // that has resumed.
  Sequence Scaled(double seconds) {
    Journal().push_back("scaled:1");
    co_await Wait(seconds);
    Journal().push_back("scaled:2");
  }
  Sequence Real(double seconds) {
    Journal().push_back("real:1");
    co_await WaitRealtime(seconds);
    Journal().push_back("real:2");
  }
  Sequence Frames() {
    Journal().push_back("frame:1");
    co_await NextFrame();
    Journal().push_back("frame:2");
    co_await NextFrame();
    Journal().push_back("frame:3");
  }
  // The stop comes from inside the running step, so the code up to the next co_await still runs
  // and writes stopper:2. The sequence ends at that co_await, and stopper:3 is not reached.
  Sequence StopsEverything() {
    Journal().push_back("stopper:1");
    co_await Wait(1);
    StopAllSequences();
    Journal().push_back("stopper:2 (same step, after the stop)");
    co_await Wait(1);
    Journal().push_back("stopper:3");
  }
  // Sequences that await others.
  Sequence Parent(double childSeconds) {
    Journal().push_back("parent:1");
    co_await Scaled(childSeconds);
    Journal().push_back("parent:2");
    co_await Wait(0.5);
    Journal().push_back("parent:3");
  }
  Sequence Grandparent() {
    Journal().push_back("grand:1");
    co_await Parent(0.5);
    Journal().push_back("grand:2");
  }
  // The co_return makes this a coroutine although it waits for nothing, so it ends within its
  // first step.
  Sequence Instant() {
    Journal().push_back("instant");
    co_return;
  }
  Sequence ParentOfInstant() {
    co_await Instant();
    Journal().push_back("after instant");
  }
  Sequence ParentOfStopper() {
    co_await StopsEverything();
    Journal().push_back("after stopper");
  }
  Sequence Until(std::function<bool()> done) {
    Journal().push_back("until:1");
    co_await WaitUntil(std::move(done));
    Journal().push_back("until:2");
  }
  // Has no end of its own, so it runs until something stops it. The name is taken by value because
  // the coroutine keeps its own copy across waits; a reference to a caller's temporary would
  // dangle after the first one.
  Sequence Forever(std::string name) {
    for (int i = 0;; ++i) {
      Journal().push_back(name + ":" + std::to_string(i));
      co_await Wait(1);
    }
  }
};

struct SequenceTest : ::testing::Test {
  EngineFixture f;
  Stepper* s = nullptr;
  Engine* e = nullptr;
  void SetUp() override {
    f.buildA = [](Engine& eng) { eng.CreateObject("stepper")->AddComponent<Stepper>(); };
    e = &f.Launch();
    s = e->FindByName("stepper")->GetComponent<Stepper>();
    // Drops whatever the launch wrote, so a test compares only entries made after this point.
    Journal().clear();
  }
};

TEST_F(SequenceTest, FirstStepRunsInsideTheStartingCall) {
  s->StartSequence("Scaled", s->Scaled(1));
  EXPECT_EQ(Journal(), (Strings{"scaled:1"}));
  EXPECT_TRUE(s->IsSequenceRunning("Scaled"));
}

TEST_F(SequenceTest, ScaledWaitResumesOnTheFrameItIsDueAndNotBefore) {
  s->StartSequence("Scaled", s->Scaled(0.5));
  // 29 frames make about 0.483 s, just short of the wait, so only the first entry is there.
  f.Frames(29);
  EXPECT_EQ(Journal().size(), 1u);
  f.Frames(1);  // 30 frames of 1/60 s: exactly 0.5 s
  EXPECT_EQ(Journal(), (Strings{"scaled:1", "scaled:2"}));
  EXPECT_FALSE(s->IsSequenceRunning("Scaled"));
  EXPECT_EQ(e->scheduler().Count(), 0u);
}

TEST_F(SequenceTest, AtTimeScaleZeroScaledWaitsStandStillAndRealTimeWaitsRun) {
  e->SetTimeScale(0);
  s->StartSequence("Scaled", s->Scaled(0.1));
  s->StartSequence("Real", s->Real(0.1));
  // 120 frames are far more than either 0.1 s wait needs, yet only the real-time one ends. With
  // the scale back at 1, the scaled wait still needs its full 6 frames.
  f.Frames(120);
  EXPECT_EQ(Journal(), (Strings{"scaled:1", "real:1", "real:2"}));
  e->SetTimeScale(1);
  f.Frames(6);
  EXPECT_EQ(Journal().back(), "scaled:2");
}

TEST_F(SequenceTest, ZeroWaitAndNextFrameResumeInALaterFrame) {
  s->StartSequence("Frames", s->Frames());
  s->StartSequence("Scaled", s->Scaled(0));
  EXPECT_EQ(Journal(), (Strings{"frame:1", "scaled:1"}));
  // A wait of zero seconds still costs one frame, just like NextFrame, and the two resume in the
  // order they were started.
  f.Frames(1);
  EXPECT_EQ(Journal(), (Strings{"frame:1", "scaled:1", "frame:2", "scaled:2"}));
  f.Frames(1);
  EXPECT_EQ(Journal().back(), "frame:3");
}

TEST_F(SequenceTest, AOneFrameWaitBegunInAnUpdateEndsInTheNextFrame) {
  auto* r = e->CreateObject("starter")->AddComponent<Recorder>("starter");
  // The callback runs on every update, so this flag keeps the sequence from being started again in
  // the second frame.
  bool started = false;
  r->onUpdate = [&](Recorder&) {
    if (started) return;
    started = true;
    s->StartSequence("Frames", s->Frames());
  };
  f.Frames(1);  // its first update starts the sequence; the first wait must not end after the updates of this frame
  EXPECT_EQ(f.Only("frame:"), (Strings{"frame:1"}));
  f.Frames(1);
  EXPECT_EQ(f.Only("frame:"), (Strings{"frame:1", "frame:2"}));
  EXPECT_EQ(e->scheduler().earlyResumes(), 0u);
}

TEST_F(SequenceTest, StopAllFromInsideASequenceEndsItAndItsSiblings) {
  s->StartSequence("Other", s->Forever("other"));
  s->StartSequence("Stopper", s->StopsEverything());
  // At frame 60 both waits are due. The sibling started first and writes other:1 before the
  // stopper resumes and stops everything; other:2, due at frame 120, does not come.
  f.Frames(180);
  EXPECT_EQ(Journal(), (Strings{"other:0", "stopper:1", "other:1", "stopper:2 (same step, after the stop)"}));
  EXPECT_EQ(e->scheduler().Count(), 0u);
}

TEST_F(SequenceTest, StopByNameLeavesTheOthersRunning) {
  s->StartSequence("A", s->Forever("a"));
  s->StartSequence("B", s->Forever("b"));
  s->StopSequence("A");
  f.Frames(60);
  EXPECT_EQ(Journal(), (Strings{"a:0", "b:0", "b:1"}));
}

TEST_F(SequenceTest, DestroyingTheOwnerWhileWaitingEndsItsSequences) {
  s->StartSequence("Scaled", s->Scaled(1));
  e->Destroy(&s->gameObject());
  // Twice the length of the wait, so a sequence that outlived its owner would have written
  // scaled:2 by now.
  f.Frames(120);
  EXPECT_EQ(Journal(), (Strings{"scaled:1"}));
  EXPECT_EQ(e->scheduler().Count(), 0u);
}

TEST_F(SequenceTest, AStoppedWaitDoesNotWakeTheSequenceThatTakesItsPlace) {
  s->StartSequence("Short", s->Scaled(0.1));
  s->StopSequence("Short");
  s->StartSequence("Long", s->Scaled(1));  // takes the stopped sequence's slot
  // Frame 30 lies after the stopped wait's due time of 0.1 s and before the new one's 1 s, so an
  // early wake would show here.
  f.Frames(30);
  EXPECT_EQ(Journal(), (Strings{"scaled:1", "scaled:1"})) << "the old 0.1 s wait must not resume the new one";
  f.Frames(30);
  EXPECT_EQ(Journal().back(), "scaled:2");
  EXPECT_EQ(e->scheduler().earlyResumes(), 0u);
}

TEST_F(SequenceTest, SequencesRunOnWhileTheirObjectIsHidden) {
  s->StartSequence("Scaled", s->Scaled(0.5));
  s->gameObject().SetActive(false);
  f.Frames(30);
  EXPECT_EQ(Journal().back(), "scaled:2");
}

TEST_F(SequenceTest, WaitsOfManySequencesResumeInDueOrder) {
  // Started first but due at frame 18, while the other is due at frame 6: due time decides the
  // order, not starting order, even between game time and real time.
  s->StartSequence("Late", s->Scaled(0.3));
  s->StartSequence("Early", s->Real(0.1));
  Journal().clear();
  f.Frames(30);
  EXPECT_EQ(Journal(), (Strings{"real:2", "scaled:2"}));
}

TEST_F(SequenceTest, AnAwaitedSequenceStartsAtOnceAndItsParentGoesOnInTheFrameItEnds) {
  s->StartSequence("Parent", s->Parent(0.5));
  EXPECT_EQ(Journal(), (Strings{"parent:1", "scaled:1"}));
  // A parent waiting on its child and the child itself each count as a live sequence.
  EXPECT_EQ(e->scheduler().Count(), 2u);
  f.Frames(29);
  EXPECT_EQ(Journal().size(), 2u);
  f.Frames(1);
  EXPECT_EQ(Journal(), (Strings{"parent:1", "scaled:1", "scaled:2", "parent:2"}));
  EXPECT_TRUE(s->IsSequenceRunning("Parent"));
  EXPECT_EQ(e->scheduler().Count(), 1u);
  // The parent's own 0.5 s wait starts at frame 30, when the child ended, so it is due at frame
  // 60.
  f.Frames(30);
  EXPECT_EQ(Journal().back(), "parent:3");
  EXPECT_EQ(e->scheduler().Count(), 0u);
  EXPECT_EQ(e->scheduler().earlyResumes(), 0u);
}

TEST_F(SequenceTest, AChildThatEndsInItsFirstStepLetsItsParentGoOnInTheSameStep) {
  s->StartSequence("Parent", s->ParentOfInstant());
  // No frame has been run: child and parent both finish inside the StartSequence call.
  EXPECT_EQ(Journal(), (Strings{"instant", "after instant"}));
  EXPECT_EQ(e->scheduler().Count(), 0u);
}

TEST_F(SequenceTest, StoppingAnAwaitingSequenceStopsEveryLevelBelowIt) {
  s->StartSequence("Grand", s->Grandparent());
  EXPECT_EQ(e->scheduler().Count(), 3u);
  // Stops well before the innermost wait is due at frame 30, so all three levels are still waiting
  // when the outermost is stopped by name.
  f.Frames(10);
  s->StopSequence("Grand");
  EXPECT_EQ(e->scheduler().Count(), 0u);
  f.Frames(120);
  EXPECT_EQ(Journal(), (Strings{"grand:1", "parent:1", "scaled:1"}));
}

TEST_F(SequenceTest, AChildThatStopsItsOwnersSequencesEndsItsParentToo) {
  s->StartSequence("Parent", s->ParentOfStopper());
  // The child resumes at frame 60 and stops its owner's sequences, the waiting parent among them.
  // The parent is ended rather than resumed, so "after stopper" is not written.
  f.Frames(180);
  EXPECT_EQ(Journal(), (Strings{"stopper:1", "stopper:2 (same step, after the stop)"}));
  EXPECT_EQ(e->scheduler().Count(), 0u);
}

TEST_F(SequenceTest, DestroyingTheOwnerEndsParentAndChild) {
  s->StartSequence("Parent", s->Parent(1));
  e->Destroy(&s->gameObject());
  f.Frames(120);
  EXPECT_EQ(Journal(), (Strings{"parent:1", "scaled:1"}));
  EXPECT_EQ(e->scheduler().Count(), 0u);
}

TEST_F(SequenceTest, WaitUntilAsksOnceAFrameAndGoesOnInTheFrameItHolds) {
  int asked = 0;
  bool open = false;
  // The condition captures by reference, so it sees later changes to open. It is asked once in the
  // starting call and once in each frame: 1, then 4 after three frames, then 5 in the frame where
  // it holds.
  s->StartSequence("Until", s->Until([&] {
    ++asked;
    return open;
  }));
  EXPECT_EQ(Journal(), (Strings{"until:1"}));
  EXPECT_EQ(asked, 1);
  e->SetTimeScale(0);  // frames, not game time
  f.Frames(3);
  EXPECT_EQ(asked, 4);
  EXPECT_EQ(Journal().size(), 1u);
  open = true;
  f.Frames(1);
  EXPECT_EQ(Journal(), (Strings{"until:1", "until:2"}));
  EXPECT_EQ(asked, 5);
  EXPECT_EQ(e->scheduler().Count(), 0u);
}

TEST_F(SequenceTest, WaitUntilThatHoldsAlreadyDoesNotWait) {
  s->StartSequence("Until", s->Until([] { return true; }));
  // Both entries are there without a frame having run.
  EXPECT_EQ(Journal(), (Strings{"until:1", "until:2"}));
}

}  // namespace
}  // namespace patrol::testing
