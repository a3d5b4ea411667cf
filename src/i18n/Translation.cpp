// The translation table: its file, the current language and the lookup.
#include "i18n/Translation.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <exception>
#include <stdexcept>

#include "platform/EKivoError.h"
#include "platform/files/WholeFile.h"

QString CurrentLanguageCode = QStringLiteral("en");
std::int32_t CurrentLanguageIndex = 0;
std::vector<QStringList> TranslationTable;

namespace {

// The application title names the key; this library has no window header.
constexpr const char* KeyTitle = "Kivo Auto Clicker";
const QString LanguageValueName = QStringLiteral("CurrentLanguage");
const QString TranslationFileName = QStringLiteral("transl.dt");

// Splits at CR LF, LF or CR; a line end after the last line adds no line.
QStringList SplitLines(const QString& AText) {
  QStringList Lines;
  qsizetype Start = 0;
  const qsizetype Size = AText.size();
  qsizetype I = 0;
  while (I < Size) {
    const QChar C = AText.at(I);
    if (C == QLatin1Char('\r') || C == QLatin1Char('\n')) {
      Lines << AText.mid(Start, I - Start);
      if (C == QLatin1Char('\r') && I + 1 < Size && AText.at(I + 1) == QLatin1Char('\n')) ++I;
      Start = ++I;
    } else {
      ++I;
    }
  }
  if (Start < Size) Lines << AText.mid(Start);
  return Lines;
}

// The language count: a decimal integer that fits 32 bits.
std::int32_t ParseCount(const QString& ALine) {
  bool Ok = false;
  const int Count = ALine.toInt(&Ok, 10);
  if (!Ok) throw EKivoError(QStringLiteral("'%1' is not a valid integer value").arg(ALine));
  return Count;
}

QString ExecutableFolder() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  // Without an application object (tools, fuzzing) the process image still knows.
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

}  // namespace

QString LanguageKeyPath() { return QStringLiteral("\\Software\\") + QString::fromUtf8(KeyTitle); }

QString DefaultLanguageCodeForLangId(std::uint16_t ALangId) {
  switch (ALangId & 0xFF) {
    case 0x01:
      return QStringLiteral("ar");
    case 0x04:
      return QStringLiteral("cn");
    case 0x05:
      return QStringLiteral("cs");
    case 0x07:
      return QStringLiteral("de");
    case 0x08:
      return QStringLiteral("el");
    case 0x0A:
      return QStringLiteral("es");
    case 0x0C:
      return QStringLiteral("fr");
    case 0x0E:
      return QStringLiteral("hu");
    case 0x10:
      return QStringLiteral("it");
    case 0x11:
      return QStringLiteral("jp");
    case 0x12:
      return QStringLiteral("kr");
    case 0x13:
      return QStringLiteral("nl");
    case 0x15:
      return QStringLiteral("pl");
    case 0x16:
      return QStringLiteral("pt");
    case 0x1F:
      return QStringLiteral("tr");
    default:
      return QStringLiteral("en");
  }
}

std::uint16_t LangIdForLocale(const QLocale& ALocale) {
  struct TPrimary {
    QLocale::Language Language;
    std::uint16_t Primary;
  };
  static constexpr TPrimary Primaries[] = {
      {QLocale::Arabic, 0x01},  {QLocale::Chinese, 0x04},  {QLocale::Czech, 0x05},
      {QLocale::German, 0x07},  {QLocale::Greek, 0x08},    {QLocale::English, 0x09},
      {QLocale::Spanish, 0x0A}, {QLocale::French, 0x0C},   {QLocale::Hungarian, 0x0E},
      {QLocale::Italian, 0x10}, {QLocale::Japanese, 0x11}, {QLocale::Korean, 0x12},
      {QLocale::Dutch, 0x13},   {QLocale::Polish, 0x15},   {QLocale::Portuguese, 0x16},
      {QLocale::Turkish, 0x1F},
  };
  constexpr std::uint16_t EnglishUs = 0x0409;
  std::uint16_t Primary = 0;
  for (const TPrimary& P : Primaries)
    if (P.Language == ALocale.language()) Primary = P.Primary;
  if (Primary == 0) return EnglishUs;  // includes the C and POSIX locales
  // Sublanguage 1 is the main variant; the Windows ids differ for these.
  std::uint16_t Sub = 0x01;
  if (Primary == 0x04) {
    const bool Traditional = ALocale.script() == QLocale::TraditionalChineseScript ||
                             ALocale.territory() == QLocale::Taiwan;
    Sub = Traditional ? 0x01 : 0x02;  // 0x0404 Taiwan, 0x0804 PRC
  } else if (Primary == 0x16) {
    Sub = ALocale.territory() == QLocale::Portugal ? 0x02 : 0x01;  // 0x0816, 0x0416
  }
  return static_cast<std::uint16_t>((Sub << 10) | Primary);
}

QString DefaultLanguageCode() {
  // uiLanguages() honours LANGUAGE first, then LC_ALL, LC_MESSAGES and LANG.
  const QStringList Languages = QLocale::system().uiLanguages();
  const QLocale Locale = Languages.isEmpty() ? QLocale::system() : QLocale(Languages.first());
  return DefaultLanguageCodeForLangId(LangIdForLocale(Locale));
}

void LoadTranslationText(const QByteArray& ABytes) {
  CurrentLanguageIndex = 0;
  TranslationTable.clear();

  QByteArray Bytes = ABytes;
  if (Bytes.startsWith("\xEF\xBB\xBF")) Bytes.remove(0, 3);
  const QStringList Lines = SplitLines(QString::fromUtf8(Bytes));
  // Lines counted from 1, as the file format counts them.
  const auto Line = [&Lines](qsizetype ANumber) -> const QString& {
    if (ANumber < 1 || ANumber > Lines.size())
      throw EKivoError(QStringLiteral("Line %1 does not exist").arg(ANumber));
    return Lines.at(ANumber - 1);
  };

  const std::int32_t N = ParseCount(Line(1));
  if (N < 0) throw EKivoError(QStringLiteral("Negative language count"));
  if (N == 0) return;  // no languages, no records
  const qsizetype L = Lines.size();
  const qsizetype R = (L - 1) / N;

  QStringList Codes;
  // Columns are added one language at a time: a count far beyond the file's
  // length then fails at its first missing code line, not on a huge table.
  for (qsizetype K = 1; K <= N; ++K) {
    QStringList Column;
    Column.reserve(R);
    for (qsizetype Record = 0; Record < R; ++Record) Column << Line(Record * N + K + 1);
    TranslationTable.push_back(std::move(Column));
    Codes << Line(N + K + 1);
  }

  CurrentLanguageIndex = 0;
  for (qsizetype I = 0; I < Codes.size(); ++I) {
    if (Codes.at(I).compare(CurrentLanguageCode, Qt::CaseInsensitive) == 0) {
      CurrentLanguageIndex = static_cast<std::int32_t>(I);
      break;
    }
  }
}

QStringList TranslationFileCandidates() {
  const QDir Executable(ExecutableFolder());
  QStringList Candidates{Executable.filePath(TranslationFileName)};
#ifdef KIVO_DATA_DIR_FROM_BIN
  // An installed program finds its data folder from where it stands, so an
  // unpacked or relocated install works too.
  Candidates << QDir::cleanPath(
      Executable.filePath(QStringLiteral(KIVO_DATA_DIR_FROM_BIN "/") + TranslationFileName));
#endif
#ifdef KIVO_DATA_DIR
  Candidates << QDir(QStringLiteral(KIVO_DATA_DIR)).filePath(TranslationFileName);
#endif
  return Candidates;
}

void LoadTranslations(TUserStore& AStore, const QString& AFilePath) {
  CurrentLanguageCode = DefaultLanguageCode();
  QString Stored;
  if (AStore.ReadString(LanguageKeyPath(), LanguageValueName, Stored)) CurrentLanguageCode = Stored;

  try {
    QString Path = AFilePath;
    if (Path.isEmpty()) {
      const QStringList Candidates = TranslationFileCandidates();
      Path = Candidates.first();
      for (const QString& Candidate : Candidates) {
        if (QFileInfo(Candidate).isFile()) {
          Path = Candidate;
          break;
        }
      }
    }
    // A FIFO or device in the file's place is never opened: no block.
    QByteArray Text;
    QString Error;
    switch (ReadWholeFile(Path, Text, Error)) {
      case TReadOutcome::roRead:
        break;
      case TReadOutcome::roMissing:
      case TReadOutcome::roDirectory:
      case TReadOutcome::roNotAFile:
        throw EKivoError(QStringLiteral("Cannot find translation file:") + Path);
      case TReadOutcome::roFailed:
        throw EKivoError(QStringLiteral("Cannot read translation file:") + Path);
    }
    LoadTranslationText(Text);
  } catch (const std::exception&) {
    // A missing or broken file leaves the interface in English, silently.
    CurrentLanguageIndex = 0;
  }
}

QString Translate(const QString& AText) {
  if (CurrentLanguageIndex <= 0 || TranslationTable.empty()) return AText;
  const QStringList& Keys = TranslationTable.front();
  const auto Index = static_cast<std::size_t>(CurrentLanguageIndex);
  for (qsizetype Record = 0; Record < Keys.size(); ++Record) {
    if (Keys.at(Record) != AText) continue;
    // The first match decides; a column cut short by a failed load has no
    // text for it.
    if (Index >= TranslationTable.size()) return AText;
    const QStringList& Column = TranslationTable[Index];
    if (Record >= Column.size() || Column.at(Record).isEmpty()) return AText;
    return Column.at(Record);
  }
  return AText;
}

TStoreResult SaveCurrentLanguage(TUserStore& AStore) {
  return AStore.WriteString(LanguageKeyPath(), LanguageValueName, CurrentLanguageCode);
}

QString FormatText(const QString& AFormat, const QStringList& AArgs) {
  QString Result;
  qsizetype Next = 0;
  for (qsizetype I = 0; I < AFormat.size(); ++I) {
    const QChar Ch = AFormat.at(I);
    if (Ch == QLatin1Char('%') && I + 1 < AFormat.size()) {
      const QChar Conversion = AFormat.at(I + 1);
      if (Conversion == QLatin1Char('%')) {
        Result += Ch;
        ++I;
        continue;
      }
      if ((Conversion == QLatin1Char('s') || Conversion == QLatin1Char('d')) && Next < AArgs.size()) {
        Result += AArgs.at(Next++);
        ++I;
        continue;
      }
    }
    Result += Ch;
  }
  return Result;
}
