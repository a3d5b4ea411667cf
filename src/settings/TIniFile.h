#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// An INI file with the semantics of the Windows profile functions: a written
// key replaces the key of that name where it stands, a missing key is added
// after the last key of its section, a missing section is appended at the end
// of the file, and every other line stays as it was, byte for byte.
//
// Syntax:
// - "[name]" opens a section (text after the "]" is ignored); "key=value"
//   is a value; a line whose first non-blank character is ";" is a comment;
//   blank lines and any other lines are kept and ignored.
// - Section and key names compare without regard to case; blanks around
//   names and values are ignored. There are no inline comments: everything
//   after the first "=" is the value.
// - Of two sections of the same name only the first is read and written; of
//   two keys of the same name in it only the first.
// - Lines before the first section belong to none and are never read.
// - UTF-8, with or without a byte order mark (kept when present). Lines end
//   in LF or CR LF; existing lines keep their own ends, added lines take the
//   end of the file's first line, and a new file is written with LF.
//
// Every write reads the file, changes the one line and replaces the whole
// file atomically (a temporary file in the same folder, then a rename), so a
// crash or a full disk never leaves half a file. For many keys at once,
// TMemIniFile reads once and writes once.
class TIniFile {
 public:
  explicit TIniFile(const QString& AFileName);
  const QString& FileName() const { return FFileName; }

  // A missing or unreadable file (or a FIFO, device or socket in its
  // place) reads as empty: every read yields its default.
  QString ReadString(const QString& ASection, const QString& AKey, const QString& ADefault) const;
  // Decimal, or hexadecimal after "0x" when the value has more than two
  // characters; ADefault when absent or not an integer.
  std::int32_t ReadInteger(const QString& ASection, const QString& AKey,
                           std::int32_t ADefault) const;
  // An integer; any non-zero value is true.
  bool ReadBool(const QString& ASection, const QString& AKey, bool ADefault) const;

  // Throws EKivoError("Unable to write to <full path>") when the file or its
  // folder is read-only (no write permission bit, or no write access for
  // this user), when an existing file cannot be read (writing would lose its
  // content; a FIFO, device or socket counts as unreadable), or when the new
  // file cannot be written whole, flushed to the disk or renamed into place.
  // Line breaks in AValue become blanks, so a value cannot add lines; names
  // must not hold "=", "]" or line breaks.
  void WriteString(const QString& ASection, const QString& AKey, const QString& AValue);
  void WriteInteger(const QString& ASection, const QString& AKey, std::int32_t AValue);
  // Written as "1" or "0".
  void WriteBool(const QString& ASection, const QString& AKey, bool AValue);

  // The same reading and writing on file contents, for tests and the fuzzer.
  static std::optional<QString> ReadFromText(const QByteArray& AText, const QString& ASection,
                                             const QString& AKey);
  static QByteArray WriteToText(const QByteArray& AText, const QString& ASection,
                                const QString& AKey, const QString& AValue);

 private:
  QString FFileName;
};

// An integer value as the INI reader understands it: an optional sign and
// decimal digits, or "0x" (either case) and up to eight hexadecimal digits
// (taken as the 32 bits of the result). False, with AValue untouched, for
// anything else or a decimal number outside the 32-bit range.
bool ParseIniInteger(const QString& AText, std::int32_t& AValue);
