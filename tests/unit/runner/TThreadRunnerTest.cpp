// Click sessions and playback on a runner thread of their own, in real time:
// the input is sent from that thread, the reports reach this one queued, a
// stop is final once it returns, and held buttons are let go at a stop and
// at destruction. Bounds are loose: they tell a working runner from a broken
// one; bench/ measures the timing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/TClickSession.h"
#include "macros/TMacroPlayer.h"
#include "platform/linux/TThreadRunner.h"
#include "support/FakePlatform.h"
#include "support/QtApp.h"

namespace {

enum class TKind { kMove, kPress, kRelease, kPressKey, kReleaseKey, kScroll };

struct TSent {
  TKind Kind;
  std::thread::id Thread;
};

// Records every call with the thread that made it; read from any thread.
class TThreadLog : public TInputSink {
 public:
  void MoveTo(TPoint) override { Add(TKind::kMove); }
  void Press(TMouseButton) override { Add(TKind::kPress); }
  void Release(TMouseButton) override { Add(TKind::kRelease); }
  void PressKey(TKeyCode) override { Add(TKind::kPressKey); }
  void ReleaseKey(TKeyCode) override { Add(TKind::kReleaseKey); }
  void Scroll(TScrollAxis, std::int32_t) override { Add(TKind::kScroll); }
  bool SendsKeys() const override { return KeysSent; }
  std::atomic<bool> KeysSent{true};
  // Kept apart from what was sent: a warm-up sends nothing.
  void WarmUp(bool) override {
    const std::lock_guard Lock(FMutex);
    FWarmUps.push_back({FSent.size(), std::this_thread::get_id()});
  }
  struct TWarmUpAt {
    std::size_t SentBefore;  // how many inputs had gone out by then
    std::thread::id Thread;
  };
  // How many inputs had gone out when the display was last settled.
  void Settle() override {
    const std::lock_guard Lock(FMutex);
    FSettledAfter = FSent.size();
  }
  std::size_t SettledAfter() const {
    const std::lock_guard Lock(FMutex);
    return FSettledAfter;
  }
  std::vector<TWarmUpAt> WarmUps() const {
    const std::lock_guard Lock(FMutex);
    return FWarmUps;
  }
  std::vector<TSent> Sent() const {
    const std::lock_guard Lock(FMutex);
    return FSent;
  }
  std::size_t Count(TKind AKind) const {
    std::size_t N = 0;
    for (const TSent& Entry : Sent()) N += Entry.Kind == AKind;
    return N;
  }

 private:
  void Add(TKind AKind) {
    const std::lock_guard Lock(FMutex);
    FSent.push_back({AKind, std::this_thread::get_id()});
  }
  mutable std::mutex FMutex;
  std::vector<TSent> FSent;
  std::vector<TWarmUpAt> FWarmUps;
  std::size_t FSettledAfter = 0;
};

// Handles this thread's events until APredicate holds or ATimeoutMs pass.
bool RunUntil(const std::function<bool()>& APredicate, int ATimeoutMs = 3000) {
  const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
  while (!APredicate()) {
    if (std::chrono::steady_clock::now() > End) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void RunFor(int AMs) {
  RunUntil([] { return false; }, AMs);
}

class TThreadRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureQtApp(); }

  // The log outlives the runner, which sends its last input as it ends.
  TThreadLog* Log = new TThreadLog;
  std::unique_ptr<TThreadRunner> Runner{
      std::make_unique<TThreadRunner>(std::unique_ptr<TInputSink>(Log))};
  TFakePointer Pointer;
  const std::thread::id TestThread = std::this_thread::get_id();

  bool AllFromRunner() const {
    for (const TSent& Entry : Log->Sent())
      if (Entry.Thread == TestThread) return false;
    return !Log->Sent().empty();
  }
};

TEST_F(TThreadRunnerTest, TheRepeatCountIsExactAndItsEndReachesTheWindowThread) {
  TClickSession Session(*Runner, Pointer);
  TClickOptions Options;
  Options.IntervalMs = 2;
  Options.RepeatLimited = true;
  Options.RepeatCount = 7;
  Session.SetOptions(Options);
  int Finished = 0;
  Session.OnFinished = [&](TSessionEnd, std::uint64_t ACount) {
    EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    EXPECT_EQ(ACount, 7u);
    EXPECT_TRUE(Session.IsRunning()) << "still running for the window's stop text";
    ++Finished;
    Session.Stop();
  };
  ASSERT_TRUE(Session.Start());
  ASSERT_TRUE(RunUntil([&] { return Finished > 0; }));
  RunFor(30);
  EXPECT_EQ(Finished, 1);
  EXPECT_FALSE(Session.IsRunning());
  EXPECT_EQ(Log->Count(TKind::kPress), 7u);
  EXPECT_EQ(Log->Count(TKind::kRelease), 7u);
  EXPECT_TRUE(AllFromRunner());
}

// The session and the player ask from the window's thread; the sink must
// be readied on the thread that sends, before the first deadline.
TEST_F(TThreadRunnerTest, TheWarmUpRunsOnTheRunnerThreadBeforeTheFirstInput) {
  TClickSession Session(*Runner, Pointer);
  TClickOptions Options;
  Options.IntervalMs = 20;
  Options.RepeatLimited = true;
  Options.RepeatCount = 2;
  Session.SetOptions(Options);
  int Finished = 0;
  Session.OnFinished = [&](TSessionEnd, std::uint64_t) {
    ++Finished;
    Session.Stop();
  };
  ASSERT_TRUE(Session.Start());
  ASSERT_TRUE(RunUntil([&] { return Finished > 0; }));
  TRecordedMacro Macro;
  Macro.Events() = {{30, mekMove, 5, 5, -1}, {40, mekKeyDown, 0, 0, 30}, {50, mekKeyUp, 0, 0, 30}};
  TMacroPlayer Player(*Runner);
  bool Played = false;
  Player.OnFinished = [&] { Played = true; };
  const std::size_t BeforePlayback = Log->Sent().size();
  Player.Play(Macro, false, 1);
  ASSERT_TRUE(RunUntil([&] { return Played; }));

  const std::vector<TThreadLog::TWarmUpAt> WarmUps = Log->WarmUps();
  ASSERT_EQ(WarmUps.size(), 2u) << "one for the session, one for the playback";
  EXPECT_EQ(WarmUps[0].SentBefore, 0u);
  EXPECT_EQ(WarmUps[1].SentBefore, BeforePlayback);
  for (const TThreadLog::TWarmUpAt& WarmUp : WarmUps) EXPECT_NE(WarmUp.Thread, TestThread);
  EXPECT_EQ(Log->Count(TKind::kPress), 2u);
  EXPECT_EQ(Log->Count(TKind::kPressKey), 1u);
}

TEST_F(TThreadRunnerTest, NoClickComesAfterAStopHasReturned) {
  TClickSession Session(*Runner, Pointer);
  TClickOptions Options;
  Options.IntervalMs = 1;
  Session.SetOptions(Options);
  for (int Round = 0; Round < 40; ++Round) {
    ASSERT_TRUE(Session.Start());
    std::this_thread::sleep_for(std::chrono::microseconds(500 + 97 * Round));
    Session.Stop();
    const std::size_t AtStop = Log->Sent().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
    ASSERT_EQ(Log->Sent().size(), AtStop) << "round " << Round;
    ASSERT_EQ(Log->Count(TKind::kPress), Log->Count(TKind::kRelease));
  }
  EXPECT_GT(Log->Count(TKind::kPress), 0u);
}

struct THoldCase {
  const char* Name;
  bool Destroy;  // else a stop
};

TEST_F(TThreadRunnerTest, AHeldButtonIsLetGoAtOnceByTheRunnerThread) {
  const THoldCase Cases[] = {{"stop", false}, {"destruction", true}};
  for (const THoldCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    auto Session = std::make_unique<TClickSession>(*Runner, Pointer);
    TClickOptions Options;
    Options.IntervalMs = 5;
    Options.Kind = TClickKind::ckHold;
    Options.HoldMs = 10000;
    Session->SetOptions(Options);
    const std::size_t Before = Log->Count(TKind::kRelease);
    ASSERT_TRUE(Session->Start());
    ASSERT_TRUE(RunUntil([&] { return Session->IsHolding(); }));
    if (Case.Destroy)
      Session.reset();
    else
      Session->Stop();
    ASSERT_TRUE(RunUntil([&] { return Log->Count(TKind::kRelease) > Before; }, 1000))
        << "released at the stop, not after the hold";
    RunFor(30);
    EXPECT_EQ(Log->Count(TKind::kPress), Log->Count(TKind::kRelease));
    EXPECT_TRUE(AllFromRunner());
  }
}

TEST_F(TThreadRunnerTest, AReportOfAStoppedSessionIsDropped) {
  TClickSession Session(*Runner, Pointer);
  TClickOptions Options;
  Options.IntervalMs = 1;
  Options.RepeatLimited = true;
  Options.RepeatCount = 1;
  Session.SetOptions(Options);
  int Finished = 0;
  Session.OnFinished = [&](TSessionEnd, std::uint64_t) { ++Finished; };
  ASSERT_TRUE(Session.Start());
  // The limit is reached and its report queued, but not yet handled.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  ASSERT_EQ(Log->Count(TKind::kPress), 1u);
  Session.Stop();
  Options.RepeatLimited = false;
  Session.SetOptions(Options);
  ASSERT_TRUE(Session.Start());
  RunFor(30);
  EXPECT_EQ(Finished, 0) << "the first session's end must not end the second";
  EXPECT_TRUE(Session.IsRunning());
  Session.Stop();
}

TEST_F(TThreadRunnerTest, PlaybackReportsEachRunThenTheEndInOrder) {
  TRecordedMacro Macro;
  Macro.Events() = {{1, mekMove, 10, 10, -1}, {2, mekDown, 10, 10, 0}, {3, mekUp, 10, 10, 0}};
  TMacroPlayer Player(*Runner);
  std::vector<std::string> Reports;
  Player.OnRunDone = [&] {
    EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    Reports.push_back("run");
  };
  Player.OnFinished = [&] {
    EXPECT_FALSE(Player.IsPlaying());
    Reports.push_back("end");
  };
  Player.Play(Macro, false, 2);
  ASSERT_TRUE(RunUntil([&] { return Reports.size() == 3; }));
  EXPECT_EQ(Reports, (std::vector<std::string>{"run", "run", "end"}));
  EXPECT_EQ(Log->Count(TKind::kPress), 2u);
  EXPECT_EQ(Log->Count(TKind::kRelease), 2u);
  EXPECT_TRUE(AllFromRunner());
}

TEST_F(TThreadRunnerTest, AStopDuringPlaybackLetsGoAndDropsWhatWasOnItsWay) {
  TRecordedMacro Macro;
  Macro.Events() = {{1, mekDown, 10, 10, 1}, {60000, mekUp, 10, 10, 1}};
  TMacroPlayer Player(*Runner);
  int Reports = 0;
  Player.OnRunDone = [&] { ++Reports; };
  Player.OnFinished = [&] { ++Reports; };
  Player.Play(Macro, true, 1);
  ASSERT_TRUE(RunUntil([&] { return Log->Count(TKind::kPress) == 1; }));
  Player.Stop();
  ASSERT_TRUE(RunUntil([&] { return Log->Count(TKind::kRelease) == 1; }, 1000));
  RunFor(30);
  EXPECT_EQ(Reports, 0);
  EXPECT_TRUE(AllFromRunner());
}

// Keys and the wheel take the runner's way to the real sink, and a key held
// at a stop is let go there too.
TEST_F(TThreadRunnerTest, KeysAndTheWheelGoFromTheRunnerThread) {
  TRecordedMacro Macro;
  Macro.Events() = {
      {1, mekWheel, 10, 10, 120}, {2, mekKeyDown, 10, 10, 30}, {60000, mekKeyUp, 10, 10, 30}};
  TMacroPlayer Player(*Runner);
  Player.Play(Macro, false, 1);
  ASSERT_TRUE(RunUntil([&] { return Log->Count(TKind::kPressKey) == 1; }));
  Player.Stop();
  ASSERT_TRUE(RunUntil([&] { return Log->Count(TKind::kReleaseKey) == 1; }, 1000));
  EXPECT_EQ(Log->Count(TKind::kScroll), 1u);
  EXPECT_TRUE(AllFromRunner());
}

// A stop's releases are queued to the runner's thread; the window waits
// for them to be sent and settled before it takes the focus, else the key
// up reaches our window instead of the program that had the key down.
TEST_F(TThreadRunnerTest, SettleReturnsOnceAStopsReleasesAreSentAndSettled) {
  TRecordedMacro Macro;
  Macro.Events() = {{1, mekKeyDown, 10, 10, 30}, {60000, mekKeyUp, 10, 10, 30}};
  TMacroPlayer Player(*Runner);
  Player.Play(Macro, false, 1);
  ASSERT_TRUE(RunUntil([&] { return Log->Count(TKind::kPressKey) == 1; }));
  Player.Stop();
  Runner->Settle();
  // No waiting here: Settle has.
  EXPECT_EQ(Log->Count(TKind::kReleaseKey), 1u);
  EXPECT_EQ(Log->SettledAfter(), Log->Sent().size());
  EXPECT_TRUE(AllFromRunner());
}

// The window asks on its own thread whether keys go anywhere.
TEST_F(TThreadRunnerTest, WhetherKeysAreSentIsTheRealSinksAnswer) {
  EXPECT_TRUE(Runner->Input().SendsKeys());
  Log->KeysSent = false;
  EXPECT_FALSE(Runner->Input().SendsKeys());
}

}  // namespace
