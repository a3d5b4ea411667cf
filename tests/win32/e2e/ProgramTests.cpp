// The program itself, as a user runs it: its data folder prepared, started
// by its start hotkey, its clicks counted by the watcher (a program that
// shares nothing with it), closed by WM_CLOSE, its settings file read after.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TProgramProcess.h"
#include "TTestRunner.h"
#include "TWatcherProcess.h"
#include "TestEnvironment.h"

namespace {

constexpr unsigned StartTimeoutMs = 30000;
// The watcher lies away from where the program's window appears.
const TRect WatcherArea{560, 380, 1000, 740};

// A data folder of its own for each case.
class TCaseFolder {
 public:
  TCaseFolder() {
    // Shared by all instances, so the folders become case-1, case-2 and so on within one run.
    static int Count = 0;
    FBase = TestEnvironment().WorkFolder + L"\\case-" + std::to_wstring(++Count);
    CreateDirectoryW(FBase.c_str(), nullptr);
    // CreateDirectoryW makes one level at a time, so each parent has to come before its child.
    CreateDirectoryW(Data().c_str(), nullptr);
    CreateDirectoryW((Data() + L"\\Macros").c_str(), nullptr);
  }
  const std::wstring& AppData() const { return FBase; }
  // The program is started with AppData(), the folder above this one; its settings and macros are
  // prepared and read back here.
  std::wstring Data() const { return FBase + L"\\Kivo Auto Clicker"; }
  std::wstring Output() const { return FBase + L"\\output.log"; }
  void Write(const std::wstring& AName, const std::string& AContent) const {
    // Binary mode keeps the line ends and byte order marks exactly as the tests spell them. Text
    // mode would turn each "\r\n" into "\r\r\n".
    std::ofstream File(std::filesystem::path(Data() + L"\\" + AName), std::ios::binary | std::ios::trunc);
    File << AContent;
  }
  // A file that can't be opened reads as an empty string; KeyLines then finds no keys and ValueOf
  // answers "(missing)".
  std::string Read(const std::wstring& AName) const {
    std::ifstream File(std::filesystem::path(Data() + L"\\" + AName), std::ios::binary);
    std::ostringstream Text;
    Text << File.rdbuf();
    return Text.str();
  }

 private:
  std::wstring FBase;
};

// "Section/key=value" for every key line of an INI file, in file order.
std::vector<std::string> KeyLines(const std::string& AContent) {
  std::vector<std::string> Lines;
  std::istringstream Stream(AContent);
  std::string Line, Section;
  while (std::getline(Stream, Line)) {
    // The file is read in binary, so the carriage return is still at the end of each line and
    // would hide the closing bracket of a section.
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    // A header only changes the prefix for the lines after it: "[Coords]" followed by "x=777"
    // gives "Coords/x=777". Lines that are neither a header nor hold an equals sign are dropped.
    if (Line.size() > 1 && Line.front() == '[' && Line.back() == ']')
      Section = Line.substr(1, Line.size() - 2);
    else if (Line.find('=') != std::string::npos)
      Lines.push_back(Section + "/" + Line);
  }
  return Lines;
}

std::string ValueOf(const std::vector<std::string>& ALines, const std::string& AKey) {
  // The equals sign is part of the comparison, so asking for "Interval/m" does not find
  // "Interval/ms=20". The first match wins.
  for (const std::string& Line : ALines)
    if (Line.compare(0, AKey.size() + 1, AKey + "=") == 0) return Line.substr(AKey.size() + 1);
  return "(missing)";
}

// Ctrl+Shift+S, the start hotkey's default, typed as the keyboard would.
void PressStartHotkey() { ForeignTap({VK_CONTROL, VK_SHIFT}, 'S'); }

struct TPress {
  char Button;
  TPoint Point;
  bool operator==(const TPress& AOther) const {
    return Button == AOther.Button && Point.X == AOther.Point.X && Point.Y == AOther.Point.Y;
  }
};

std::ostream& operator<<(std::ostream& AStream, const TPress& APress) {
  return AStream << APress.Button << APress.Point;
}

// Reads the log from its beginning, so the result covers everything since this watcher started.
// The tests start a new watcher for each session and need no starting index.
std::vector<TPress> Presses(const TWatcherProcess& AWatcher) {
  std::vector<TPress> Result;
  for (const TWatcherRecord& Record : AWatcher.MouseRecordsFrom(0))
    if (Record.Kind == "down" || Record.Kind == "dblclk")
      Result.push_back({Record.Button, Record.Point});
  return Result;
}

// A double click also ends in an ordinary "up", so this equals the number of presses when no
// button was left down.
size_t Releases(const TWatcherProcess& AWatcher) {
  const std::vector<TWatcherRecord> Records = AWatcher.MouseRecordsFrom(0);
  return size_t(std::count_if(Records.begin(), Records.end(),
                              [](const TWatcherRecord& ARecord) { return ARecord.Kind == "up"; }));
}

// Returns as soon as the count is reached and so can't show clicks beyond it. Callers that need an
// exact number handle messages for a while longer and count again.
bool WaitForPresses(const TWatcherProcess& AWatcher, size_t ACount, unsigned ATimeoutMs) {
  return PumpUntil([&] { return Presses(AWatcher).size() >= ACount; }, ATimeoutMs);
}

}  // namespace

KIVO_TEST(program, StartHotkeyClicksTheRepeatCountAndCloseSavesEveryKey) {
  constexpr int Count = 15;
  // Inside WatcherArea, which runs from 560 to 1000 across and from 380 to 740 down, so the clicks
  // land on the watcher's window.
  const TPoint Target{777, 555};
  TCaseFolder Folder;
  // Sets only the keys this case depends on. The program has to supply all the others, which the
  // list of expected keys checks after it closes.
  Folder.Write(L"settings.ini", "[Target]\r\nmode=1\r\n[Coords]\r\nx=" +
                                    std::to_string(Target.X) + "\r\ny=" + std::to_string(Target.Y) +
                                    "\r\n[Repeat]\r\nuntilStopped=0\r\ncount=" +
                                    std::to_string(Count) + "\r\n[Interval]\r\nms=20\r\n");
  TProgramProcess Program;
  KIVO_REQUIRE(Program.Start(TestEnvironment().ProgramExe, Folder.AppData(), Folder.Output()));
  KIVO_REQUIRE(Program.WaitForMainWindow(StartTimeoutMs), "no main window; output:\n"
                                                              << Program.Output());
  TWatcherProcess Watcher(WatcherArea);
  // The watcher must be up before the hotkey is pressed, or the first clicks would be missing from
  // its log.
  KIVO_REQUIRE(Watcher.IsReady());

  PressStartHotkey();
  KIVO_CHECK(WaitForPresses(Watcher, Count, 15000), "presses: " << Presses(Watcher).size());
  // Ten more intervals: a click past the count would show here.
  PumpFor(400);
  const std::vector<TPress> Expected(Count, TPress{'L', Target});
  std::vector<TPress> Seen = Presses(Watcher);
  KIVO_CHECK_EQ(Seen.size(), Expected.size());
  // Two quick clicks at one point are a double click to Windows: a press all the same.
  KIVO_CHECK(Seen == Expected, Seen);
  KIVO_CHECK_EQ(Releases(Watcher), size_t(Count));

  // The settings are read only after the process has ended, so a save made while closing is
  // complete by then.
  KIVO_REQUIRE(Program.Close(15000), "still running 15 s after WM_CLOSE");
  KIVO_CHECK_EQ(Program.ExitCode(), DWORD(0), Program.Output());

  const std::vector<std::string> Lines = KeyLines(Folder.Read(L"settings.ini"));
  std::vector<std::string> Keys;
  // Keeps what stands before the first equals sign: "Coords/x=777" becomes "Coords/x".
  for (const std::string& Line : Lines) Keys.push_back(Line.substr(0, Line.find('=')));
  std::vector<std::string> ExpectedKeys = {
      "Target/mode",         "Interval/h",            "Interval/m",
      "Interval/s",          "Interval/ms",           "Interval/jitterEnabled",
      "Interval/jitterMs",   "Repeat/untilStopped",   "Repeat/count",
      "Click/button",        "Click/type",            "Click/holdMs",
      "UI/topMost",          "UI/minimizeOnStart",    "Delay/startDelayS",
      "HotkeyStart/vk",      "HotkeyStart/mod",       "HotkeyStop/vk",
      "HotkeyStop/mod",      "HotkeyStartMacros/vk",  "HotkeyStartMacros/mod",
      "Coords/x",            "Coords/y",              "Macros/selected",
      "Playback/speedPercent", "Spread/px",           "Spread/movesToo",
      "Failsafe/mouseMoved", "Failsafe/corner",       "Failsafe/timeLimit",
      "Failsafe/timeLimitS", "Activation/startMode",  "Keyboard/record",
      "Keyboard/clickKey",   "Keyboard/vk",           "Keyboard/mod"};
  // With both lists sorted, the order in the file does not matter, but a missing, additional or
  // repeated key still fails the comparison. A setting newly saved by the program has to be added
  // to the list above.
  std::sort(Keys.begin(), Keys.end());
  std::sort(ExpectedKeys.begin(), ExpectedKeys.end());
  KIVO_CHECK(Keys == ExpectedKeys, Keys);
  // The values written before the start must come back unchanged. For the other keys only their
  // presence is checked, not their value.
  const std::pair<const char*, std::string> Kept[] = {{"Target/mode", "1"},
                                                      {"Coords/x", std::to_string(Target.X)},
                                                      {"Coords/y", std::to_string(Target.Y)},
                                                      {"Repeat/untilStopped", "0"},
                                                      {"Repeat/count", std::to_string(Count)},
                                                      {"Interval/ms", "20"}};
  for (const auto& [Key, Value] : Kept) KIVO_CHECK_EQ(ValueOf(Lines, Key), Value, Key);
}

// The failsafe: the program's own moves to the coordinates never stop it,
// another program's move of the mouse does.
KIVO_TEST(program, AnotherProgramsMoveStopsASessionAtTheCoordinates) {
  const TPoint Target{777, 555};
  TCaseFolder Folder;
  // No repeat count here: the session runs until something stops it, so an end to the clicks can't
  // be mistaken for a finished count.
  Folder.Write(L"settings.ini", "[Target]\r\nmode=1\r\n[Coords]\r\nx=" +
                                    std::to_string(Target.X) + "\r\ny=" + std::to_string(Target.Y) +
                                    "\r\n[Repeat]\r\nuntilStopped=1\r\n[Interval]\r\nms=50\r\n");
  TProgramProcess Program;
  KIVO_REQUIRE(Program.Start(TestEnvironment().ProgramExe, Folder.AppData(), Folder.Output()));
  KIVO_REQUIRE(Program.WaitForMainWindow(StartTimeoutMs), "no main window; output:\n"
                                                              << Program.Output());
  TWatcherProcess Watcher(WatcherArea);
  KIVO_REQUIRE(Watcher.IsReady());

  PressStartHotkey();
  // Several clicks have to arrive first, which shows that the session was running before the
  // foreign move.
  KIVO_CHECK(WaitForPresses(Watcher, 5, 15000), "presses: " << Presses(Watcher).size());
  // Still over the watcher but well away from the target, so a click made at the new position
  // would be logged too.
  ForeignMoveTo({600, 400});
  // Leaves half a second for the stop to take effect before the count is taken. In the 600 ms
  // after that, a session still running at 50 ms would add about twelve presses.
  PumpFor(500);
  const size_t Stopped = Presses(Watcher).size();
  PumpFor(600);
  KIVO_CHECK_EQ(Presses(Watcher).size(), Stopped);
  // As many releases as presses: the stop must not leave the button held down.
  KIVO_CHECK_EQ(Releases(Watcher), Stopped);

  KIVO_REQUIRE(Program.Close(15000), "still running 15 s after WM_CLOSE");
  KIVO_CHECK_EQ(Program.ExitCode(), DWORD(0), Program.Output());
}

KIVO_TEST(program, StartHotkeyReplaysTheSelectedMacroFromTheMacrosFolder) {
  constexpr int Runs = 2;
  TCaseFolder Folder;
  // Sorted by name, "b_chosen" is the second entry; the other one clicks
  // the right button, so playing it would show.
  Folder.Write(L"Macros\\a_other.kivomac",
               "\xEF\xBB\xBFName=Other\r\nDurationMs=100\r\n"
               "E=50|0|900|700|-1\r\nE=80|1|900|700|1\r\nE=100|2|900|700|1\r\n");
  // The two clicks lie at different points, so the check can tell the order of the replay as well
  // as the number of clicks.
  Folder.Write(L"Macros\\b_chosen.kivomac",
               "\xEF\xBB\xBFName=Chosen\r\nDurationMs=300\r\n"
               "E=50|0|620|430|-1\r\nE=100|1|620|430|0\r\nE=130|2|620|430|0\r\n"
               "E=200|0|880|650|-1\r\nE=250|1|880|650|0\r\nE=300|2|880|650|0\r\n");
  // The selection counts from zero in name order, so 1 means "b_chosen"; 0 would play the other
  // macro.
  Folder.Write(L"settings.ini", "[Target]\r\nmode=2\r\n[Repeat]\r\nuntilStopped=0\r\ncount=" +
                                    std::to_string(Runs) + "\r\n[Macros]\r\nselected=1\r\n");
  TProgramProcess Program;
  KIVO_REQUIRE(Program.Start(TestEnvironment().ProgramExe, Folder.AppData(), Folder.Output()));
  KIVO_REQUIRE(Program.WaitForMainWindow(StartTimeoutMs), "no main window; output:\n"
                                                              << Program.Output());
  TWatcherProcess Watcher(WatcherArea);
  KIVO_REQUIRE(Watcher.IsReady());

  PressStartHotkey();
  // Each run of the macro clicks twice, so two runs make four presses.
  KIVO_CHECK(WaitForPresses(Watcher, 2 * Runs, 15000), "presses: " << Presses(Watcher).size());
  // A run past the count would show within two more runs' time.
  PumpFor(900);
  std::vector<TPress> Expected;
  // Builds the whole sequence: left at 620,430, then left at 880,650, and the same pair again.
  // Comparing complete lists also catches a wrong button or a swapped order.
  for (int Run = 0; Run < Runs; ++Run) {
    Expected.push_back({'L', {620, 430}});
    Expected.push_back({'L', {880, 650}});
  }
  const std::vector<TPress> Seen = Presses(Watcher);
  KIVO_CHECK(Seen == Expected, Seen);
  KIVO_CHECK_EQ(Releases(Watcher), size_t(2 * Runs));

  KIVO_REQUIRE(Program.Close(15000), "still running 15 s after WM_CLOSE");
  KIVO_CHECK_EQ(Program.ExitCode(), DWORD(0), Program.Output());
  // Replaying and closing must leave the selected index as it was.
  KIVO_CHECK_EQ(ValueOf(KeyLines(Folder.Read(L"settings.ini")), "Macros/selected"),
                std::string("1"));
}

// The stop hotkey while the program itself holds a modifier down: a macro
// that holds Alt for a minute, and Alt+A held as the click. The user
// presses the stop hotkey as ever (Ctrl+Shift+X, no Alt): it must stop, and
// every key goes up.
KIVO_TEST(program, TheStopHotkeyStopsWhileTheProgramHoldsAlt) {
  struct TCase {
    const char* Name;
    std::string Settings;
    std::string Macro;  // empty: none
  };
  // In both cases the keys would stay down well beyond the five seconds allowed for their release:
  // the macro lets go of Alt only at 60000 ms, and the click is held for 10000 ms. Keys that come
  // up in time were therefore released by the stop. In the second case vk=65 is the letter A and
  // mod=1 is Alt.
  const TCase Cases[] = {
      {"a macro holding Alt",
       "[Target]\r\nmode=2\r\n[Repeat]\r\nuntilStopped=0\r\ncount=1\r\n[Macros]\r\nselected=0\r\n",
       "\xEF\xBB\xBFName=Alt\r\nDurationMs=60000\r\n"
       "E=50|3|700|500|56\r\nE=60000|4|700|500|56\r\n"},
      {"Alt+A held as the click",
       "[Target]\r\nmode=0\r\n[Interval]\r\ns=1\r\nms=0\r\n[Repeat]\r\nuntilStopped=1\r\n"
       "[Click]\r\ntype=2\r\nholdMs=10000\r\n[Keyboard]\r\nclickKey=1\r\nvk=65\r\nmod=1\r\n",
       ""},
  };
  // The high bit tells whether the key is down now. The state is system-wide, so it includes keys
  // that another process holds.
  const auto Down = [](int AVk) { return (GetAsyncKeyState(AVk) & 0x8000) != 0; };
  for (const TCase& Case : Cases) {
    // Folder, program and watcher are made anew for each case, so no settings or macros carry
    // over.
    TCaseFolder Folder;
    if (!Case.Macro.empty()) Folder.Write(L"Macros\\held.kivomac", Case.Macro);
    Folder.Write(L"settings.ini", Case.Settings);
    TProgramProcess Program;
    // KIVO_REQUIRE leaves the whole test, not just this pass, so a program that fails to start
    // also skips the case after it.
    KIVO_REQUIRE(Program.Start(TestEnvironment().ProgramExe, Folder.AppData(), Folder.Output()));
    KIVO_REQUIRE(Program.WaitForMainWindow(StartTimeoutMs), Case.Name << ": no main window:\n"
                                                                      << Program.Output());
    TWatcherProcess Watcher(WatcherArea);
    KIVO_REQUIRE(Watcher.IsReady());

    PressStartHotkey();
    // Alt has to be seen down first; otherwise the check for its release would pass without the
    // program ever having held it.
    KIVO_CHECK(PumpUntil([&] { return Down(VK_MENU); }, 10000), Case.Name << ": no Alt");
    // The program follows its own modifier.
    PumpFor(500);
    // Presses no Alt of its own, but the system sees Alt as down as well, because the program is
    // holding it. The hotkey has to work in spite of that additional modifier.
    ForeignTap({VK_CONTROL, VK_SHIFT}, 'X');
    // The macro case never holds A, so there only Alt matters; in the other case both keys have to
    // come up.
    KIVO_CHECK(PumpUntil([&] { return !Down(VK_MENU) && !Down('A'); }, 5000),
               Case.Name << ": still held after the stop hotkey");
    // A check and not a requirement, so that a program that won't close does not keep the release
    // of Alt below from being reached.
    KIVO_CHECK(Program.Close(15000), Case.Name << ": still running 15 s after WM_CLOSE");
    // Whatever happened, the next case starts with nothing held.
    ForeignKey(VK_MENU, false);
  }
}
