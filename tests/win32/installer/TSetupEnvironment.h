#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// What run-installer-under-wine.sh hands the setup tests, and the Windows
// look-ups they share: registry values, files, processes and windows.
struct TSetupEnvironment {
  std::wstring Setup;           // the setup of version Version
  std::string Version;          // "2.3"
  std::string NextVersion;      // the version the update server offers
  std::wstring NextSetup;       // its setup, signed by the test root
  std::wstring TamperedSetup;   // the same with one byte changed
  std::wstring GoodServer;      // serves NextSetup
  std::wstring TamperedServer;  // serves TamperedSetup
  std::wstring SignerIdentity;
  std::wstring RootCertificate;
  std::string Publisher;
  std::vector<std::wstring> Files;  // every file of dist/windows, relative, with '\'
};
TSetupEnvironment& SetupEnvironment();

std::string Narrow(const std::wstring& AText);
std::wstring Widen(const std::string& AText);
std::wstring EnvironmentValue(const wchar_t* AName);
bool FileExists(const std::wstring& APath);
bool FolderExists(const std::wstring& APath);
std::string ReadWholeFile(const std::wstring& APath);
void WriteWholeFile(const std::wstring& APath, const std::string& AContent);
// Removes a folder and all in it (no error when missing).
void RemoveTree(const std::wstring& APath);
unsigned long long FileSize(const std::wstring& APath);
// "major.minor" of the file's version resource; empty without one.
std::string FileVersion(const std::wstring& APath);
// The target of a shell link; empty when it cannot be read.
std::wstring ShortcutTarget(const std::wstring& ALink);

std::optional<std::wstring> RegistryString(HKEY ARoot, const std::wstring& AKey,
                                           const wchar_t* AName);
std::optional<DWORD> RegistryDword(HKEY ARoot, const std::wstring& AKey, const wchar_t* AName);
bool RegistryKeyExists(HKEY ARoot, const std::wstring& AKey);

// Runs a command line and waits; the exit code, or nullopt when it could
// not start or did not end in time.
std::optional<DWORD> RunAndWait(const std::wstring& ACommandLine, unsigned ATimeoutMs);
// The full image path of a process; empty when it cannot be asked.
std::wstring ProcessImage(DWORD AProcessId);
// Whether any process runs the image named (a file name, case ignored).
bool ProcessWithImageNameRuns(const std::wstring& AFileName);

struct TTopWindow {
  HWND Handle;
  DWORD ProcessId;
  std::wstring Title;
  std::wstring ClassName;
  bool Visible;
};
std::vector<TTopWindow> TopWindows();
// The title without the blanks around it.
std::wstring Trimmed(const std::wstring& AText);
// Enter, as the keyboard gives it to the window's focused control.
void PostEnter(HWND AWindow);
