// The first click of the whole program's sessions under Wine, seen by a
// window of another process: the program started with its own data folder,
// each session started by its start hotkey (typed as the keyboard would)
// and ended by its repeat count, the receiver under the pointer. In turn
// the receiver or the program's window is the active one when the hotkey
// comes; in the second case the first click also activates the receiver.
// How much later the first press came than the others, against the median
// of their places on a grid of the interval (so neither the hotkey's way
// nor the start counts), and how long the activation took where there was
// one. Prints figures; judges nothing.
//   bench_program_first_click_wine <program.exe> [rounds per kind] [interval ms]
#include <windows.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ClickFigures.h"
#include "TPressReceiver.h"
#include "TProgramProcess.h"
#include "TestEnvironment.h"
#include "platform/win32/TWin32Clock.h"

namespace {

constexpr std::size_t KClicks = 12;
// Away from where the program's window appears.
const TRect KArea{560, 380, 1000, 740};

void PressStartHotkey() { ForeignTap({VK_CONTROL, VK_SHIFT}, 'S'); }

std::wstring ExeFolder() {
  wchar_t Path[MAX_PATH];
  const DWORD Length = ::GetModuleFileNameW(nullptr, Path, MAX_PATH);
  std::wstring Folder(Path, Length);
  return Folder.substr(0, Folder.find_last_of(L'\\'));
}

void PrintRow(const char* AWhat, std::vector<double> ALate, std::vector<double> AActivating) {
  if (ALate.empty()) return;
  std::sort(ALate.begin(), ALate.end());
  std::printf("  %-22s %3zu: first press p50 %+6.0f us p90 %+6.0f us max %+6.0f us", AWhat,
              ALate.size(), Percentile(ALate, 500), Percentile(ALate, 900), ALate.back());
  if (!AActivating.empty()) {
    std::sort(AActivating.begin(), AActivating.end());
    std::printf(", activating %zu: p50 %.0f us", AActivating.size(), Percentile(AActivating, 500));
  }
  std::printf("\n");
}

}  // namespace

int wmain(int AArgc, wchar_t** AArgv) {
  int QtArgc = 1;
  char QtName[] = "bench";
  char* QtArgv[] = {QtName, nullptr};
  QCoreApplication App(QtArgc, QtArgv);
  if (AArgc < 2) {
    std::fprintf(stderr, "usage: bench_program_first_click_wine <program.exe> [rounds] [interval ms]\n");
    return 2;
  }
  const int Rounds = AArgc > 2 ? std::max(1, _wtoi(AArgv[2])) : 10;
  const int IntervalMs = AArgc > 3 ? std::max(1, _wtoi(AArgv[3])) : 50;
  const std::wstring Base = ExeFolder() + L"\\program-bench";
  const std::wstring Data = Base + L"\\Kivo Auto Clicker";
  std::filesystem::create_directories(std::filesystem::path(Data + L"\\Macros"));
  {
    std::ofstream Settings(std::filesystem::path(Data + L"\\settings.ini"),
                           std::ios::binary | std::ios::trunc);
    Settings << "[Repeat]\r\nuntilStopped=0\r\ncount=" << KClicks << "\r\n[Interval]\r\nms="
             << IntervalMs << "\r\n";
  }
  TProgramProcess Program;
  if (!Program.Start(AArgv[1], Base, Base + L"\\output.log") || !Program.WaitForMainWindow(30000)) {
    std::printf("the program did not start\n");
    return 1;
  }
  TWin32Clock Clock;
  TPressReceiver Receiver(Clock, KArea, KClicks);
  ::SetCursorPos((KArea.Left + KArea.Right) / 2, (KArea.Top + KArea.Bottom) / 2);
  PumpFor(1000);

  std::vector<double> Late[2], Activating[2];
  int NotForeground = 0;
  for (int Round = 0; Round < 2 * Rounds; ++Round) {
    const int ProgramActive = Round % 2;
    const HWND Active = ProgramActive ? Program.MainWindow() : Receiver.Window();
    ::SetForegroundWindow(Active);
    PumpFor(400);
    if (::GetForegroundWindow() != Active) ++NotForeground;
    Receiver.Mark();
    PressStartHotkey();
    const bool Complete = PumpUntil([&] { return Receiver.Presses().size() >= KClicks; }, 10000);
    PumpFor(unsigned(IntervalMs) * 3);
    const std::vector<std::int64_t> Times = Receiver.Presses();
    if (!Complete || Times.size() < KClicks) {
      std::printf("  round %d: %zu of %zu presses received\n", Round, Times.size(), KClicks);
      continue;
    }
    const std::vector<std::int64_t> First(Times.begin(), Times.begin() + KClicks);
    Late[ProgramActive].push_back(FirstLatenessUs(First, IntervalMs));
    if (const std::int64_t At = Receiver.ActivationUs())
      Activating[ProgramActive].push_back(double(First[0] - At));
  }
  std::printf("the program's first press of a session, %d ms apart, late against the median of "
              "the others:\n", IntervalMs);
  PrintRow("receiver active", Late[0], Activating[0]);
  PrintRow("program active", Late[1], Activating[1]);
  if (NotForeground) std::printf("  %d rounds without the wanted window active\n", NotForeground);
  std::fflush(stdout);
  Program.Close(15000);
  return 0;
}
