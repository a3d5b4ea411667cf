#include "platform/qt/TQtUserStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "platform/EKivoError.h"
#include "settings/TMemIniFile.h"

namespace {

// "\Software\Kivo Auto Clicker" and "Software/Kivo Auto Clicker" name the
// same key; empty parts are dropped.
QString SettingsKey(const QString& AKeyPath, const QString& AName) {
  QStringList Parts;
  for (const QString& Part : QString(AKeyPath)
                                 .replace(QLatin1Char('\\'), QLatin1Char('/'))
                                 .split(QLatin1Char('/'), Qt::SkipEmptyParts))
    Parts << Part;
  Parts << AName;
  return Parts.join(QLatin1Char('/'));
}

// A key as QSettings' INI format writes it: letters, digits, "_-." as
// they are, "/" as "\\", the rest as %XX or %UXXXX.
QByteArray IniEscapedKey(const QString& AKey) {
  static const char Hex[] = "0123456789ABCDEF";
  QByteArray Result;
  for (const QChar Char : AKey) {
    const char16_t C = Char.unicode();
    if (C == '/') {
      Result += '\\';
    } else if ((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') ||
               C == '_' || C == '-' || C == '.') {
      Result += char(C);
    } else if (C <= 0xFF) {
      Result += '%';
      Result += Hex[C / 16];
      Result += Hex[C % 16];
    } else {
      Result += "%U";
      for (int Shift = 12; Shift >= 0; Shift -= 4) Result += Hex[(C >> Shift) & 0xF];
    }
  }
  return Result;
}

// A string value as QSettings reads it back as that one string: escapes
// for controls, quotes and backslashes, anything outside ASCII as \x
// escapes, quotes around text with ",", ";", "=" or outer blanks, and "@@"
// for a leading "@".
QByteArray IniEscapedValue(const QString& AValue) {
  const QString Text = AValue.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + AValue : AValue;
  QByteArray Result;
  bool NeedsQuotes = false;
  bool EscapeNextIfHex = false;
  for (const QChar Char : Text) {
    const char16_t C = Char.unicode();
    if (C == ';' || C == ',' || C == '=') NeedsQuotes = true;
    const bool IsHex = (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F');
    // A digit right after a \x escape would be read as part of it.
    if (EscapeNextIfHex && IsHex) {
      Result += "\\x" + QByteArray::number(C, 16);
      continue;
    }
    EscapeNextIfHex = false;
    switch (C) {
      case '\a':
        Result += "\\a";
        break;
      case '\b':
        Result += "\\b";
        break;
      case '\f':
        Result += "\\f";
        break;
      case '\n':
        Result += "\\n";
        break;
      case '\r':
        Result += "\\r";
        break;
      case '\t':
        Result += "\\t";
        break;
      case '\v':
        Result += "\\v";
        break;
      case '"':
      case '\\':
        Result += '\\';
        Result += char(C);
        break;
      default:
        if (C <= 0x1F || C >= 0x7F) {
          Result += "\\x" + QByteArray::number(C, 16);
          EscapeNextIfHex = true;
        } else {
          Result += char(C);
        }
    }
  }
  if (NeedsQuotes || Result.startsWith(' ') || Result.endsWith(' ')) Result = '"' + Result + '"';
  return Result;
}

}  // namespace

TQtUserStore::TQtUserStore(const QString& AFilePath)
    : FFilePath(AFilePath.isEmpty() ? DefaultFilePath() : AFilePath) {}

QString TQtUserStore::DefaultFilePath() {
  // GenericConfigLocation is $XDG_CONFIG_HOME, or ~/.config when unset.
  const QString ConfigHome =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return QDir(ConfigHome).filePath(QStringLiteral("Kivo Auto Clicker/registry.ini"));
}

bool TQtUserStore::ReadString(const QString& AKeyPath, const QString& AName, QString& AValue) {
  // Never create anything while reading: no file, no key.
  if (!QFileInfo(FFilePath).isFile()) return false;
  QSettings Store(FFilePath, QSettings::IniFormat);
  if (Store.status() != QSettings::NoError) return false;
  const QVariant Value = Store.value(SettingsKey(AKeyPath, AName));
  // A value that is not a single string (a list, a typed variant) counts
  // as absent.
  if (Value.typeId() != QMetaType::QString) return false;
  AValue = Value.toString();
  return true;
}

TStoreResult TQtUserStore::WriteString(const QString& AKeyPath, const QString& AName,
                                       const QString& AValue) {
  const QFileInfo Info(FFilePath);
  if (!QDir().mkpath(Info.absolutePath())) return TStoreResult::srOpenFailed;
  if (Info.exists() && !Info.isFile()) return TStoreResult::srOpenFailed;
  // The line is written as QSettings writes it, every other line stays,
  // and the whole file is replaced in one checked write (QSettings' own
  // save reports success when the disk is full).
  QStringList Parts = SettingsKey(AKeyPath, AName).split(QLatin1Char('/'));
  const QString Section = Parts.size() > 1 ? Parts.takeFirst() : QStringLiteral("General");
  TMemIniFile File(FFilePath);
  File.WriteString(QString::fromLatin1(IniEscapedKey(Section)),
                   QString::fromLatin1(IniEscapedKey(Parts.join(QLatin1Char('/')))),
                   QString::fromLatin1(IniEscapedValue(AValue)));
  try {
    File.UpdateFile();
  } catch (const EKivoError&) {
    return TStoreResult::srWriteFailed;
  }
  return TStoreResult::srOk;
}
