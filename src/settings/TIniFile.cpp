#include "settings/TIniFile.h"

#include "platform/EKivoError.h"
#include "settings/IniDocument.h"
#include "settings/TMemIniFile.h"

namespace {

int HexDigit(QChar AChar) {
  const char16_t C = AChar.unicode();
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

}  // namespace

bool ParseIniInteger(const QString& AText, std::int32_t& AValue) {
  if (AText.size() > 2 && AText[0] == '0' && (AText[1] == 'x' || AText[1] == 'X')) {
    std::uint64_t Value = 0;
    for (qsizetype I = 2; I < AText.size(); ++I) {
      const int Digit = HexDigit(AText[I]);
      if (Digit < 0) return false;
      Value = Value * 16 + static_cast<std::uint64_t>(Digit);
      if (Value > 0xFFFFFFFFu) return false;
    }
    AValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(Value));
    return true;
  }
  qsizetype I = 0;
  bool Negative = false;
  if (I < AText.size() && (AText[I] == '-' || AText[I] == '+')) Negative = AText[I++] == '-';
  if (I == AText.size()) return false;
  std::int64_t Value = 0;
  for (; I < AText.size(); ++I) {
    const char16_t C = AText[I].unicode();
    if (C < '0' || C > '9') return false;
    Value = Value * 10 + (C - '0');
    if (Value > std::int64_t{1} << 31) return false;
  }
  if (Negative) Value = -Value;
  if (Value > INT32_MAX || Value < INT32_MIN) return false;
  AValue = static_cast<std::int32_t>(Value);
  return true;
}

TIniFile::TIniFile(const QString& AFileName) : FFileName(AFileName) {}

std::optional<QString> TIniFile::ReadFromText(const QByteArray& AText, const QString& ASection,
                                              const QString& AKey) {
  return IniDetail::TIniDocument(AText).Value(ASection, AKey);
}

QByteArray TIniFile::WriteToText(const QByteArray& AText, const QString& ASection,
                                 const QString& AKey, const QString& AValue) {
  IniDetail::TIniDocument Document(AText);
  Document.SetValue(ASection, AKey, AValue);
  return Document.Text();
}

QString TIniFile::ReadString(const QString& ASection, const QString& AKey,
                             const QString& ADefault) const {
  return TMemIniFile(FFileName).ReadString(ASection, AKey, ADefault);
}

std::int32_t TIniFile::ReadInteger(const QString& ASection, const QString& AKey,
                                   std::int32_t ADefault) const {
  return TMemIniFile(FFileName).ReadInteger(ASection, AKey, ADefault);
}

bool TIniFile::ReadBool(const QString& ASection, const QString& AKey, bool ADefault) const {
  return ReadInteger(ASection, AKey, ADefault ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& ASection, const QString& AKey, const QString& AValue) {
  TMemIniFile File(FFileName);
  File.WriteString(ASection, AKey, AValue);
  File.UpdateFile();
}

void TIniFile::WriteInteger(const QString& ASection, const QString& AKey, std::int32_t AValue) {
  WriteString(ASection, AKey, QString::number(AValue));
}

void TIniFile::WriteBool(const QString& ASection, const QString& AKey, bool AValue) {
  WriteString(ASection, AKey, AValue ? "1" : "0");
}
