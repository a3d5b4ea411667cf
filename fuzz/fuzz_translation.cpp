// Arbitrary bytes as a translation file: the load either succeeds with a
// rectangular table or fails, and no lookup ever reads outside the table.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "i18n/Translation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const QByteArray Bytes(reinterpret_cast<const char*>(AData), static_cast<qsizetype>(ASize));
  CurrentLanguageCode = QStringLiteral("de");
  bool Loaded = true;
  try {
    LoadTranslationText(Bytes);
  } catch (const std::exception&) {
    Loaded = false;
  }
  // A table never grows beyond what the bytes can hold.
  if (TranslationTable.size() > static_cast<std::size_t>(ASize) + 1) std::abort();
  if (Loaded) {
    for (const QStringList& Column : TranslationTable)
      if (Column.size() != TranslationTable.front().size()) std::abort();
    if (CurrentLanguageIndex < 0 ||
        (CurrentLanguageIndex > 0 &&
         static_cast<std::size_t>(CurrentLanguageIndex) >= TranslationTable.size()))
      std::abort();
  } else if (CurrentLanguageIndex != 0) {
    std::abort();
  }

  QStringList Keys{QStringLiteral("Start"), QStringLiteral("en"), QString(),
                   QString::fromUtf8(Bytes.left(8))};
  if (!TranslationTable.empty() && !TranslationTable.front().isEmpty())
    Keys << TranslationTable.front().back();
  // Every column as the current language, and one past the end.
  const std::size_t Columns = TranslationTable.size() < 8 ? TranslationTable.size() : 8;
  for (std::size_t Index = 0; Index <= Columns; ++Index) {
    CurrentLanguageIndex = static_cast<std::int32_t>(Index);
    for (const QString& Key : Keys) {
      const QString Text = Translate(Key);
      if (Text != Key &&
          (Index >= TranslationTable.size() || !TranslationTable[Index].contains(Text)))
        std::abort();
    }
  }
  CurrentLanguageIndex = 0;
  return 0;
}
