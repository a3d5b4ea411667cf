// Arbitrary bytes as the version document and as the change list: the
// parser never crashes, and what it accepts obeys its own rules.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "update/VersionDocument.h"

namespace {

void Check(bool ACondition) {
  if (!ACondition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const QByteArray Bytes(reinterpret_cast<const char*>(AData), static_cast<qsizetype>(ASize));

  const QStringList Lines = DocumentLines(Bytes);
  for (const QString& Line : Lines)
    Check(!Line.contains(QLatin1Char('\r')) && !Line.contains(QLatin1Char('\n')));
  Check(Lines.size() <= Bytes.size());

  const QStringList Changes = ChangeListLines(Bytes);
  for (const QString& Line : Changes) Check(!Line.isEmpty());
  Check(Changes.size() <= Lines.size());

  if (Lines.isEmpty()) return 0;
  const std::optional<TVersionLine> Parsed = ParseVersionLine(Lines.first());
  if (!Parsed) return 0;
  // Accepted: the latest code is the text before the first "/", written
  // back exactly, and both codes are what their text says.
  const QString& First = Lines.first();
  Check(First.startsWith(Parsed->LatestText + QLatin1Char('/')));
  Check(!Parsed->LatestText.contains(QLatin1Char('/')));
  const QString MinimumText = First.mid(Parsed->LatestText.size() + 1);
  Check(ParseVersionCode(Parsed->LatestText) == Parsed->LatestVersionCode);
  Check(ParseVersionCode(MinimumText) == Parsed->MinimumVersionCode);
  Check(QString::number(Parsed->MinimumVersionCode) == MinimumText ||
        MinimumText.startsWith(QLatin1Char('+')) || MinimumText.startsWith(QLatin1Char('0')) ||
        MinimumText.startsWith(QStringLiteral("-0")));

  const QString Display = VersionDisplayText(Parsed->LatestText);
  Check(Display.size() == Parsed->LatestText.size() + 1);
  Check(Display.at(Display.size() - 2) == QLatin1Char('.'));
  Check(QString(Display).remove(Display.size() - 2, 1) == Parsed->LatestText);

  const TUpdateKind Kind = JudgeVersion(*Parsed);
  if (Parsed->MinimumVersionCode > RunningVersionCode)
    Check(Kind == TUpdateKind::ukMandatory);
  else if (Parsed->LatestVersionCode > RunningVersionCode)
    Check(Kind == TUpdateKind::ukOptional);
  else
    Check(Kind == TUpdateKind::ukNone);
  return 0;
}
