/*
 * Keeps the single settings object that the setup tests share, and wraps the Win32 calls they use
 * to look at files, registry values, processes and windows. main fills the object from its config
 * file before the tests run, and they read it through SetupEnvironment. Paths and names are UTF-16
 * here, while file contents and versions are byte strings; Narrow and Widen convert between the
 * two as UTF-8. The look-ups report failure in their result, as an empty string, zero, false or
 * nullopt. Handles and COM objects are released in the function that obtained them.
 */
#include "TSetupEnvironment.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <tlhelp32.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// Built on the first call; later calls return the same object by reference, so what ReadConfig
// stores is seen by every caller.
TSetupEnvironment& SetupEnvironment() {
  static TSetupEnvironment Environment;
  return Environment;
}

std::string Narrow(const std::wstring& AText) {
  // A length of zero makes the conversion call fail, so empty text is answered before it.
  if (AText.empty()) return {};
  // Called without a buffer, it only returns the bytes needed. The explicit length leaves the
  // terminator out of the count: "é" is one UTF-16 unit and gives 2.
  const int Size = WideCharToMultiByte(CP_UTF8, 0, AText.data(), int(AText.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string Result(size_t(Size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, AText.data(), int(AText.size()), Result.data(), Size, nullptr,
                      nullptr);
  return Result;
}

std::wstring Widen(const std::string& AText) {
  if (AText.empty()) return {};
  // Counts UTF-16 units, not characters: the two bytes of "é" give 1, while a character outside
  // the basic plane gives 2.
  const int Size = MultiByteToWideChar(CP_UTF8, 0, AText.data(), int(AText.size()), nullptr, 0);
  std::wstring Result(size_t(Size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, AText.data(), int(AText.size()), Result.data(), Size);
  return Result;
}

std::wstring EnvironmentValue(const wchar_t* AName) {
  wchar_t Buffer[32768];
  const DWORD Length = GetEnvironmentVariableW(AName, Buffer, 32768);
  // A buffer that is too small yields the size required instead of a length, hence the upper
  // bound. An unset variable and an empty one both come back as an empty string.
  return Length > 0 && Length < 32768 ? std::wstring(Buffer, Length) : std::wstring();
}

bool FileExists(const std::wstring& APath) {
  const DWORD Attributes = GetFileAttributesW(APath.c_str());
  // The invalid value has all bits set, the folder bit included, so it must be ruled out before
  // that bit is tested.
  return Attributes != INVALID_FILE_ATTRIBUTES && !(Attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::wstring& APath) {
  const DWORD Attributes = GetFileAttributesW(APath.c_str());
  return Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ReadWholeFile(const std::wstring& APath) {
  // Binary mode keeps CR LF pairs as they are. A file that cannot be opened yields an empty
  // string, the same as an empty file.
  std::ifstream File(std::filesystem::path(APath), std::ios::binary);
  std::ostringstream Text;
  Text << File.rdbuf();
  return Text.str();
}

void WriteWholeFile(const std::wstring& APath, const std::string& AContent) {
  // Folders that exist already are no error; one that cannot be created throws, as no error_code
  // is passed.
  std::filesystem::create_directories(std::filesystem::path(APath).parent_path());
  std::ofstream File(std::filesystem::path(APath), std::ios::binary | std::ios::trunc);
  File << AContent;
}

void RemoveTree(const std::wstring& APath) {
  // Passing an error_code selects the overload that does not throw on file errors, so a file still
  // in use may stay behind unnoticed.
  std::error_code Ignored;
  std::filesystem::remove_all(std::filesystem::path(APath), Ignored);
}

unsigned long long FileSize(const std::wstring& APath) {
  WIN32_FILE_ATTRIBUTE_DATA Data{};
  if (!GetFileAttributesExW(APath.c_str(), GetFileExInfoStandard, &Data)) return 0;
  // The high half must be widened before the shift, as a DWORD has only 32 bits. High 1 and low 5
  // give 4294967301.
  return (static_cast<unsigned long long>(Data.nFileSizeHigh) << 32) | Data.nFileSizeLow;
}

std::string FileVersion(const std::wstring& APath) {
  DWORD Ignored = 0;
  const DWORD Size = GetFileVersionInfoSizeW(APath.c_str(), &Ignored);
  if (Size == 0) return {};
  std::vector<char> Data(Size);
  if (!GetFileVersionInfoW(APath.c_str(), 0, Size, Data.data())) return {};
  VS_FIXEDFILEINFO* Info = nullptr;
  UINT Length = 0;
  // Info points into Data, so it may be read only while that buffer lives.
  if (!VerQueryValueW(Data.data(), L"\\", reinterpret_cast<void**>(&Info), &Length) || !Info)
    return {};
  // The major number is in the high word and the minor in the low one: 0x00020003 becomes "2.3".
  return std::to_string(HIWORD(Info->dwFileVersionMS)) + "." +
         std::to_string(LOWORD(Info->dwFileVersionMS));
}

std::wstring ShortcutTarget(const std::wstring& ALink) {
  const HRESULT Init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::wstring Result;
  IShellLinkW* Link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&Link)))) {
    IPersistFile* File = nullptr;
    // The link object is loaded through its file interface and then asked for its path through
    // Link; both pointers need their own Release.
    if (SUCCEEDED(Link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&File)))) {
      wchar_t Target[MAX_PATH] = {};
      if (SUCCEEDED(File->Load(ALink.c_str(), STGM_READ)) &&
          SUCCEEDED(Link->GetPath(Target, MAX_PATH, nullptr, 0)))
        Result = Target;
      File->Release();
    }
    Link->Release();
  }
  // S_FALSE, for COM already initialised on this thread, counts as success and needs its own
  // uninitialise. A failed call must not be balanced. The interfaces are released before this
  // point.
  if (SUCCEEDED(Init)) CoUninitialize();
  return Result;
}

std::optional<std::wstring> RegistryString(HKEY ARoot, const std::wstring& AKey,
                                           const wchar_t* AName) {
  wchar_t Buffer[4096] = {};
  // Size is in bytes and holds back one character of the zeroed buffer. A value that does not fit
  // gives nullopt, not a cut string.
  DWORD Size = sizeof(Buffer) - sizeof(wchar_t);
  if (RegGetValueW(ARoot, AKey.c_str(), AName, RRF_RT_REG_SZ, nullptr, Buffer, &Size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(Buffer);
}

std::optional<DWORD> RegistryDword(HKEY ARoot, const std::wstring& AKey, const wchar_t* AName) {
  DWORD Value = 0;
  DWORD Size = sizeof(Value);
  // Only a REG_DWORD is accepted. A stored 0 comes back as a value, distinct from the nullopt of a
  // missing one.
  if (RegGetValueW(ARoot, AKey.c_str(), AName, RRF_RT_REG_DWORD, nullptr, &Value, &Size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return Value;
}

bool RegistryKeyExists(HKEY ARoot, const std::wstring& AKey) {
  HKEY Key = nullptr;
  // A key that exists but may not be read also counts as absent.
  if (RegOpenKeyExW(ARoot, AKey.c_str(), 0, KEY_READ, &Key) != ERROR_SUCCESS) return false;
  RegCloseKey(Key);
  return true;
}

std::optional<DWORD> RunAndWait(const std::wstring& ACommandLine, unsigned ATimeoutMs) {
  STARTUPINFOW Startup{};
  Startup.cb = sizeof(Startup);
  PROCESS_INFORMATION Process{};
  // CreateProcessW may write into the command line, so it gets a copy of its own. With no separate
  // program name passed, a program path with blanks needs quotes in ACommandLine.
  std::wstring Command = ACommandLine;
  if (!CreateProcessW(nullptr, Command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &Startup, &Process))
    return std::nullopt;
  CloseHandle(Process.hThread);
  std::optional<DWORD> Result;
  // On a timeout the process is not ended: only the handle is closed, and it may run on after
  // nullopt is returned.
  if (WaitForSingleObject(Process.hProcess, ATimeoutMs) == WAIT_OBJECT_0) {
    DWORD Code = 0;
    GetExitCodeProcess(Process.hProcess, &Code);
    Result = Code;
  }
  CloseHandle(Process.hProcess);
  return Result;
}

std::wstring ProcessImage(DWORD AProcessId) {
  HANDLE Process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, AProcessId);
  if (!Process) return {};
  wchar_t Path[MAX_PATH * 2] = {};
  DWORD Size = MAX_PATH * 2;
  std::wstring Result;
  // Size goes in as the capacity and comes back as the length without the terminator.
  if (QueryFullProcessImageNameW(Process, 0, Path, &Size)) Result.assign(Path, Size);
  CloseHandle(Process);
  return Result;
}

bool ProcessWithImageNameRuns(const std::wstring& AFileName) {
  HANDLE Snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (Snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32W Entry{};
  // Process32FirstW fails unless dwSize is set beforehand.
  Entry.dwSize = sizeof(Entry);
  bool Found = false;
  for (BOOL More = Process32FirstW(Snapshot, &Entry); More && !Found;
       More = Process32NextW(Snapshot, &Entry))
    Found = _wcsicmp(Entry.szExeFile, AFileName.c_str()) == 0;
  CloseHandle(Snapshot);
  return Found;
}

namespace {

// Called once per top-level window, with the caller's vector in AParam. Hidden windows are
// recorded too, with Visible false; returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectWindow(HWND AWindow, LPARAM AParam) {
  auto* Windows = reinterpret_cast<std::vector<TTopWindow>*>(AParam);
  TTopWindow Window{AWindow, 0, {}, {}, IsWindowVisible(AWindow) != FALSE};
  GetWindowThreadProcessId(AWindow, &Window.ProcessId);
  wchar_t Text[512] = {};
  GetWindowTextW(AWindow, Text, 512);
  Window.Title = Text;
  wchar_t Class[256] = {};
  GetClassNameW(AWindow, Class, 256);
  Window.ClassName = Class;
  Windows->push_back(Window);
  return TRUE;
}

}  // namespace

std::vector<TTopWindow> TopWindows() {
  std::vector<TTopWindow> Windows;
  // EnumWindows returns only after the last callback, so the address of the local vector stays
  // valid throughout.
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&Windows));
  return Windows;
}

std::wstring Trimmed(const std::wstring& AText) {
  const size_t First = AText.find_first_not_of(L' ');
  if (First == std::wstring::npos) return {};
  // Only spaces are cut, not tabs. For "  Setup " First is 2 and the last letter is at 6, so 6 - 2
  // + 1 = 5 characters are kept.
  return AText.substr(First, AText.find_last_not_of(L' ') - First + 1);
}

void PostEnter(HWND AWindow) {
  const UINT Scan = MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC);
  // The low word is the repeat count 1, and the scan code starts at bit 16. Scan code 0x1C gives
  // 0x001C0001.
  PostMessageW(AWindow, WM_KEYDOWN, VK_RETURN, LPARAM(1 | (Scan << 16)));
  // Bits 30 and 31 mark a key that was down and is now released, as a real key-up does. Both
  // messages are only queued, so the window may handle them after this returns.
  PostMessageW(AWindow, WM_KEYUP, VK_RETURN, LPARAM(1 | (Scan << 16) | (3u << 30)));
}
