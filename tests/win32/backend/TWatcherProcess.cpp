/*
 * Starts the watcher program and turns the log it writes into records that tests can query. The
 * constructor waits for the "ready" line, whose value is the window that the destructor later asks
 * to close. Each query reads the log again through Records() and filters the result, so nothing is
 * cached, and the waits poll the counts until they are high enough.
 */
#include "TWatcherProcess.h"

#include <share.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "TestEnvironment.h"

namespace {
// Numbers the log files, so that watchers started in one run do not share a log.
int GWatcherCount = 0;

bool IsKeyKind(const std::string& AKind) {
  return AKind == "keydown" || AKind == "keyup" || AKind == "syskeydown" || AKind == "syskeyup";
}
}  // namespace

bool TWatcherRecord::IsKey() const { return IsKeyKind(Kind); }

bool TWatcherRecord::IsMouse() const {
  return Kind == "move" || Kind == "down" || Kind == "up" || Kind == "dblclk" || Kind == "wheel";
}

TWatcherProcess::TWatcherProcess(const TRect& AArea, unsigned AHotkeyMods, unsigned AHotkeyVk) {
  FLogPath = TestEnvironment().WorkFolder + L"\\watcher-" + std::to_wstring(++GWatcherCount) +
             L".log";
  // The numbering starts again with every run, and a "ready" line left from an earlier one would
  // supply a window that no longer exists.
  DeleteFileW(FLogPath.c_str());
  std::wstring Command = L"\"" + TestEnvironment().WatcherExe + L"\" \"" + FLogPath + L"\" " +
                         std::to_wstring(AArea.Left) + L" " + std::to_wstring(AArea.Top) + L" " +
                         std::to_wstring(AArea.Width()) + L" " + std::to_wstring(AArea.Height());
  if (AHotkeyVk != 0)
    Command += L" " + std::to_wstring(AHotkeyMods) + L" " + std::to_wstring(AHotkeyVk);
  STARTUPINFOW Startup{};
  Startup.cb = sizeof(Startup);
  // CreateProcessW may write into the command line it is given, so it gets the string's own buffer
  // and not a constant. On failure FProcess stays zeroed and FWindow null, which IsReady reports.
  if (!CreateProcessW(nullptr, Command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &Startup, &FProcess))
    return;
  PumpUntil(
      [this] {
        for (const TWatcherRecord& Record : Records())
          if (Record.Kind == "ready") {
            // A window handle means the same in every process, so it can travel through the log as
            // a number.
            FWindow = reinterpret_cast<HWND>(static_cast<UINT_PTR>(Record.Value));
            return true;
          }
        return false;
      },
      10000);
  // Let its window reach the display before input is aimed at it.
  PumpFor(300);
}

TWatcherProcess::~TWatcherProcess() {
  // Null when the process was never started; then there is nothing to close.
  if (FProcess.hProcess) {
    if (FWindow) PostMessageW(FWindow, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(FProcess.hProcess, 5000) != WAIT_OBJECT_0)
      TerminateProcess(FProcess.hProcess, 1);
    CloseHandle(FProcess.hProcess);
    CloseHandle(FProcess.hThread);
  }
}

std::vector<TWatcherRecord> TWatcherProcess::Records() const {
  std::vector<TWatcherRecord> Result;
  // Opened without denying sharing, because the watcher still has the log open for writing.
  FILE* File = _wfsopen(FLogPath.c_str(), L"r", _SH_DENYNO);
  if (!File) return Result;
  char Line[256];
  while (std::fgets(Line, sizeof(Line), File)) {
    std::istringstream Stream(Line);
    TWatcherRecord Record;
    Stream >> Record.Kind;
    // The kind decides which fields follow. A kind not named here is read as mouse input: "down L
    // 777 555 1234" gives button L, point 777,555 and time 1234.
    if (Record.Kind == "ready" || Record.Kind == "hotkey-refused" || Record.Kind == "char") {
      Stream >> Record.Value;
    } else if (IsKeyKind(Record.Kind)) {
      Stream >> Record.Vk >> Record.Scan >> Record.Extended >> Record.Repeat >> Record.TimeMs;
    } else {
      Stream >> Record.Button >> Record.Point.X >> Record.Point.Y >> Record.TimeMs;
      if (Record.Kind == "wheel") Stream >> Record.Amount;
    }
    if (!Stream) continue;  // a line still being written
    Result.push_back(Record);
  }
  std::fclose(File);
  return Result;
}

std::vector<TWatcherRecord> TWatcherProcess::MouseRecordsFrom(size_t AFrom) const {
  std::vector<TWatcherRecord> Mouse;
  for (const TWatcherRecord& Record : Records())
    if (Record.IsMouse()) Mouse.push_back(Record);
  // AFrom counts mouse records, not log lines: with five of them, 3 returns the last two, and 5 or
  // more returns none.
  if (AFrom >= Mouse.size()) return {};
  return {Mouse.begin() + static_cast<std::ptrdiff_t>(AFrom), Mouse.end()};
}

std::vector<TWatcherRecord> TWatcherProcess::KeyRecordsFrom(size_t AFrom) const {
  std::vector<TWatcherRecord> Keys;
  for (const TWatcherRecord& Record : Records())
    if (Record.IsKey()) Keys.push_back(Record);
  if (AFrom >= Keys.size()) return {};
  return {Keys.begin() + static_cast<std::ptrdiff_t>(AFrom), Keys.end()};
}

bool TWatcherProcess::WaitForKeyRecords(size_t ACount, unsigned ATimeoutMs) const {
  return PumpUntil([&] { return KeyRecordCount() >= ACount; }, ATimeoutMs);
}

std::wstring TWatcherProcess::Typed() const {
  std::wstring Text;
  for (const TWatcherRecord& Record : Records())
    if (Record.Kind == "char") Text += static_cast<wchar_t>(Record.Value);
  return Text;
}

bool TWatcherProcess::WaitForMouseRecords(size_t ACount, unsigned ATimeoutMs) const {
  return PumpUntil([&] { return MouseRecordCount() >= ACount; }, ATimeoutMs);
}
