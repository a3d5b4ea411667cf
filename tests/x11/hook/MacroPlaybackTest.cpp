// Macro playback through the real X11 input path: the main window plays a
// macro file from the data folder with the X11 sink, pointer, screens and the
// steady clock, and an independent X client sees the moves and clicks land at
// the recorded positions, in order, with the recorded pauses.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <thread>
#include <vector>

#include "app/MainForm.h"
#include "platform/qt/TSteadyClock.h"
#include "platform/x11/TX11Connection.h"
#include "platform/x11/TX11InputSink.h"
#include "platform/x11/TX11Pointer.h"
#include "platform/x11/TX11ScreenMetrics.h"
#include "support/FakePlatform.h"
#include "support/QtApp.h"
#include "support/TXWatcher.h"
#include "support/TXvfb.h"
#include "support/TempAppData.h"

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
  TTempAppData AppData;
  AppData.Write(QStringLiteral("Macros/playback.kivomac"), QByteArray(MacroFile));
  AppData.Write(QStringLiteral("settings.ini"),
                QByteArrayLiteral("[Target]\r\nmode=2\r\n[Repeat]\r\nuntilStopped=0\r\ncount=2\r\n"
                                  "[UI]\r\nminimizeOnStart=0\r\n[Delay]\r\nstartDelayS=0\r\n"
                                  "[Macros]\r\nselected=0\r\n"));
  EnsureQtApp();

  QString Error;
  TX11InputSink Sink(Server.DisplayName(), Error);
  ASSERT_TRUE(Sink.IsOpen()) << Error.toStdString();
  auto Connection = TX11Connection::Open(Server.DisplayName(), Error);
  ASSERT_TRUE(Connection) << Error.toStdString();
  TX11Pointer Pointer(*Connection);
  TX11ScreenMetrics Screens(*Connection);
  TSteadyClock Clock;
  TFakePlatform Fakes;
  const TPlatform Platform{Sink,           Pointer,     Screens,         Fakes.Hotkeys,
                           Fakes.KeyNames, Clock,       Fakes.Placement, Fakes.UserStore,
                           Fakes.Dialogs,  Fakes.Shell, Fakes.MouseHook};

  TXWatcher Watcher(Server.Display());
  ASSERT_TRUE(Watcher.IsReady());
  TFrmMain Form(Platform);
  ASSERT_NE(Form.SelectedMacro(), nullptr);
  ASSERT_EQ(Form.SelectedMacro()->Events().size(), 10u);

  // The watcher reads on a thread of its own, so its stamps are taken on
  // arrival while playback holds this one.
  std::atomic<bool> Played{false};
  std::thread Reader([&] {
    while (!Played) Watcher.PumpFor(10);
  });
  const std::int64_t StartUs = TXWatcher::NowUs();
  Form.StartClicking();  // macro mode, no start delay: returns when played
  const std::int64_t EndUs = TXWatcher::NowUs();
  Sink.Sync();
  Played = true;
  Reader.join();
  Watcher.PumpFor(200);

  EXPECT_FALSE(Form.IsRunning());
  EXPECT_EQ(Form.ClicksDone(), std::uint64_t(Runs));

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
