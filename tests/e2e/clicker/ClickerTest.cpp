// The built program under a private Xvfb, driven through its start hotkey,
// its clicks counted by an independent X client, its settings file read
// after it has ended.
#include <gtest/gtest.h>
#include <signal.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/TProgramUnderTest.h"
#include "support/TXKeyboard.h"
#include "support/TXWatcher.h"
#include "support/TXvfb.h"
#include "support/TempAppData.h"

namespace {

constexpr int TargetX = 217;
constexpr int TargetY = 163;
constexpr int RepeatCount = 25;
constexpr int StartTimeoutMs = 20000;

// "Section/key=value" for every key line, in file order.
QStringList KeyLines(const QByteArray& AContent) {
  QStringList Result;
  QString Section;
  for (QString Line : QString::fromUtf8(AContent).split(QRegularExpression("\r\n|\n|\r"))) {
    Line = Line.trimmed();
    if (Line.startsWith('[') && Line.endsWith(']'))
      Section = Line.mid(1, Line.size() - 2);
    else if (Line.contains('='))
      Result << Section + "/" + Line;
  }
  return Result;
}

// How often each thread of APid has gone to sleep and woken again so far.
std::map<long, long> WakeUpsPerThread(pid_t APid) {
  std::map<long, long> Result;
  const std::string TaskDir = "/proc/" + std::to_string(APid) + "/task";
  DIR* Dir = opendir(TaskDir.c_str());
  if (!Dir) return Result;
  while (dirent* Entry = readdir(Dir)) {
    if (Entry->d_name[0] == '.') continue;
    std::ifstream Status(TaskDir + "/" + Entry->d_name + "/status");
    std::string Line;
    while (std::getline(Status, Line))
      if (Line.rfind("voluntary_ctxt_switches:", 0) == 0)
        Result[std::atol(Entry->d_name)] = std::atol(Line.c_str() + Line.find(':') + 1);
  }
  closedir(Dir);
  return Result;
}

QString KeyOf(const QString& ALine) { return ALine.section('=', 0, 0); }
QString ValueOf(const QString& ALine) { return ALine.section('=', 1); }

class TClickerE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FXvfb.IsRunning()) << FXvfb.Error();
    ASSERT_FALSE(FAppData.Base().isEmpty());
  }

  TProgramUnderTest::TEnvironment Environment() const {
    auto Env = TProgramUnderTest::IsolatedEnvironment(FAppData.Base().toStdString());
    Env["DISPLAY"] = FXvfb.Display();
    return Env;
  }

  // A settings file for AClicks clicks at the target, AIntervalMs apart.
  // AWatchMouse: the failsafe's watch of the real mouse (on by default),
  // which on X11 reads every pointer event on the window's thread.
  void WriteClickSettings(int AClicks, int AIntervalMs, bool AWatchMouse = true) {
    FAppData.Write("settings.ini", QStringLiteral("[Target]\r\nmode=1\r\n"
                                                  "[Coords]\r\nx=%1\r\ny=%2\r\n"
                                                  "[Repeat]\r\nuntilStopped=0\r\ncount=%3\r\n"
                                                  "[Interval]\r\nms=%4\r\n"
                                                  "[Failsafe]\r\nmouseMoved=%5\r\n")
                                       .arg(TargetX)
                                       .arg(TargetY)
                                       .arg(AClicks)
                                       .arg(AIntervalMs)
                                       .arg(AWatchMouse ? 1 : 0)
                                       .toUtf8());
  }

  // The offline copy of the program, started, until its window shows.
  void StartProgram(TProgramUnderTest& AProgram) {
    const std::string Executable =
        TProgramUnderTest::OfflineCopy(KIVO_EXECUTABLE, FAppData.Base().toStdString() + "/bin");
    ASSERT_FALSE(Executable.empty());
    ASSERT_TRUE(AProgram.Start(Executable, Environment()));
    ASSERT_TRUE(AProgram.WaitForWindow(FXvfb.Display(), StartTimeoutMs))
        << "no window of the program appeared; its output:\n"
        << AProgram.Output();
  }

  TXvfb FXvfb;
  TTempAppData FAppData;
};

TEST_F(TClickerE2E, StartHotkeyClicksTheRepeatCountAtTheCoordinatesAndExitSavesEveryKey) {
  WriteClickSettings(RepeatCount, 20);
  TProgramUnderTest Program;
  StartProgram(Program);
  if (HasFatalFailure()) return;

  // Mapped after the program's window, so it lies on top and every click
  // away from the program's own window reaches it.
  TXWatcher Watcher(FXvfb.Display());
  ASSERT_TRUE(Watcher.IsReady());
  TXKeyboard Keyboard(FXvfb.Display());
  ASSERT_TRUE(Keyboard.IsOpen());
  // This is the XTest keyboard's first key: the server announces it as a new
  // keyboard to every client just as the hotkey arrives, and the hotkey must
  // still fire.
  ASSERT_TRUE(Keyboard.Tap("s", {"Control_L", "Shift_L"}));

  for (int Waited = 0; Waited < 15000 && Watcher.Count(TXEventKind::xekRelease) < RepeatCount;
       Waited += 50)
    Watcher.PumpFor(50);
  // Ten more intervals: a click past the limit would show here.
  Watcher.PumpFor(400);

  std::vector<const TXPointerEvent*> Presses;
  for (const TXPointerEvent& Event : Watcher.Events())
    if (Event.Kind == TXEventKind::xekPress) Presses.push_back(&Event);
  EXPECT_EQ(Presses.size(), std::size_t(RepeatCount)) << Program.Output();
  EXPECT_EQ(Watcher.Count(TXEventKind::xekRelease, 1), std::size_t(RepeatCount));
  for (const TXPointerEvent* Press : Presses) {
    EXPECT_EQ(Press->Button, 1);
    EXPECT_EQ(Press->RootX, TargetX);
    EXPECT_EQ(Press->RootY, TargetY);
  }
  // At 20 ms a click, 25 clicks cannot come in much less than 24 intervals.
  if (Presses.size() == std::size_t(RepeatCount)) {
    EXPECT_GE(Presses.back()->ReceivedUs - Presses.front()->ReceivedUs, 24 * 20 * 1000 / 2);
  }

  ASSERT_TRUE(Program.Signal(SIGTERM));
  ASSERT_TRUE(Program.WaitForExit(15000)) << "still running 15 s after SIGTERM";
  EXPECT_TRUE(Program.Exited()) << "ended by signal " << Program.TermSignal() << "\n"
                                << Program.Output();
  EXPECT_EQ(Program.ExitCode(), 0) << Program.Output();

  const QStringList Lines = KeyLines(FAppData.Read("settings.ini"));
  QStringList Keys;
  for (const QString& Line : Lines) Keys << KeyOf(Line);
  const QStringList Expected = {"Target/mode",
                                "Interval/h",
                                "Interval/m",
                                "Interval/s",
                                "Interval/ms",
                                "Interval/jitterEnabled",
                                "Interval/jitterMs",
                                "Repeat/untilStopped",
                                "Repeat/count",
                                "Click/button",
                                "Click/type",
                                "Click/holdMs",
                                "UI/topMost",
                                "UI/minimizeOnStart",
                                "Delay/startDelayS",
                                "HotkeyStart/vk",
                                "HotkeyStart/mod",
                                "HotkeyStop/vk",
                                "HotkeyStop/mod",
                                "HotkeyStartMacros/vk",
                                "HotkeyStartMacros/mod",
                                "Coords/x",
                                "Coords/y",
                                "Macros/selected",
                                "Playback/speedPercent",
                                "Spread/px",
                                "Spread/movesToo",
                                "Failsafe/mouseMoved",
                                "Failsafe/corner",
                                "Failsafe/timeLimit",
                                "Failsafe/timeLimitS",
                                "Activation/startMode",
                                "Keyboard/record",
                                "Keyboard/clickKey",
                                "Keyboard/vk",
                                "Keyboard/mod"};
  // The keys stand in their sections; the file given to the program had
  // its own section order, which the program keeps.
  QStringList Sorted = Keys, ExpectedSorted = Expected;
  Sorted.sort();
  ExpectedSorted.sort();
  EXPECT_EQ(Sorted, ExpectedSorted) << Keys.join(", ").toStdString();

  const std::vector<std::pair<QString, QString>> Kept = {
      {"Target/mode", "1"},
      {"Coords/x", QString::number(TargetX)},
      {"Coords/y", QString::number(TargetY)},
      {"Repeat/untilStopped", "0"},
      {"Repeat/count", QString::number(RepeatCount)},
      {"Interval/ms", "20"}};
  for (const auto& [Key, Value] : Kept) {
    const auto It = std::find_if(Lines.begin(), Lines.end(),
                                 [&](const QString& ALine) { return KeyOf(ALine) == Key; });
    ASSERT_NE(It, Lines.end()) << Key.toStdString();
    EXPECT_EQ(ValueOf(*It).toStdString(), Value.toStdString()) << Key.toStdString();
  }
}

// The clicks come from a thread of their own, and nothing of them reaches
// the window's thread: neither the deadlines nor the server's keyboard-state
// events that every press and release sends to Qt.
TEST_F(TClickerE2E, WhileItClicksTheWindowThreadSleeps) {
  constexpr int Clicks = 200;
  // Without the failsafe's watch: that one has to see every event.
  WriteClickSettings(Clicks, 5, false);
  TProgramUnderTest Program;
  StartProgram(Program);
  if (HasFatalFailure()) return;
  TXWatcher Watcher(FXvfb.Display());
  ASSERT_TRUE(Watcher.IsReady());
  TXKeyboard Keyboard(FXvfb.Display());
  ASSERT_TRUE(Keyboard.IsOpen());
  ASSERT_TRUE(Keyboard.Tap("s", {"Control_L", "Shift_L"}));
  // From the first click on: the start itself (the hotkey, the compact
  // strip) is the window's work.
  ASSERT_TRUE(Watcher.WaitForEvents(1, 10000));
  Watcher.PumpFor(100);
  const std::map<long, long> Before = WakeUpsPerThread(Program.Pid());
  const std::size_t PressesBefore = Watcher.Count(TXEventKind::xekPress);
  for (int Waited = 0; Waited < 15000 && Watcher.Count(TXEventKind::xekRelease) < Clicks;
       Waited += 50)
    Watcher.PumpFor(50);
  const std::map<long, long> After = WakeUpsPerThread(Program.Pid());
  const std::size_t Seen = Watcher.Count(TXEventKind::xekPress) - PressesBefore;
  ASSERT_GE(Seen, std::size_t(Clicks / 2)) << Program.Output();

  long Busiest = -1, BusiestWakeUps = -1;
  for (const auto& [Thread, WakeUps] : After) {
    const auto Earlier = Before.find(Thread);
    const long Delta = WakeUps - (Earlier == Before.end() ? 0 : Earlier->second);
    if (Thread == Program.Pid()) {
      EXPECT_LT(Delta, long(Seen / 4)) << "the window's thread woke for the clicks";
    } else if (Delta > BusiestWakeUps) {
      Busiest = Thread;
      BusiestWakeUps = Delta;
    }
  }
  // A late wake-up may catch up two deadlines at once: most clicks, not
  // every one, have a wake-up of their own.
  EXPECT_GE(BusiestWakeUps, long(Seen) * 9 / 10)
      << "no thread woke for each click (thread " << Busiest << ")";
  for (const auto& [Thread, WakeUps] : After) {
    if (Thread == Program.Pid() || Thread == Busiest) continue;
    const auto Earlier = Before.find(Thread);
    EXPECT_LT(WakeUps - (Earlier == Before.end() ? 0 : Earlier->second), long(Seen / 4))
        << "thread " << Thread << " woke for the clicks";
  }
  Program.Signal(SIGTERM);
  Program.WaitForExit(15000);
}

struct TNoDisplayCase {
  const char* Name;
  std::optional<std::string> Display;
  std::optional<std::string> Platform;
  const char* Says;  // what the line names as missing
};

class TClickerWithoutDisplay : public ::testing::TestWithParam<TNoDisplayCase> {};

TEST_P(TClickerWithoutDisplay, SaysSoInOneLineAndExitsNonZero) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  auto Env = TProgramUnderTest::IsolatedEnvironment(Dir.path().toStdString());
  Env["DISPLAY"] = GetParam().Display;
  Env["QT_QPA_PLATFORM"] = GetParam().Platform;
  TProgramUnderTest Program;
  ASSERT_TRUE(Program.Start(KIVO_EXECUTABLE, Env));
  ASSERT_TRUE(Program.WaitForExit(StartTimeoutMs)) << "still running without a display";
  EXPECT_TRUE(Program.Exited()) << "ended by signal " << Program.TermSignal();
  EXPECT_NE(Program.ExitCode(), 0);
  const QStringList Lines =
      QString::fromLocal8Bit(Program.Output()).trimmed().split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(Lines.size(), 1) << Program.Output();
  EXPECT_TRUE(Program.Output().find("X11") != std::string::npos) << Program.Output();
  EXPECT_TRUE(Program.Output().find(GetParam().Says) != std::string::npos) << Program.Output();
}

INSTANTIATE_TEST_SUITE_P(
    Displays, TClickerWithoutDisplay,
    ::testing::Values(TNoDisplayCase{"UnreachableDisplay", ":99999", std::string("xcb"),
                                     "cannot open display \":99999\""},
                      TNoDisplayCase{"NoDisplayVariable", std::nullopt, std::nullopt,
                                     "no display is set (DISPLAY is empty)"}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
