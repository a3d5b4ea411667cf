/*
 * Turns macro names and recording times into display names and file-name stems; it works on text
 * alone, so whether a path is free is for the caller to check.
 */
#include "macros/MacroNames.h"

#include <QLocale>

QString TrimControls(const QString& AText) {
  qsizetype First = 0;
  // Last is one past the kept text; when all of it is blank, First meets Last and the result is
  // empty.
  qsizetype Last = AText.size();
  while (First < Last && AText.at(First).unicode() <= 32) ++First;
  while (Last > First && AText.at(Last - 1).unicode() <= 32) --Last;
  return AText.mid(First, Last - First);
}

QString SafeMacroFileName(const QString& AName) {
  QString Result = TrimControls(AName);
  // Different names can share a stem: "a/b" and "a:b" both give "a_b".
  for (QChar& Ch : Result) {
    switch (Ch.unicode()) {
      case '"':
      case '*':
      case '/':
      case ':':
      case '<':
      case '>':
      case '?':
      case '\\':
      case '|':
        Ch = QLatin1Char('_');
        break;
      default:
        break;
    }
  }
  return Result;
}

QString RecordingStamp(const QDateTime& AWhen) {
  // Dots part the time because RecordingFileStem replaces only blanks, and a colon would reach the
  // file name.
  return AWhen.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
}

QString RecordingName(const QString& AStamp, std::uint32_t ADurationMs) {
  // Round the exact decimal value half up, so 2350 ms reads 2.4 whatever
  // the binary value of 2.35 would round to.
  const std::uint64_t Tenths = (std::uint64_t(ADurationMs) + 50) / 100;
  // 2350 ms gives 24 tenths, split into 2 and 4; 2349 ms gives 23.
  const QString Seconds =
      QString::number(Tenths / 10) + QLocale().decimalPoint() + QString::number(Tenths % 10);
  return QStringLiteral("%1 (%2s)").arg(AStamp, Seconds);
}

QString RecordingFileStem(const QString& AStamp) {
  QString Result = AStamp;
  Result.replace(QLatin1Char(' '), QLatin1Char('_'));
  return Result;
}
