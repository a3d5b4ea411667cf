// Macro playback through the real X11 input path: the player plays a macro
// file with the X11 sink and the steady clock, and an independent X client
// sees the moves and clicks land at the recorded positions, in order, with
// the recorded pauses.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <vector>

#include "platform/TEventLoopRunner.h"
#include "macros/RecordedMacro.h"
#include "macros/TMacroPlayer.h"
#include "platform/linux/TSteadyClock.h"
#include "platform/x11/TX11InputSink.h"
#include "support/QtApp.h"
#include "support/TXWatcher.h"
#include "support/TXvfb.h"

namespace {

struct TSeen {
  TXEventKind Kind;
  int Button;
  int X;
  int Y;
  std::uint32_t AtMs;  // the recorded offset it stands for
  bool operator==(const TSeen& A) const {
    return Kind == A.Kind && Button == A.Button && X == A.X && Y == A.Y;
  }
};

void PrintTo(const TSeen& ASeen, std::ostream* AOut) {
  static const char* Kinds[] = {"press", "release", "motion"};
  *AOut << "{" << Kinds[int(ASeen.Kind)] << " " << ASeen.Button << " at (" << ASeen.X << ", "
        << ASeen.Y << ")}";
}

// What the desktop shows for one run of the macro below, leaving out motion
// to where the pointer already is (a press or release is preceded by a move
// to its point, which the server reports even when nothing moves).
const std::vector<TSeen> SeenPerRun = {
    {TXEventKind::xekMotion, 0, 100, 100, 200},   {TXEventKind::xekMotion, 0, 300, 200, 400},
    {TXEventKind::xekPress, 1, 300, 200, 600},    {TXEventKind::xekRelease, 1, 300, 200, 700},
    {TXEventKind::xekMotion, 0, 1500, 700, 1000}, {TXEventKind::xekPress, 3, 1500, 700, 1000},
    {TXEventKind::xekMotion, 0, 1510, 705, 1000}, {TXEventKind::xekRelease, 3, 1510, 705, 1400},
    {TXEventKind::xekMotion, 0, 50, 60, 1400},    {TXEventKind::xekPress, 2, 50, 60, 1400},
    {TXEventKind::xekRelease, 2, 50, 60, 1500},
};

// The file: offsets from the start; equal offsets are performed at once, a
// smaller one (as an edited file may hold) too, and the wait after it counts
// from that smaller offset (so the release at 1300 comes at 1400); kinds
// beyond mekUp are skipped.
const char MacroFile[] =
    "\xEF\xBB\xBFName=Playback\r\nDurationMs=1400\r\n"
    "E=200|0|100|100|-1\r\n"
    "E=400|0|300|200|-1\r\n"
    "E=600|1|300|200|0\r\n"
    "E=700|2|300|200|0\r\n"
    "E=1000|1|1500|700|1\r\n"
    "E=1000|0|1510|705|-1\r\n"
    "E=900|7|1|1|0\r\n"
    "E=1300|2|1510|705|1\r\n"
    "E=1300|1|50|60|2\r\n"
    "E=1400|2|50|60|2\r\n";

constexpr int Runs = 2;

TEST(X11MacroPlayback, ArrivesAtTheRecordedPositionsInOrderWithItsPauses) {
  TXvfb Server({{1280, 1024}, {1024, 768}});
  ASSERT_TRUE(Server.IsRunning()) << Server.Error();
  EnsureQtApp();
  const auto Macro = TRecordedMacro::LoadFromBytes(QByteArray(MacroFile));
  ASSERT_EQ(Macro->Events().size(), 10u);

  QString Error;
  TX11InputSink Sink(Server.DisplayName(), Error);
  ASSERT_TRUE(Sink.IsOpen()) << Error.toStdString();
  TSteadyClock Clock;
  TXWatcher Watcher(Server.Display());
  ASSERT_TRUE(Watcher.IsReady());
  TEventLoopRunner Runner(Clock, Sink);
  TMacroPlayer Player(Runner);
  int RunsDone = 0;
  bool Finished = false;
  Player.OnRunDone = [&] { ++RunsDone; };
  Player.OnFinished = [&] { Finished = true; };

  // The player runs on timers: this thread reads the watcher between them,
  // so the stamps are taken on arrival.
  const std::int64_t StartUs = TXWatcher::NowUs();
  Player.Play(*Macro, false, Runs);
  while (!Finished && TXWatcher::NowUs() - StartUs < 10'000'000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    Watcher.Pump();
  }
  const std::int64_t EndUs = TXWatcher::NowUs();
  Sink.Sync();
  Watcher.PumpFor(200);

  EXPECT_TRUE(Finished);
  EXPECT_FALSE(Player.IsPlaying());
  EXPECT_EQ(RunsDone, Runs);

  std::vector<TSeen> Seen;
  std::vector<std::int64_t> SeenUs;
  for (const TXPointerEvent& Event : Watcher.Events()) {
    if (Event.Kind == TXEventKind::xekMotion && !Seen.empty() && Seen.back().X == Event.RootX &&
        Seen.back().Y == Event.RootY)
      continue;
    Seen.push_back({Event.Kind, Event.Button, Event.RootX, Event.RootY, 0});
    SeenUs.push_back(Event.ReceivedUs);
  }
  std::vector<TSeen> Want;
  for (int Run = 0; Run < Runs; ++Run)
    Want.insert(Want.end(), SeenPerRun.begin(), SeenPerRun.end());
  ASSERT_EQ(Seen, Want);

  // No event comes before its due time; none comes much after it. The second
  // run starts where the first ended and waits its first offset again.
  const std::uint32_t RunMs = 1500;
  for (std::size_t I = 0; I < Want.size(); ++I) {
    SCOPED_TRACE(I);
    const std::int64_t DueUs = (std::int64_t(I / SeenPerRun.size()) * RunMs + Want[I].AtMs) * 1000;
    const std::int64_t AtUs = SeenUs[I] - StartUs;
    EXPECT_GE(AtUs, DueUs);
    EXPECT_LT(AtUs, DueUs + 400'000);
  }
  EXPECT_GE(EndUs - StartUs, std::int64_t(Runs) * RunMs * 1000);
  EXPECT_LT(EndUs - StartUs, std::int64_t(Runs) * RunMs * 1000 + 1'000'000);
}

}  // namespace
