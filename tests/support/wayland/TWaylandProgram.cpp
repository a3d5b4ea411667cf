/*
 * Brings up sway, the watcher and then the program, each only after the one before it has proved
 * ready, and counts left presses among the watcher's events. If the constructor fails, FReady
 * stays false and StartProgram refuses to run. StartProgram also sets FExecutable, without which
 * RunCommand answers -1, so it has to come before any command.
 */
#include "support/wayland/TWaylandProgram.h"

#include <linux/input-event-codes.h>

namespace {

bool IsLeftPress(const TWlPointerEvent& AEvent) {
  return AEvent.Kind == TWlEventKind::wekButton && AEvent.Pressed && AEvent.Button == BTN_LEFT;
}

}  // namespace

TWaylandProgram::TWaylandProgram(bool AWithXWayland, bool AWatchKeys)
    : FSway({TSwayOutput{}}, AWithXWayland) {
  if (!FSway.IsRunning()) {
    FError = FSway.Error();
    return;
  }
  // After a failed sway FWatcher stays null, so Watcher, PressesFrom and WaitForPresses may be
  // used only when this line was reached.
  FWatcher = std::make_unique<TWlWatcher>(FSway, AWatchKeys);
  if (!FWatcher->WaitReady()) {
    FError = "the watcher did not come up: " + FWatcher->Error();
    return;
  }
  FReady = true;
}

TProgramUnderTest::TEnvironment TWaylandProgram::Environment() const {
  auto Env = TProgramUnderTest::IsolatedEnvironment(FAppData.Base().toStdString());
  Env["WAYLAND_DISPLAY"] = FSway.SocketPath();
  Env["QT_QPA_PLATFORM"] = std::nullopt;
  if (!FBusAddress.empty()) Env["DBUS_SESSION_BUS_ADDRESS"] = FBusAddress;
  if (FSway.XDisplay().empty())
    Env["DISPLAY"] = std::nullopt;
  else
    Env["DISPLAY"] = FSway.XDisplay();
  return Env;
}

bool TWaylandProgram::StartProgram(const QByteArray& ASettings,
                                   const std::vector<std::string>& AArguments) {
  if (!FReady) return false;
  FAppData.Write("settings.ini", ASettings);
  FExecutable =
      TProgramUnderTest::OfflineCopy(KIVO_EXECUTABLE, FAppData.Base().toStdString() + "/bin");
  if (FExecutable.empty()) {
    FError = "the program could not be copied";
    return false;
  }
  if (!FProgram.Start(FExecutable, Environment(), AArguments)) {
    FError = "the program did not start";
    return false;
  }
  // Without input devices of its own sway's seat has a pointer only once
  // the program's virtual pointer is there.
  if (!FWatcher->WaitPointer(20000)) {
    FError = "no pointer reached the watcher; the program said:\n" + FProgram.Output();
    return false;
  }
  return true;
}

int TWaylandProgram::RunCommand(const std::vector<std::string>& AArguments, std::string* AOutput) {
  TProgramUnderTest Command;
  if (FExecutable.empty() || !Command.Start(FExecutable, Environment(), AArguments)) return -1;
  const bool Ended = Command.WaitForExit(20000);
  if (AOutput) *AOutput = Command.Output();
  // -1 also stands for a command that did not start or did not exit normally. After a time-out
  // AOutput still gets what was printed.
  return Ended && Command.Exited() ? Command.ExitCode() : -1;
}

std::size_t TWaylandProgram::PressesFrom(std::size_t AFrom) const {
  std::size_t Count = 0;
  for (const TWlPointerEvent& Event : FWatcher->EventsFrom(AFrom))
    if (IsLeftPress(Event)) ++Count;
  return Count;
}

bool TWaylandProgram::WaitForPresses(std::size_t ACount, int ATimeoutMs) {
  std::size_t Seen = 0;
  // Seen keeps its count between calls of the predicate: with ACount 2 the first left press makes
  // it 1 and gives false, the second makes it 2 and ends the wait.
  return FWatcher->WaitFor(
      0,
      [&Seen, ACount](const TWlPointerEvent& AEvent) {
        if (IsLeftPress(AEvent)) ++Seen;
        return Seen >= ACount;
      },
      ATimeoutMs);
}
