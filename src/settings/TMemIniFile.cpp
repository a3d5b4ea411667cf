#include "settings/TMemIniFile.h"

#include <QFile>
#include <QFileInfo>

#include "platform/EKivoError.h"
#include "platform/files/WholeFile.h"
#include "settings/IniDocument.h"
#include "settings/TIniFile.h"

namespace {

bool IsReadOnly(const QFileInfo& AInfo) {
  // The mode's write bits (WriteUser is this process's access, not a bit).
  constexpr QFile::Permissions AnyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  // They count even for a user who could override them (root), so a file
  // or folder marked read-only is never replaced.
  return !AInfo.isWritable() || (AInfo.permissions() & AnyWrite) == 0;
}

}  // namespace

TMemIniFile::TMemIniFile(const QString& AFileName)
    : FFileName(QFileInfo(AFileName).absoluteFilePath()) {}

TMemIniFile::~TMemIniFile() = default;

IniDetail::TIniDocument& TMemIniFile::Document() {
  if (!FDocument) {
    QByteArray Text;
    QString Error;
    switch (ReadWholeFile(FFileName, Text, Error)) {
      case TReadOutcome::roRead:
        FHasFile = true;
        break;
      case TReadOutcome::roMissing:
        break;
      case TReadOutcome::roDirectory:
      case TReadOutcome::roNotAFile:
      case TReadOutcome::roFailed:
        // Writing would lose what cannot be read.
        FUnreadable = true;
        break;
    }
    FDocument = std::make_unique<IniDetail::TIniDocument>(Text);
  }
  return *FDocument;
}

bool TMemIniFile::HasFile() {
  Document();
  return FHasFile;
}

QString TMemIniFile::ReadString(const QString& ASection, const QString& AKey,
                                const QString& ADefault) {
  return Document().Value(ASection, AKey).value_or(ADefault);
}

std::int32_t TMemIniFile::ReadInteger(const QString& ASection, const QString& AKey,
                                      std::int32_t ADefault) {
  const std::optional<QString> Text = Document().Value(ASection, AKey);
  std::int32_t Value = ADefault;
  if (Text) ParseIniInteger(*Text, Value);
  return Value;
}

bool TMemIniFile::ReadBool(const QString& ASection, const QString& AKey, bool ADefault) {
  return ReadInteger(ASection, AKey, ADefault ? 1 : 0) != 0;
}

void TMemIniFile::WriteString(const QString& ASection, const QString& AKey, const QString& AValue) {
  Document().SetValue(ASection, AKey, AValue);
  FChanged = true;
}

void TMemIniFile::WriteInteger(const QString& ASection, const QString& AKey, std::int32_t AValue) {
  WriteString(ASection, AKey, QString::number(AValue));
}

void TMemIniFile::WriteBool(const QString& ASection, const QString& AKey, bool AValue) {
  WriteString(ASection, AKey, AValue ? "1" : "0");
}

void TMemIniFile::UpdateFile() {
  if (!FChanged) return;
  const EKivoError Refused(QString("Unable to write to %1").arg(FFileName));
  const QFileInfo Info(FFileName);
  if (FUnreadable || (Info.exists() && (!Info.isFile() || IsReadOnly(Info)))) throw Refused;
  const QFileInfo Folder(Info.absolutePath());
  if (!Folder.isDir() || IsReadOnly(Folder)) throw Refused;
  QString Error;
  if (!WriteWholeFile(FFileName, Document().Text(), Error)) throw Refused;
  FChanged = false;
}
