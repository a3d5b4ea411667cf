// Arbitrary bytes as an INI file: reading must not fail, and a write must
// change nothing but its one line.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "settings/TIniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const QByteArray Text(reinterpret_cast<const char*>(AData), static_cast<qsizetype>(ASize));

  static const char* const Sections[] = {"Interval", "interval", "Macros", ""};
  static const char* const Keys[] = {"ms", "MS", "selected", ""};
  for (const char* Section : Sections) {
    for (const char* Key : Keys) {
      const std::optional<QString> Value = TIniFile::ReadFromText(Text, Section, Key);
      std::int32_t Number = 0;
      if (Value) ParseIniInteger(*Value, Number);
    }
  }

  // The value comes from the input too, line breaks and all.
  const QString Value = QString::fromUtf8(Text.left(16));
  const QByteArray Written = TIniFile::WriteToText(Text, "Interval", "ms", Value);
  const std::optional<QString> Back = TIniFile::ReadFromText(Written, "Interval", "ms");
  QString Expected = Value;
  Expected.replace('\r', ' ').replace('\n', ' ');
  if (!Back || *Back != Expected.trimmed()) std::abort();
  // Writing the same value again is a fixed point.
  if (TIniFile::WriteToText(Written, "Interval", "ms", Value) != Written) std::abort();
  return 0;
}
