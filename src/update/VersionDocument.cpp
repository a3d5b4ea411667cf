/*
 * Turns the bytes of the update check's documents into lines, version codes and a verdict. A
 * version line passes from DocumentLines through ParseVersionLine to JudgeVersion, while the
 * change list needs only ChangeListLines. The functions share no state, and the parsers answer
 * malformed text with an empty optional.
 */
#include "update/VersionDocument.h"

#include <limits>

QStringList DocumentLines(const QByteArray& ABytes) {
  QByteArrayView Bytes(ABytes);
  if (Bytes.startsWith("\xEF\xBB\xBF")) Bytes = Bytes.sliced(3);
  const QString Text = QString::fromUtf8(Bytes);
  QStringList Lines;
  qsizetype Start = 0;
  const qsizetype Size = Text.size();
  for (qsizetype I = 0; I < Size; ++I) {
    const QChar C = Text.at(I);
    if (C != QLatin1Char('\r') && C != QLatin1Char('\n')) continue;
    Lines << Text.mid(Start, I - Start);
    // Steps over the LF of a CR LF pair, so "24/20" with CR LF gives one line and not an extra
    // empty one.
    if (C == QLatin1Char('\r') && I + 1 < Size && Text.at(I + 1) == QLatin1Char('\n')) ++I;
    Start = I + 1;
  }
  if (Start < Size) Lines << Text.mid(Start);
  return Lines;
}

QStringList ChangeListLines(const QByteArray& ABytes) {
  QStringList Lines = DocumentLines(ABytes);
  Lines.removeIf([](const QString& ALine) { return ALine.isEmpty(); });
  return Lines;
}

std::optional<int> ParseVersionCode(const QString& AText) {
  qsizetype I = 0;
  bool Negative = false;
  if (I < AText.size() && (AText.at(I) == QLatin1Char('+') || AText.at(I) == QLatin1Char('-'))) {
    Negative = AText.at(I) == QLatin1Char('-');
    ++I;
  }
  // Empty text or a sign alone is no number.
  if (I == AText.size()) return std::nullopt;
  // Accumulated as a negative number, which reaches the 32-bit minimum too.
  long long Value = 0;
  constexpr long long Limit = -static_cast<long long>(std::numeric_limits<int>::min());
  for (; I < AText.size(); ++I) {
    const char16_t C = AText.at(I).unicode();
    if (C < u'0' || C > u'9') return std::nullopt;
    Value = Value * 10 + (C - u'0');
    // Checked after each digit, so Value cannot overflow however long the text is. The limit is
    // 2147483648, which only a negative code may reach.
    if (Value > Limit) return std::nullopt;
  }
  if (!Negative && Value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(Negative ? -Value : Value);
}

std::optional<TVersionLine> ParseVersionLine(const QString& ALine) {
  const qsizetype Slash = ALine.indexOf(QLatin1Char('/'));
  if (Slash < 0) return std::nullopt;
  const QString LatestText = ALine.left(Slash);
  const std::optional<int> Latest = ParseVersionCode(LatestText);
  // Any further slash lands in this part and fails as a non-digit: "24/20/1" is refused.
  const std::optional<int> Minimum = ParseVersionCode(ALine.mid(Slash + 1));
  if (!Latest || !Minimum) return std::nullopt;
  return TVersionLine{LatestText, *Latest, *Minimum};
}

QString VersionDisplayText(const QString& ALatestText) {
  if (ALatestText.isEmpty()) return QString();
  QString Text = ALatestText;
  Text.insert(Text.size() - 1, QLatin1Char('.'));
  return Text;
}

// With running code 23, "24/20" is optional and "24/24" mandatory.
TUpdateKind JudgeVersion(const TVersionLine& ALine, int ARunningCode) {
  if (ALine.MinimumVersionCode > ARunningCode) return TUpdateKind::ukMandatory;
  if (ALine.LatestVersionCode > ARunningCode) return TUpdateKind::ukOptional;
  return TUpdateKind::ukNone;
}
