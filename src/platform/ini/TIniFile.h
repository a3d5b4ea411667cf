#pragma once
#include <QString>
#include <cstdint>

// An INI file with the semantics of the Windows profile functions: a written
// key replaces the key of that name where it stands, a missing key is added
// at the end of its section, a missing section is appended at the end of the
// file, and every other line stays. Each write replaces the file atomically
// (temporary file in the same folder, then rename). Names compare without
// regard to ASCII case; blanks around names and values are ignored.
class TIniFile {
 public:
  explicit TIniFile(const QString& AFileName);
  const QString& FileName() const { return FFileName; }

  QString ReadString(const QString& ASection, const QString& AKey, const QString& ADefault) const;
  // Decimal, or hexadecimal after "0x" when the value has more than two
  // characters; ADefault when absent or not an integer.
  std::int32_t ReadInteger(const QString& ASection, const QString& AKey, std::int32_t ADefault) const;
  bool ReadBool(const QString& ASection, const QString& AKey, bool ADefault) const;

  // Throws EKivoError("Unable to write to <path>") when the file cannot be
  // written.
  void WriteString(const QString& ASection, const QString& AKey, const QString& AValue);
  void WriteInteger(const QString& ASection, const QString& AKey, std::int32_t AValue);
  void WriteBool(const QString& ASection, const QString& AKey, bool AValue);

  // Parsing without a file, for tests and the fuzzer.
  static QString ReadFromText(const QByteArray& AText, const QString& ASection, const QString& AKey,
                              bool& AFound);
  static QByteArray WriteToText(const QByteArray& AText, const QString& ASection,
                                const QString& AKey, const QString& AValue);

 private:
  QString FFileName;
};

// StrToIntDef as the settings file reads integers.
bool ParseIniInteger(const QString& AText, std::int32_t& AValue);
