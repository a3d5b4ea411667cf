#pragma once
#include <QString>
#include <cstdint>
#include <memory>

namespace IniDetail {
class TIniDocument;
}

// An INI file held in memory from its first read to UpdateFile: the reads
// and writes of TIniFile (the same semantics, key for key) without a file
// access each, and one whole-file write at the end, so a kill or a full
// disk leaves the old file or the new one, whole.
class TMemIniFile {
 public:
  explicit TMemIniFile(const QString& AFileName);
  ~TMemIniFile();
  TMemIniFile(const TMemIniFile&) = delete;
  TMemIniFile& operator=(const TMemIniFile&) = delete;

  // The full path, fixed when the object is made.
  const QString& FileName() const { return FFileName; }
  // Whether a regular file was there to read (reads it when not yet read).
  bool HasFile();

  QString ReadString(const QString& ASection, const QString& AKey, const QString& ADefault);
  std::int32_t ReadInteger(const QString& ASection, const QString& AKey, std::int32_t ADefault);
  bool ReadBool(const QString& ASection, const QString& AKey, bool ADefault);

  // In memory only, until UpdateFile.
  void WriteString(const QString& ASection, const QString& AKey, const QString& AValue);
  void WriteInteger(const QString& ASection, const QString& AKey, std::int32_t AValue);
  void WriteBool(const QString& ASection, const QString& AKey, bool AValue);

  // Writes the whole file once, when anything was written; throws
  // EKivoError("Unable to write to <full path>") in TIniFile's cases, and
  // then nothing on disk has changed.
  void UpdateFile();

 private:
  IniDetail::TIniDocument& Document();

  QString FFileName;
  std::unique_ptr<IniDetail::TIniDocument> FDocument;
  bool FHasFile = false;
  bool FUnreadable = false;  // there, but not a regular file that could be read
  bool FChanged = false;
};
