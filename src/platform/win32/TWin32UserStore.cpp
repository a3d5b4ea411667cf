/*
 * Reads and writes string values under the current user's registry key. Each call opens its own
 * key handle and closes it before returning, so no state is kept between calls. Reading never
 * creates a key, while writing creates the missing ones.
 */
#include "platform/win32/TWin32UserStore.h"

#include <windows.h>

#include <vector>

namespace {

// "\Software\Kivo Auto Clicker" -> "Software\Kivo Auto Clicker": the
// registry takes subkeys without a leading separator.
std::wstring SubKeyOf(const QString& AKeyPath) {
  QString Path = AKeyPath;
  while (Path.startsWith(u'\\')) Path.remove(0, 1);
  return Path.toStdWString();
}

}  // namespace

bool TWin32UserStore::ReadString(const QString& AKeyPath, const QString& AName,
                                 QString& AValue) {
  // AValue is assigned only on success; on a false return the caller's value is unchanged.
  HKEY Key = nullptr;
  // Opening, unlike creating, leaves a missing key missing.
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, SubKeyOf(AKeyPath).c_str(), 0, KEY_QUERY_VALUE, &Key) !=
      ERROR_SUCCESS)
    return false;
  const std::wstring Name = AName.toStdWString();
  DWORD Size = 0;
  bool Ok = false;
  // RegGetValueW terminates the string even when the stored data lacks it.
  if (::RegGetValueW(Key, nullptr, Name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &Size) ==
      ERROR_SUCCESS) {
    // Size counts bytes, terminator included: "abc" gives 8, so 8 / 2 + 1 makes 5 characters.
    std::vector<wchar_t> Data(Size / sizeof(wchar_t) + 1, L'\0');
    DWORD DataSize = DWORD(Data.size() * sizeof(wchar_t));
    // If the value has outgrown the buffer since the size was asked, this call fails and the read
    // returns false.
    if (::RegGetValueW(Key, nullptr, Name.c_str(), RRF_RT_REG_SZ, nullptr, Data.data(),
                       &DataSize) == ERROR_SUCCESS) {
      AValue = QString::fromWCharArray(Data.data());
      Ok = true;
    }
  }
  ::RegCloseKey(Key);
  return Ok;
}

TStoreResult TWin32UserStore::WriteString(const QString& AKeyPath, const QString& AName,
                                          const QString& AValue) {
  HKEY Key = nullptr;
  // Creates missing parent keys too, and opens the key when it already exists.
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, SubKeyOf(AKeyPath).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &Key,
                        nullptr) != ERROR_SUCCESS)
    return TStoreResult::srOpenFailed;
  const std::wstring Name = AName.toStdWString();
  const std::wstring Value = AValue.toStdWString();
  // The size is in bytes and must count the terminator: "abc" is stored as 8.
  const LSTATUS Status =
      ::RegSetValueExW(Key, Name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(Value.c_str()),
                       DWORD((Value.size() + 1) * sizeof(wchar_t)));
  ::RegCloseKey(Key);
  return Status == ERROR_SUCCESS ? TStoreResult::srOk : TStoreResult::srWriteFailed;
}
