// Per-user values in HKEY_CURRENT_USER.
#include <windows.h>

#include "TTestRunner.h"
#include "TestEnvironment.h"
#include "platform/win32/TWin32UserStore.h"

namespace {

// Asks the registry directly, so the answer does not depend on the store under test. RegOpenKeyExW
// does not create a missing key.
bool KeyExists(const wchar_t* ASubKey) {
  HKEY Key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, ASubKey, 0, KEY_READ, &Key) != ERROR_SUCCESS) return false;
  RegCloseKey(Key);
  return true;
}

// Lets the check macros print a QString; the quotes make an empty value visible.
std::ostream& operator<<(std::ostream& AStream, const QString& AText) {
  return AStream << '"' << AText.toStdString() << '"';
}

}  // namespace

KIVO_TEST(userstore, ValuesComeBackAsWritten) {
  TWin32UserStore Store;
  struct TRow {
    QString Path, Name, Value;
  };
  // The rows cover paths with and without a leading backslash, an empty value, nested keys, names
  // and values beyond ASCII, and a long string.
  const TRow Rows[] = {
      {"\\Software\\Kivo Test", "Language", "de"},
      {"Software\\Kivo Test", "Empty", ""},
      {"\\Software\\Kivo Test\\Nested\\Deeper", "Path", "C:\\Users\\a b\\settings.ini"},
      {"\\Software\\Kivo Test", QString::fromUtf8("Ünïcødé"), QString::fromUtf8("日本語 ✓ ü")},
      {"\\Software\\Kivo Test", "Long", QString(5000, u'x')},
  };
  for (const TRow& Row : Rows)
    KIVO_CHECK(Store.WriteString(Row.Path, Row.Name, Row.Value) == TStoreResult::srOk, Row.Name);
  // Reads only after all rows are written, so a write that damages an earlier value shows up.
  for (const TRow& Row : Rows) {
    // Preset so that the empty row proves something: the read has to replace "unset" with an empty
    // string.
    QString Value = "unset";
    KIVO_CHECK(Store.ReadString(Row.Path, Row.Name, Value), Row.Name);
    KIVO_CHECK_EQ(Value, Row.Value, Row.Name);
  }
  // A second write replaces the value.
  KIVO_CHECK(Store.WriteString("\\Software\\Kivo Test", "Language", "fr") == TStoreResult::srOk);
  QString Value;
  KIVO_CHECK(Store.ReadString("\\Software\\Kivo Test", "Language", Value) && Value == "fr",
             Value);
}

KIVO_TEST(userstore, ReadingMissingValuesCreatesNothing) {
  TWin32UserStore Store;
  // A failed read must leave the caller's value as it was.
  QString Value = "kept";
  KIVO_CHECK(!Store.ReadString("\\Software\\Kivo Missing\\Sub", "Language", Value));
  KIVO_CHECK_EQ(Value, QString("kept"));
  // Looks at the parent, since creating the subkey would have created it too.
  KIVO_CHECK(!KeyExists(L"Software\\Kivo Missing"), "the read created the key");
  // Makes sure the key exists, so that the next read lacks only the value, and so that the key can
  // be opened directly below.
  KIVO_REQUIRE(Store.WriteString("\\Software\\Kivo Test", "Present", "1") == TStoreResult::srOk);
  KIVO_CHECK(!Store.ReadString("\\Software\\Kivo Test", "Absent", Value));
  KIVO_CHECK_EQ(Value, QString("kept"));
  // A value of another type is not a string.
  HKEY Key = nullptr;
  KIVO_REQUIRE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Kivo Test", 0, KEY_SET_VALUE, &Key) ==
               ERROR_SUCCESS);
  const DWORD Number = 42;
  RegSetValueExW(Key, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&Number),
                 sizeof(Number));
  RegCloseKey(Key);
  KIVO_CHECK(!Store.ReadString("\\Software\\Kivo Test", "Number", Value));
}

// Left for the driver, which looks for it in the prefix's user.reg once
// Wine has written the registry out.
KIVO_TEST(userstore, ValueForTheDriver) {
  TWin32UserStore Store;
  KIVO_CHECK(Store.WriteString("\\Software\\Kivo Auto Clicker Test", "Written", "by the backend") ==
             TStoreResult::srOk);
}
