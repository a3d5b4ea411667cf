#pragma once
// The two small documents of the update check, read without any window: the
// version document's first line "latest/minimum" and the change list.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "kivo/Version.h"

// The running version as the version document counts it.
inline constexpr int RunningVersionCode = VersionCode;

// The text as UTF-8 (a leading byte-order mark skipped), split at CR LF, CR
// or LF. A line break after the last line adds no empty line, so an empty
// document has no line at all.
QStringList DocumentLines(const QByteArray& ABytes);

// The change list's lines in order, empty ones dropped; a line of blanks
// is not empty.
QStringList ChangeListLines(const QByteArray& ABytes);

// A version code: the whole text is a decimal integer, an optional sign then
// ASCII digits only (no blanks, no point, no hex), within 32 bits.
std::optional<int> ParseVersionCode(const QString& AText);

struct TVersionLine {
  QString LatestText;  // the latest code exactly as written
  int LatestVersionCode = 0;
  int MinimumVersionCode = 0;
};

// Splits at the first "/" only; both parts must be version codes.
std::optional<TVersionLine> ParseVersionLine(const QString& ALine);

// The latest code as written with a point before its last character:
// "24" -> "2.4", "100" -> "10.0", "7" -> ".7".
QString VersionDisplayText(const QString& ALatestText);

enum class TUpdateKind { ukNone, ukOptional, ukMandatory };

// Strict comparisons, the minimum first: a minimum above the running code
// makes the update mandatory whatever the latest code says.
TUpdateKind JudgeVersion(const TVersionLine& ALine, int ARunningCode = RunningVersionCode);
