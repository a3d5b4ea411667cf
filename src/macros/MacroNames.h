#pragma once
#include <QDateTime>
#include <QString>
#include <cstdint>

// AText without the characters up to 32 (blanks and control characters) at
// both ends.
QString TrimControls(const QString& AText);

// The macro name as a file-name stem: trimmed of characters up to 32 at both
// ends, with " * / : < > ? \ | replaced by "_".
QString SafeMacroFileName(const QString& AName);

// "yyyy-mm-dd hh.nn.ss" of a local time.
QString RecordingStamp(const QDateTime& AWhen);
// "<stamp> (2.4s)": the duration in seconds to one decimal, with the decimal
// separator of the user's locale.
QString RecordingName(const QString& AStamp, std::uint32_t ADurationMs);
// The stamp with every blank replaced by "_".
QString RecordingFileStem(const QString& AStamp);
