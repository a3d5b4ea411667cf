// The setup as a user meets it: installed silently for all users or for one,
// listed in Apps & features, run, installed over a running copy, removed
// again; and delivered by the program's own update, signed and tampered.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <set>
#include <string>
#include <vector>

#include <QString>

#include "TProgramProcess.h"
#include "TSetupEnvironment.h"
#include "TTestRunner.h"
#include "TestEnvironment.h"
#include "update/signature/TAuthenticode.h"

namespace {

// The same path serves both install modes; the root key, HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER,
// tells them apart.
const std::wstring UninstallKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KivoAutoClicker";
// Names the install folder, the shortcut and the data folder, and begins the main window's
// caption.
const std::wstring ProductName = L"Kivo Auto Clicker";
constexpr unsigned SetupTimeoutMs = 120000;
constexpr unsigned WindowTimeoutMs = 30000;

// Returns an empty string when Windows doesn't know the folder, which CurrentUser uses to choose
// its fallback. The path is freed in either case, as CoTaskMemFree accepts null.
std::wstring KnownFolder(REFKNOWNFOLDERID AId) {
  wchar_t* Path = nullptr;
  std::wstring Result;
  if (SUCCEEDED(SHGetKnownFolderPath(AId, 0, nullptr, &Path))) Result = Path;
  CoTaskMemFree(Path);
  return Result;
}

// Where one install mode puts things.
struct TMode {
  const char* Name;
  const wchar_t* Switch;  // the setup's and uninstaller's switch
  HKEY Root;
  std::wstring Folder;
  std::wstring Shortcut;
};

TMode AllUsers() {
  return {"all users", L"/AllUsers", HKEY_LOCAL_MACHINE,
          KnownFolder(FOLDERID_ProgramFiles) + L"\\" + ProductName,
          KnownFolder(FOLDERID_CommonPrograms) + L"\\" + ProductName + L".lnk"};
}

TMode CurrentUser() {
  // Wine knows no FOLDERID_UserProgramFiles; the setup then takes what Windows has there.
  std::wstring Programs = KnownFolder(FOLDERID_UserProgramFiles);
  if (Programs.empty()) Programs = KnownFolder(FOLDERID_LocalAppData) + L"\\Programs";
  return {"current user", L"/CurrentUser", HKEY_CURRENT_USER, Programs + L"\\" + ProductName,
          KnownFolder(FOLDERID_Programs) + L"\\" + ProductName + L".lnk"};
}

std::wstring Exe(const TMode& AMode) { return AMode.Folder + L"\\kivo-autoclicker.exe"; }

// For command lines and registry values: the product name has blanks in it, so an unquoted path
// would be split into several arguments.
std::wstring Quoted(const std::wstring& AText) { return L"\"" + AText + L"\""; }

// The user's own data folder, the real one: the uninstaller must not reach it.
std::wstring DataFolder() { return EnvironmentValue(L"APPDATA") + L"\\" + ProductName; }

std::wstring DownloadedInstaller() {
  wchar_t Buffer[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, Buffer);
  std::wstring Folder = Buffer;
  if (!Folder.empty() && Folder.back() == L'\\') Folder.pop_back();
  return Folder + L"\\kivo_update.exe";
}

// Runs the setup silently for one mode and returns its exit code. Callers test both that there is
// a code and that it is the one they expect.
std::optional<DWORD> Install(const std::wstring& ASetup, const TMode& AMode) {
  return RunAndWait(Quoted(ASetup) + L" /S " + AMode.Switch, SetupTimeoutMs);
}

// The uninstaller copies itself away and ends at once; its work is done
// when the entry and the folder are gone.
bool UninstallQuietly(const TMode& AMode) {
  // The command is taken from the registry as the setup wrote it, mode switch and /S included, so
  // that running it tests the entry as well.
  const std::optional<std::wstring> Command =
      RegistryString(AMode.Root, UninstallKey, L"QuietUninstallString");
  if (!Command) return false;
  if (!RunAndWait(*Command, SetupTimeoutMs)) return false;
  return PumpUntil(
      [&] {
        return !RegistryKeyExists(AMode.Root, UninstallKey) && !FolderExists(AMode.Folder);
      },
      60000);
}

// A fresh install of the older version for all users, whatever was there.
bool FreshInstall() {
  // Both modes are cleared, since an entry left under the current user would upset the later check
  // that an update did not install twice.
  for (const TMode& Mode : {AllUsers(), CurrentUser()})
    if (RegistryKeyExists(Mode.Root, UninstallKey)) UninstallQuietly(Mode);
  const std::optional<DWORD> Code = Install(SetupEnvironment().Setup, AllUsers());
  return Code && *Code == 0;
}

// Points the installed program at an update server. The file lies in the all-users install folder,
// so this comes after FreshInstall, which may first wait for that folder to disappear. The signer
// and root lines are written only when the environment has values for them.
void WriteVendorIni(const std::wstring& AServer) {
  std::string Text = "[Vendor]\r\nUpdateServerUrl=" + Narrow(AServer) + "\r\n";
  if (!SetupEnvironment().SignerIdentity.empty())
    Text += "SignerIdentity=" + Narrow(SetupEnvironment().SignerIdentity) + "\r\n";
  if (!SetupEnvironment().RootCertificate.empty())
    Text += "RootCertificate=" + Narrow(SetupEnvironment().RootCertificate) + "\r\n";
  WriteWholeFile(AllUsers().Folder + L"\\vendor.ini", Text);
}

// A closed port: the update check gives up at once.
const std::wstring NoServer = L"http://127.0.0.1:9";

// The main window's caption: version 1.2 would give "Kivo Auto Clicker 1.2".
std::wstring Caption(const std::string& AVersion) {
  return ProductName + L" " + Widen(AVersion);
}

// A visible top-level window of the process whose caption, without its
// blanks, is ATitle.
HWND WindowTitled(DWORD AProcessId, const std::wstring& ATitle) {
  // The whole caption must match, not just a part of it. That is how the update offer, with the
  // bare product name, is told from the main window, whose caption goes on with the version.
  for (const TTopWindow& Window : TopWindows())
    if (Window.ProcessId == AProcessId && Window.Visible && Trimmed(Window.Title) == ATitle)
      return Window.Handle;
  return nullptr;
}

std::vector<std::wstring> VisibleTitles(DWORD AProcessId) {
  std::vector<std::wstring> Titles;
  for (const TTopWindow& Window : TopWindows())
    if (Window.ProcessId == AProcessId && Window.Visible) Titles.push_back(Window.Title);
  return Titles;
}

// For failure messages. The brackets keep an empty caption visible: "A" and "" become [A][].
std::string Joined(const std::vector<std::wstring>& ATexts) {
  std::string Result;
  for (const std::wstring& Text : ATexts) {
    Result += '[';
    Result += Narrow(Text);
    Result += ']';
  }
  return Result;
}

// Waits for the program's main window, whose caption carries its version.
bool WaitForMainWindow(const TProgramProcess& AProgram, const std::string& AVersion) {
  // Looks for the exact caption with this version, so another version's window does not count. It
  // leaves the FWindow of TProgramProcess unset, which is why these tests close the program with
  // the Close below and not with the class's own.
  return PumpUntil([&] { return WindowTitled(AProgram.ProcessId(), Caption(AVersion)) != nullptr; },
                   WindowTimeoutMs);
}

// Finds the window anew and posts WM_CLOSE. False means that there was no such window or that the
// program was still running after 15 seconds; after true, ExitCode gives the final code.
bool Close(TProgramProcess& AProgram, const std::string& AVersion) {
  const HWND Window = WindowTitled(AProgram.ProcessId(), Caption(AVersion));
  if (!Window) return false;
  PostMessageW(Window, WM_CLOSE, 0, 0);
  return PumpUntil([&] { return AProgram.HasEnded(); }, 15000);
}

// The count of 37 and the 250 ms are looked for again after the update, to show that the user's
// settings came through it.
const std::string SettingsText =
    "[Repeat]\r\nuntilStopped=0\r\ncount=37\r\n[Interval]\r\nms=250\r\n";
// Begins with the UTF-8 byte order mark. The tests compare the file with this text as a whole,
// mark and line ends included.
const std::string MacroText =
    "\xEF\xBB\xBFName=Kept\r\nDurationMs=100\r\nE=50|0|300|200|-1\r\nE=100|1|300|200|0\r\n";

// Starts from an empty data folder, so what the tests find there later is this data or what the
// program made of it.
void WriteUserData() {
  RemoveTree(DataFolder());
  WriteWholeFile(DataFolder() + L"\\settings.ini", SettingsText);
  WriteWholeFile(DataFolder() + L"\\Macros\\kept.kivomac", MacroText);
}

// The program, offered the update, is told "Update Now"; true once it has ended.
bool AcceptTheOffer(TProgramProcess& AProgram, std::string& AWhy) {
  // The wait below has three ways to end early: the offer appears, the program ends, or the main
  // window of the installed version appears. In the last two Offer stays null, and AWhy gets the
  // open windows and the program's output.
  HWND Offer = nullptr;
  // The offer's caption is the bare name; the main window's has the version.
  PumpUntil(
      [&] {
        Offer = WindowTitled(AProgram.ProcessId(), ProductName);
        return Offer != nullptr || AProgram.HasEnded() ||
               WindowTitled(AProgram.ProcessId(), Caption(SetupEnvironment().Version));
      },
      WindowTimeoutMs);
  if (!Offer) {
    AWhy = "no update offered; windows: " + Joined(VisibleTitles(AProgram.ProcessId())) +
           " output: " + AProgram.Output();
    return false;
  }
  // "Update Now" is the offer's default button.
  PostEnter(Offer);
  // Any further window (the failure's message box) is answered with its default.
  std::set<HWND> Answered{Offer};
  // insert reports true only for a handle not yet in the set, so a window gets one Enter however
  // often the loop sees it. The offer is in the set from the start, having had its Enter already.
  const bool Ended = PumpUntil(
      [&] {
        for (const TTopWindow& Window : TopWindows())
          if (Window.ProcessId == AProgram.ProcessId() && Window.Visible &&
              Answered.insert(Window.Handle).second)
            PostEnter(Window.Handle);
        return AProgram.HasEnded();
      },
      60000);
  if (!Ended) AWhy = "the program did not end after Update Now";
  return Ended;
}

// A window of the setup that the update launched from the temporary folder.
HWND LaunchedSetupWindow(DWORD& AProcessId) {
  // The full image path is compared, ignoring case, so a setup run from another folder is not
  // taken for the update's. #32770 is the window class of Windows dialogs. AProcessId is written
  // only when a window is found.
  const std::wstring Image = DownloadedInstaller();
  for (const TTopWindow& Window : TopWindows())
    if (Window.Visible && Window.ClassName == L"#32770" &&
        _wcsicmp(ProcessImage(Window.ProcessId).c_str(), Image.c_str()) == 0) {
      AProcessId = Window.ProcessId;
      return Window.Handle;
    }
  return nullptr;
}

// Clicks the setup's Next / Install / Finish button whenever it can be
// clicked, as a user going with every default would, until the setup ends.
std::optional<DWORD> ClickThroughSetup(DWORD AProcessId, HWND AWindow) {
  // SYNCHRONIZE is needed for waiting and the query right for the exit code. Holding the handle
  // keeps the code readable after the setup has ended.
  HANDLE Process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, AProcessId);
  if (!Process) return std::nullopt;
  const bool Ended = PumpUntil(
      [&] {
        if (WaitForSingleObject(Process, 0) == WAIT_OBJECT_0) return true;
        // The button is looked up on each pass, since the setup's pages may change between clicks.
        // If it is missing, hidden or disabled, the pass does nothing and the next one tries
        // again.
        const HWND Next = GetDlgItem(AWindow, IDOK);
        if (Next && IsWindowVisible(Next) && IsWindowEnabled(Next)) {
          // A plain SendMessage would block the test for as long as the setup did not answer; here
          // the click is given up after five seconds.
          SendMessageTimeoutW(Next, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
          // Half a second for the setup to act on the click, so that the next pass sees the new
          // state and doesn't click twice on the old one.
          PumpFor(500);
        }
        return false;
      },
      SetupTimeoutMs);
  std::optional<DWORD> Code;
  DWORD Value = 0;
  // Read only after the end, because a running process would yield STILL_ACTIVE as if it were its
  // code. A setup that timed out gives an empty result.
  if (Ended && GetExitCodeProcess(Process, &Value)) Code = Value;
  CloseHandle(Process);
  return Code;
}

}  // namespace

// Takes each mode through a full round: install, check files, shortcut and registry entry,
// uninstall, check that the user's data is still there. Neither mode may be installed at the
// start, and the second round relies on the first having removed its entry.
KIVO_TEST(setup, SilentInstallAndUninstallForEachMode) {
  const TSetupEnvironment& Env = SetupEnvironment();
  for (const TMode& Mode : {AllUsers(), CurrentUser()}) {
    KIVO_REQUIRE(!RegistryKeyExists(Mode.Root, UninstallKey), Mode.Name << ": already installed");
    const std::optional<DWORD> Code = Install(Env.Setup, Mode);
    KIVO_REQUIRE(Code && *Code == 0, Mode.Name << ": setup /S failed");

    unsigned long long Bytes = 0;
    for (const std::wstring& File : Env.Files) {
      KIVO_CHECK(FileExists(Mode.Folder + L"\\" + File), Mode.Name << ": " << Narrow(File));
      Bytes += FileSize(Mode.Folder + L"\\" + File);
    }
    const std::wstring Uninstaller = Mode.Folder + L"\\uninstall.exe";
    KIVO_CHECK(FileExists(Uninstaller), Mode.Name);
    // The uninstaller is not in the list of files but counts towards the installed size, so it is
    // added for the EstimatedSize check.
    Bytes += FileSize(Uninstaller);
    KIVO_CHECK(_wcsicmp(ShortcutTarget(Mode.Shortcut).c_str(), Exe(Mode).c_str()) == 0,
               Mode.Name << ": shortcut " << Narrow(Mode.Shortcut) << " -> "
                         << Narrow(ShortcutTarget(Mode.Shortcut)));

    // The uninstall commands must carry the mode's switch, for example the quoted path followed by
    // /CurrentUser. The quiet one adds /S and is the command UninstallQuietly runs further down.
    const std::pair<const wchar_t*, std::wstring> Values[] = {
        {L"DisplayName", ProductName},
        {L"DisplayVersion", Widen(Env.Version)},
        {L"Publisher", Widen(Env.Publisher)},
        {L"DisplayIcon", Quoted(Exe(Mode)) + L",0"},
        {L"InstallLocation", Mode.Folder},
        {L"UninstallString", Quoted(Uninstaller) + L" " + Mode.Switch},
        {L"QuietUninstallString", Quoted(Uninstaller) + L" " + Mode.Switch + L" /S"},
    };
    // A value that isn't there is compared as "(missing)", so the failure shows which one it was.
    for (const auto& [Name, Expected] : Values)
      KIVO_CHECK_EQ(Narrow(RegistryString(Mode.Root, UninstallKey, Name).value_or(L"(missing)")),
                    Narrow(Expected), Mode.Name << ": " << Narrow(Name));
    // Kilobytes of what was installed.
    const DWORD Size = RegistryDword(Mode.Root, UninstallKey, L"EstimatedSize").value_or(0);
    // Leaves room for rounding: one kilobyte less for each listed file, or one more in total. With
    // 3 files and 10240 bytes in all, any size from 7 to 11 passes.
    KIVO_CHECK(Size >= Bytes / 1024 - Env.Files.size() && Size <= Bytes / 1024 + 1,
               Mode.Name << ": EstimatedSize " << Size << " for " << Bytes << " bytes");
    // Only the mode chosen has an entry.
    const TMode Other = Mode.Root == HKEY_LOCAL_MACHINE ? CurrentUser() : AllUsers();
    KIVO_CHECK(!RegistryKeyExists(Other.Root, UninstallKey), Mode.Name);

    // Written before the uninstaller runs, so that there is something it could wrongly remove; the
    // two comparisons at the end of the round show that it did not.
    WriteUserData();
    KIVO_REQUIRE(UninstallQuietly(Mode), Mode.Name << ": the uninstaller did not finish");
    for (const std::wstring& File : Env.Files)
      KIVO_CHECK(!FileExists(Mode.Folder + L"\\" + File), Mode.Name << ": " << Narrow(File));
    KIVO_CHECK(!FileExists(Mode.Shortcut), Mode.Name);
    KIVO_CHECK_EQ(ReadWholeFile(DataFolder() + L"\\settings.ini"), SettingsText, Mode.Name);
    KIVO_CHECK_EQ(ReadWholeFile(DataFolder() + L"\\Macros\\kept.kivomac"), MacroText, Mode.Name);
  }
}

KIVO_TEST(setup, InstalledProgramStartsWithItsCaptionAndDataFolder) {
  KIVO_REQUIRE(FreshInstall());
  WriteVendorIni(NoServer);
  // With the folder gone beforehand, the settings.ini checked at the end can only come from this
  // run.
  RemoveTree(DataFolder());
  TProgramProcess Program;
  // The program gets the real APPDATA, the same value DataFolder is built from, so the tests and
  // the program mean the same folder.
  KIVO_REQUIRE(Program.Start(Exe(AllUsers()), EnvironmentValue(L"APPDATA"),
                             TestEnvironment().WorkFolder + L"\\installed.log"));
  KIVO_REQUIRE(WaitForMainWindow(Program, SetupEnvironment().Version),
               "windows: " << Joined(VisibleTitles(Program.ProcessId())) << " output: "
                           << Program.Output());
  // Close returns true only once the process has ended, so the exit code checked next is final.
  KIVO_REQUIRE(Close(Program, SetupEnvironment().Version));
  KIVO_CHECK_EQ(Program.ExitCode(), DWORD(0), Program.Output());
  KIVO_CHECK(FileExists(DataFolder() + L"\\settings.ini"));
}

// Installs the same setup over a program that is running and able to answer. It must succeed, the
// copy must end by itself with code 0 after saving its settings, and the files must be in place
// afterwards.
KIVO_TEST(setup, InstallOverARunningCopyAsksItToCloseFirst) {
  KIVO_REQUIRE(FreshInstall());
  WriteVendorIni(NoServer);
  RemoveTree(DataFolder());
  TProgramProcess Program;
  KIVO_REQUIRE(Program.Start(Exe(AllUsers()), EnvironmentValue(L"APPDATA"),
                             TestEnvironment().WorkFolder + L"\\running.log"));
  KIVO_REQUIRE(WaitForMainWindow(Program, SetupEnvironment().Version), Program.Output());
  // Written by the program as it closes: proof it was asked, not killed.
  DeleteFileW((DataFolder() + L"\\settings.ini").c_str());

  const std::optional<DWORD> Code = Install(SetupEnvironment().Setup, AllUsers());
  KIVO_CHECK(Code && *Code == 0, "setup over a running copy failed");
  // The setup has already returned here; the few seconds only allow for the copy's last steps on
  // its way out.
  KIVO_REQUIRE(PumpUntil([&] { return Program.HasEnded(); }, 5000), "the copy still runs");
  KIVO_CHECK_EQ(Program.ExitCode(), DWORD(0), Program.Output());
  KIVO_CHECK(FileExists(DataFolder() + L"\\settings.ini"), "the copy did not save on its way out");
  for (const std::wstring& File : SetupEnvironment().Files)
    KIVO_CHECK(FileExists(AllUsers().Folder + L"\\" + File), Narrow(File));
  KIVO_CHECK_EQ(FileVersion(Exe(AllUsers())), SetupEnvironment().Version);
}

// The counterpart of the test above, with a copy that can't answer. The setup must give up with
// code 2, leave the process alive and leave its program file as it was.
KIVO_TEST(setup, ACopyThatDoesNotAnswerStopsTheSilentSetupAndIsLeftRunning) {
  KIVO_REQUIRE(FreshInstall());
  WriteVendorIni(NoServer);
  TProgramProcess Program;
  KIVO_REQUIRE(Program.Start(Exe(AllUsers()), EnvironmentValue(L"APPDATA"),
                             TestEnvironment().WorkFolder + L"\\hung.log"));
  KIVO_REQUIRE(WaitForMainWindow(Program, SetupEnvironment().Version), Program.Output());
  WIN32_FILE_ATTRIBUTE_DATA Before{}, After{};
  // Taken before the setup runs; an equal last write time afterwards shows that the file was not
  // written again.
  GetFileAttributesExW(Exe(AllUsers()).c_str(), GetFileExInfoStandard, &Before);
  // A program that handles no messages, as a hung one.
  KIVO_REQUIRE(SuspendThread(Program.MainThread()) != DWORD(-1));
  const std::optional<DWORD> Code = Install(SetupEnvironment().Setup, AllUsers());
  // The -1 in the message stands for a setup that gave no exit code at all.
  KIVO_CHECK(Code && *Code == 2, "setup exit code " << (Code ? int(*Code) : -1));
  KIVO_CHECK(!Program.HasEnded(), "the copy was ended");
  GetFileAttributesExW(Exe(AllUsers()).c_str(), GetFileExInfoStandard, &After);
  KIVO_CHECK(CompareFileTime(&Before.ftLastWriteTime, &After.ftLastWriteTime) == 0,
             "the running copy's program was replaced");
  // Going on, it reads the setup's requests and closes as asked.
  ResumeThread(Program.MainThread());
  // Messages posted to a suspended thread stay in its queue, so the close request is still waiting
  // when the thread resumes.
  KIVO_CHECK(PumpUntil([&] { return Program.HasEnded(); }, 15000), "the copy did not close");
  KIVO_CHECK_EQ(Program.ExitCode(), DWORD(0), Program.Output());
}

// The program accepts an update whose setup was altered. The download must be complete, but no
// setup may start, and the installed version and the user's macro must stay as they were.
KIVO_TEST(setup, TamperedUpdateIsRefusedAndNothingIsLaunched) {
  const TSetupEnvironment& Env = SetupEnvironment();
  KIVO_REQUIRE(FreshInstall());
  WriteVendorIni(Env.TamperedServer);
  WriteUserData();
  // Removes what an earlier run may have left, so that the file compared below was downloaded in
  // this test.
  DeleteFileW(DownloadedInstaller().c_str());
  TProgramProcess Program;
  KIVO_REQUIRE(Program.Start(Exe(AllUsers()), EnvironmentValue(L"APPDATA"),
                             TestEnvironment().WorkFolder + L"\\tampered.log"));
  std::string Why;
  KIVO_REQUIRE(AcceptTheOffer(Program, Why), Why);

  // The whole file arrived, so it was the signature that stopped it.
  KIVO_CHECK(ReadWholeFile(DownloadedInstaller()) == ReadWholeFile(Env.TamperedSetup),
             "downloaded " << FileSize(DownloadedInstaller()) << " of "
                           << FileSize(Env.TamperedSetup) << " bytes");
  // Checking at once would prove little, as a launched setup needs time to appear.
  PumpFor(5000);
  DWORD SetupProcess = 0;
  KIVO_CHECK(!LaunchedSetupWindow(SetupProcess), "the tampered setup shows a window");
  // Looks for the process as well as the window, since a setup could run without showing one.
  KIVO_CHECK(!ProcessWithImageNameRuns(L"kivo_update.exe"), "the tampered setup runs");
  // The registry entry and the program file are both checked, because a setup that got only part
  // of the way could have changed just one of them.
  KIVO_CHECK_EQ(Narrow(RegistryString(HKEY_LOCAL_MACHINE, UninstallKey, L"DisplayVersion")
                           .value_or(L"(missing)")),
                Env.Version);
  KIVO_CHECK_EQ(FileVersion(Exe(AllUsers())), Env.Version);
  KIVO_CHECK_EQ(ReadWholeFile(DataFolder() + L"\\Macros\\kept.kivomac"), MacroText);
}

// The whole path of a good update: the older version is installed, accepts the offer, downloads
// the next setup and launches it; the test clicks through that setup and then starts the new
// version on the same user data.
KIVO_TEST(setup, UpdateDownloadsVerifiesAndRunsTheNewSetup) {
  const TSetupEnvironment& Env = SetupEnvironment();
  KIVO_REQUIRE(FreshInstall());
  WriteVendorIni(Env.GoodServer);
  WriteUserData();
  DeleteFileW(DownloadedInstaller().c_str());
  {
    // In a block of its own, so the handles to the old program are closed before the new setup is
    // dealt with. The process has ended by then, as AcceptTheOffer returns true only after that.
    TProgramProcess Program;
    KIVO_REQUIRE(Program.Start(Exe(AllUsers()), EnvironmentValue(L"APPDATA"),
                               TestEnvironment().WorkFolder + L"\\update.log"));
    std::string Why;
    KIVO_REQUIRE(AcceptTheOffer(Program, Why), Why);
  }
  KIVO_CHECK(ReadWholeFile(DownloadedInstaller()) == ReadWholeFile(Env.NextSetup),
             "downloaded " << FileSize(DownloadedInstaller()) << " of "
                           << FileSize(Env.NextSetup) << " bytes");
  DWORD SetupProcess = 0;
  HWND SetupWindow = nullptr;
  // The setup is a separate process and may show its window some time after the program has ended.
  // The lambda keeps the window, and LaunchedSetupWindow fills in the process id that
  // ClickThroughSetup needs.
  PumpUntil([&] { return (SetupWindow = LaunchedSetupWindow(SetupProcess)) != nullptr; },
            WindowTimeoutMs);
  KIVO_REQUIRE(SetupWindow, "the update launched no setup");
  const std::optional<DWORD> Code = ClickThroughSetup(SetupProcess, SetupWindow);
  KIVO_REQUIRE(Code && *Code == 0, "the new setup did not finish");

  KIVO_CHECK_EQ(Narrow(RegistryString(HKEY_LOCAL_MACHINE, UninstallKey, L"DisplayVersion")
                           .value_or(L"(missing)")),
                Env.NextVersion);
  KIVO_CHECK_EQ(FileVersion(Exe(AllUsers())), Env.NextVersion);
  // The copy being updated was installed for all users. An entry under the current user would mean
  // that the new setup had put a second copy beside it.
  KIVO_CHECK(!RegistryKeyExists(HKEY_CURRENT_USER, UninstallKey), "installed twice");
  // The setup signed what it carries too, by the same signer.
  TSignaturePolicy Policy;
  // The same signer and root that WriteVendorIni gave the program, so the installed files are held
  // to the policy the download had to meet.
  Policy.SignerIdentity = QString::fromStdWString(Env.SignerIdentity);
  Policy.RootCertificatePath = QString::fromStdWString(Env.RootCertificate);
  for (const std::wstring& Signed : {Exe(AllUsers()), AllUsers().Folder + L"\\uninstall.exe"}) {
    const TSignatureResult Signature = VerifyAuthenticode(QString::fromStdWString(Signed), Policy);
    KIVO_CHECK(Signature.IsOk(), Narrow(Signed) << ": " << Signature.Detail.toStdString());
  }
  // The same server now offers nothing newer than what runs.
  WriteVendorIni(Env.GoodServer);
  TProgramProcess Updated;
  KIVO_REQUIRE(Updated.Start(Exe(AllUsers()), EnvironmentValue(L"APPDATA"),
                             TestEnvironment().WorkFolder + L"\\updated.log"));
  // The caption must carry the new version, so the old program still in place would fail here. An
  // offer alone doesn't pass either, as its caption has no version.
  KIVO_REQUIRE(WaitForMainWindow(Updated, Env.NextVersion),
               "windows: " << Joined(VisibleTitles(Updated.ProcessId())));
  KIVO_CHECK_EQ(ReadWholeFile(DataFolder() + L"\\Macros\\kept.kivomac"), MacroText);
  KIVO_REQUIRE(Close(Updated, Env.NextVersion));
  KIVO_CHECK_EQ(Updated.ExitCode(), DWORD(0), Updated.Output());
  // The settings the user had, as the new version saved them.
  const std::string Saved = ReadWholeFile(DataFolder() + L"\\settings.ini");
  // The two values are searched for instead of comparing the whole file, because the new version
  // may write its settings in another order or add some of its own.
  KIVO_CHECK(Saved.find("count=37") != std::string::npos && Saved.find("ms=250") != std::string::npos,
             Saved);
}
