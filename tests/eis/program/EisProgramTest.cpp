// The built program on a GNOME or KDE desktop as the tests build one: the
// fake RemoteDesktop portal on a private bus, the test EIS server behind its
// ConnectToEIS. Forced to the EIS backend and driven by its remote control,
// it asks for consent when the first session starts, clicks at the typed
// position as the server receives it, keeps the restore token so the next
// run is let in without asking, stops when the desktop ends the session, and
// a stop while the desktop asks cancels the start.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <signal.h>

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "eis/TTestDesktop.h"
#include "support/QtApp.h"
#include "support/TProgramUnderTest.h"
#include "support/TempAppData.h"

namespace {

constexpr int TargetX = 217;
constexpr int TargetY = 163;
constexpr int TimeoutMs = 20000;

QByteArray Settings(bool AUntilStopped, int ACount) {
  return QStringLiteral(
             "[Target]\r\nmode=1\r\n[Coords]\r\nx=%1\r\ny=%2\r\n"
             "[Repeat]\r\nuntilStopped=%3\r\ncount=%4\r\n[Interval]\r\nms=20\r\n")
      .arg(TargetX)
      .arg(TargetY)
      .arg(AUntilStopped ? 1 : 0)
      .arg(ACount)
      .toUtf8();
}

class TEisProgramTest : public ::testing::Test {
 protected:
  explicit TEisProgramTest(TFakePortalConfig AConfig = {})
      : FQt((EnsureQtApp(), 0)), FDesktop(AConfig) {}
  void SetUp() override {
    FExecutable =
        TProgramUnderTest::OfflineCopy(KIVO_EXECUTABLE, FAppData.Base().toStdString() + "/bin");
    ASSERT_FALSE(FExecutable.empty());
  }
  TProgramUnderTest::TEnvironment Environment() const {
    auto Env = TProgramUnderTest::IsolatedEnvironment(FAppData.Base().toStdString());
    Env["DBUS_SESSION_BUS_ADDRESS"] = FDesktop.Address().toStdString();
    Env["DISPLAY"] = std::nullopt;
    Env["WAYLAND_DISPLAY"] = std::nullopt;
    Env["QT_QPA_PLATFORM"] = std::string("offscreen");
    return Env;
  }
  void StartProgram(const QByteArray& ASettings) {
    FAppData.Write("settings.ini", ASettings);
    FProgram.emplace();
    ASSERT_TRUE(FProgram->Start(FExecutable, Environment(), {"--backend=eis"}));
  }
  // A remote command, sent again while the instance has not claimed its
  // name yet.
  int Send(const char* ACommand) {
    int Code = -1;
    for (int Attempt = 0; Attempt < 40 && Code != 0; ++Attempt) {
      TProgramUnderTest Command;
      if (!Command.Start(FExecutable, Environment(), {ACommand})) return -1;
      const bool Ended = Command.WaitForExit(TimeoutMs);
      Code = Ended && Command.Exited() ? Command.ExitCode() : -1;
      if (Code != 0) SpinFor(250);
    }
    return Code;
  }
  int Toggle() { return Send("--toggle"); }
  std::size_t Count(bool APress) {
    std::size_t N = 0;
    for (const TEisRecord& R : FDesktop.Server().Records())
      if (R.Kind == TEisRecordKind::rkButton && R.Button == BTN_LEFT && R.Press == APress) ++N;
    return N;
  }
  bool WaitForPresses(std::size_t ACount) {
    return SpinUntil([&] { return Count(true) >= ACount; }, TimeoutMs);
  }
  // Waits until no press has come for AQuietMs; the count then.
  std::size_t SettledPresses(int AQuietMs) {
    std::size_t Seen = Count(true);
    for (int Waited = 0; Waited < TimeoutMs; Waited += AQuietMs) {
      SpinFor(AQuietMs);
      if (Count(true) == Seen) break;
      Seen = Count(true);
    }
    return Seen;
  }
  void ExpectEveryMoveAtTheTarget() {
    for (const TEisRecord& R : FDesktop.Server().Records())
      if (R.Kind == TEisRecordKind::rkMotionAbsolute) {
        EXPECT_EQ(R.X, TargetX);
        EXPECT_EQ(R.Y, TargetY);
      }
  }
  std::vector<TPortalCall> CallsOf(const char* AMethod) {
    std::vector<TPortalCall> Found;
    for (const TPortalCall& C : FDesktop.Portal().Calls())
      if (C.Method == AMethod) Found.push_back(C);
    return Found;
  }
  void EndProgram() {
    ASSERT_TRUE(FProgram->Signal(SIGTERM));
    ASSERT_TRUE(FProgram->WaitForExit(TimeoutMs));
    EXPECT_TRUE(FProgram->Exited()) << FProgram->Output();
    EXPECT_EQ(FProgram->ExitCode(), 0) << FProgram->Output();
  }

  int FQt;
  TTestDesktop FDesktop;
  TTempAppData FAppData;
  std::string FExecutable;
  std::optional<TProgramUnderTest> FProgram;  // one each run
};

TEST_F(TEisProgramTest, AsksAtTheFirstStartAndTheTokenLetsTheNextRunIn) {
  constexpr int RepeatCount = 7;
  for (int Run = 1; Run <= 2; ++Run) {
    SCOPED_TRACE("run " + std::to_string(Run));
    FDesktop.Server().ClearRecords();
    ASSERT_NO_FATAL_FAILURE(StartProgram(Settings(false, RepeatCount)));
    ASSERT_EQ(Toggle(), 0) << FProgram->Output();
    ASSERT_TRUE(WaitForPresses(RepeatCount))
        << Count(true) << " presses, " << FDesktop.Portal().Calls().size() << " portal calls, "
        << FDesktop.Server().Records().size() << " records; the program said:\n"
        << FProgram->Output();
    EXPECT_EQ(SettledPresses(400), std::size_t(RepeatCount));
    EXPECT_EQ(Count(false), std::size_t(RepeatCount));
    ExpectEveryMoveAtTheTarget();
    // One consent for both runs: the second sent back the token of the first.
    EXPECT_EQ(FDesktop.Portal().Dialogs(), 1);
    const std::vector<TPortalCall> Selects = CallsOf("SelectDevices");
    ASSERT_EQ(Selects.size(), std::size_t(Run));
    if (Run == 1)
      EXPECT_FALSE(Selects.back().Options.contains("restore_token"));
    else
      EXPECT_EQ(Selects.back().Options.value("restore_token").toString(), "restore-1");
    EndProgram();
  }
}

TEST_F(TEisProgramTest, NothingIsAskedBeforeTheFirstStart) {
  ASSERT_NO_FATAL_FAILURE(StartProgram(Settings(false, 3)));
  SpinFor(1500);
  EXPECT_TRUE(FProgram->IsRunning()) << FProgram->Output();
  EXPECT_TRUE(FDesktop.Portal().Calls().empty());
  EndProgram();
}

TEST_F(TEisProgramTest, TheDesktopEndingTheSessionStopsItAndTheNextStartAsksAgain) {
  ASSERT_NO_FATAL_FAILURE(StartProgram(Settings(true, 100)));
  ASSERT_EQ(Toggle(), 0) << FProgram->Output();
  ASSERT_TRUE(WaitForPresses(5)) << FProgram->Output();
  FDesktop.Run([this] { FDesktop.Portal().CloseSessions(); });
  const std::size_t Stopped = SettledPresses(300);
  SpinFor(500);
  EXPECT_EQ(Count(true), Stopped);
  EXPECT_EQ(Count(false), Stopped);  // no button left down
  EXPECT_EQ(FDesktop.Portal().OpenSessions(), 0);
  // Stopped, so the toggle starts again: a new session, let in by the token.
  ASSERT_EQ(Toggle(), 0);
  ASSERT_TRUE(WaitForPresses(Stopped + 5)) << FProgram->Output();
  EXPECT_EQ(CallsOf("CreateSession").size(), 2u);
  EXPECT_EQ(FDesktop.Portal().Dialogs(), 1);
  ExpectEveryMoveAtTheTarget();
  ASSERT_EQ(Toggle(), 0);
  EndProgram();
}

class TEisRefusedProgramTest : public TEisProgramTest {
 protected:
  TEisRefusedProgramTest() : TEisProgramTest(TFakePortalConfig{.Consent = TPortalConsent::pcRefuse}) {}
};

TEST_F(TEisRefusedProgramTest, ARefusalStartsNothingAndTheProgramGoesOn) {
  ASSERT_NO_FATAL_FAILURE(StartProgram(Settings(true, 100)));
  ASSERT_EQ(Toggle(), 0) << FProgram->Output();
  ASSERT_TRUE(SpinUntil([&] { return FDesktop.Portal().Dialogs() == 1; }, TimeoutMs));
  SpinFor(700);
  EXPECT_EQ(Count(true), 0u);
  // Not running, so the next toggle asks again.
  ASSERT_EQ(Toggle(), 0);
  EXPECT_TRUE(SpinUntil([&] { return FDesktop.Portal().Dialogs() == 2; }, TimeoutMs));
  EXPECT_EQ(Count(true), 0u);
  EXPECT_TRUE(FProgram->IsRunning()) << FProgram->Output();
  EndProgram();
}

class TEisDialogProgramTest : public TEisProgramTest {
 protected:
  TEisDialogProgramTest() : TEisProgramTest(TFakePortalConfig{.HoldDialog = true}) {}
};

TEST_F(TEisDialogProgramTest, AStopWhileTheDesktopAsksCancelsTheStartAndItsDialog) {
  ASSERT_NO_FATAL_FAILURE(StartProgram(Settings(true, 100)));
  int Dialogs = 0;
  for (const char* Stop : {"--stop", "--toggle"}) {
    SCOPED_TRACE(Stop);
    ASSERT_EQ(Toggle(), 0) << FProgram->Output();
    ASSERT_TRUE(SpinUntil([&] { return FDesktop.Portal().DialogOpen(); }, TimeoutMs));
    EXPECT_EQ(FDesktop.Portal().Dialogs(), ++Dialogs);
    ASSERT_EQ(Send(Stop), 0);
    EXPECT_TRUE(SpinUntil([&] { return FDesktop.Portal().ClosedDialogs() == Dialogs; }, TimeoutMs));
    EXPECT_TRUE(SpinUntil([&] { return FDesktop.Portal().OpenSessions() == 0; }, TimeoutMs));
    SpinFor(500);
    EXPECT_EQ(Count(true), 0u);
  }
  // Not waiting any more, so the next toggle asks again; allowed, it clicks
  // until toggled off.
  ASSERT_EQ(Toggle(), 0);
  ASSERT_TRUE(SpinUntil([&] { return FDesktop.Portal().DialogOpen(); }, TimeoutMs));
  bool Answered = false;
  FDesktop.Run([&] { Answered = FDesktop.Portal().AnswerDialog(TPortalConsent::pcGrant); });
  ASSERT_TRUE(Answered);
  ASSERT_TRUE(WaitForPresses(5)) << FProgram->Output();
  ASSERT_EQ(Toggle(), 0);
  const std::size_t Stopped = SettledPresses(300);
  EXPECT_EQ(Count(false), Stopped);
  EXPECT_EQ(FDesktop.Portal().Dialogs(), 3);
  ExpectEveryMoveAtTheTarget();
  EndProgram();
}

}  // namespace
