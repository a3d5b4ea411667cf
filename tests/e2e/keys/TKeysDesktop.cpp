/*
 * Drives one run of the program on a private X display and gathers what a separate X client
 * receives there. Begin has to come first, because it opens the keyboard and mouse that the later
 * calls dereference. Settings go to disk before StartProgram, which ends by creating the watcher
 * that Seen and WaitForSeen read.
 */
#include "TKeysDesktop.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <thread>

void PrintTo(TXEventKind AKind, std::ostream* AOut) {
  // Indexed by the enumerator's value, so the names must keep TXEventKind's order, and a kind
  // added there needs one here or the read runs past the end.
  static const char* const Kinds[] = {"press", "release", "motion", "key press", "key release"};
  *AOut << Kinds[int(AKind)];
}

void PrintTo(const TSeen& ASeen, std::ostream* AOut) {
  *AOut << "{";
  PrintTo(ASeen.Kind, AOut);
  *AOut << " " << ASeen.Code << "}";
}

void TKeysDesktop::Begin() {
  ASSERT_TRUE(FXvfb.IsRunning()) << FXvfb.Error();
  ASSERT_FALSE(FAppData.Base().isEmpty());
  FKeyboard = std::make_unique<TXKeyboard>(FXvfb.Display());
  ASSERT_TRUE(FKeyboard->IsOpen());
  FKeyboard->SetAutoRepeat(false);
  FMouse = std::make_unique<TXMouse>(FXvfb.Display());
  ASSERT_TRUE(FMouse->IsOpen());
  for (const char* Name : {"Control_R", "Shift_R"}) {
    FHotkeyModifiers.push_back(FKeyboard->KeycodeOf(Name));
    ASSERT_NE(FHotkeyModifiers.back(), 0) << Name;
  }
}

void TKeysDesktop::WriteSettings(const QString& AIni) const {
  FAppData.Write(QStringLiteral("settings.ini"), AIni.toUtf8());
}

void TKeysDesktop::StartProgram(bool AWithBus) {
  // Kept in members because SendCommand reuses the same executable and environment, and so the
  // same bus address.
  FEnv = TProgramUnderTest::IsolatedEnvironment(FAppData.Base().toStdString());
  FEnv["DISPLAY"] = FXvfb.Display();
  if (AWithBus) {
    FBus = std::make_unique<TPrivateBus>();
    ASSERT_TRUE(FBus->IsRunning()) << FBus->Error();
    FEnv["DBUS_SESSION_BUS_ADDRESS"] = FBus->Address();
  }
  FExecutable =
      TProgramUnderTest::OfflineCopy(KIVO_EXECUTABLE, FAppData.Base().toStdString() + "/bin");
  ASSERT_FALSE(FExecutable.empty());
  ASSERT_TRUE(FProgram.Start(FExecutable, FEnv));
  ASSERT_TRUE(FProgram.WaitForWindow(FXvfb.Display(), StartTimeoutMs))
      << "no window of the program appeared; its output:\n"
      << FProgram.Output();
  NewWatcher();
}

void TKeysDesktop::NewWatcher() {
  // Dropped before the new client is built; assigning alone would have both alive at once. Seen()
  // then starts over from the new watcher's log.
  FWatcher.reset();
  FWatcher = std::make_unique<TXWatcher>(FXvfb.Display());
  ASSERT_TRUE(FWatcher->IsReady());
  FWatcher->TakeFocus();
}

bool TKeysDesktop::SendCommand(const std::string& ACommand) const {
  return TProgramUnderTest::SendCommand(FExecutable, FEnv, ACommand);
}

std::vector<TSeen> TKeysDesktop::Seen() const {
  std::vector<TSeen> Result;
  for (const TXPointerEvent& Event : FWatcher->Events()) {
    switch (Event.Kind) {
      case TXEventKind::xekMotion:
        break;
      case TXEventKind::xekPress:
      case TXEventKind::xekRelease:
        Result.push_back({Event.Kind, Event.Button});
        break;
      case TXEventKind::xekKeyPress:
      case TXEventKind::xekKeyRelease:
        // Matched by keycode, so a left-hand Shift stays in the result.
        if (std::find(FHotkeyModifiers.begin(), FHotkeyModifiers.end(), Event.Keycode) ==
            FHotkeyModifiers.end())
          Result.push_back({Event.Kind, Event.Keycode});
        break;
    }
  }
  return Result;
}

void TKeysDesktop::WaitForSeen(std::size_t ACount, int ATimeoutMs) {
  // Counts pumped slices, not clock time: 10000 gives at most 500 rounds. Reaching the time-out
  // isn't reported, so callers compare Seen() themselves.
  for (int Waited = 0; Waited < ATimeoutMs && Seen().size() < ACount; Waited += 20)
    FWatcher->PumpFor(20);
}

bool TKeysDesktop::WaitUntilNothingHeld(std::vector<int>& AKeys, unsigned& AButtons,
                                        int ATimeoutMs) {
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
  for (;;) {
    // Read before the deadline check, so even a time-out of 0 looks once, and both outputs hold
    // the latest reading.
    AKeys = FKeyboard->KeysDown();
    AButtons = FMouse->ButtonsDown();
    if (AKeys.empty() && AButtons == 0) return true;
    if (std::chrono::steady_clock::now() >= Deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void TKeysDesktop::EndProgram() {
  ASSERT_TRUE(FProgram.Signal(SIGTERM));
  // Fatal, since a process still running has no exit status to check below.
  ASSERT_TRUE(FProgram.WaitForExit(15000)) << "still running 15 s after SIGTERM";
  EXPECT_TRUE(FProgram.Exited()) << "ended by signal " << FProgram.TermSignal() << "\n"
                                 << FProgram.Output();
  EXPECT_EQ(FProgram.ExitCode(), 0) << FProgram.Output();
}
