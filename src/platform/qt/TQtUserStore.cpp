#include "platform/qt/TQtUserStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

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
  QSettings Store(FFilePath, QSettings::IniFormat);
  // The file is only ever replaced whole (temporary file and rename), never
  // rewritten in place.
  Store.setAtomicSyncRequired(true);
  if (Store.status() != QSettings::NoError || !Store.isWritable())
    return TStoreResult::srOpenFailed;
  const QString Key = SettingsKey(AKeyPath, AName);
  const bool HadValue = Store.contains(Key);
  const QVariant OldValue = Store.value(Key);
  Store.setValue(Key, AValue);
  Store.sync();
  if (Store.status() == QSettings::NoError) return TStoreResult::srOk;
  // QSettings keeps unsaved changes in a cache shared by the whole process:
  // take the change back, so later reads see what the file holds and a later
  // write does not store this value after all.
  if (HadValue)
    Store.setValue(Key, OldValue);
  else
    Store.remove(Key);
  Store.sync();
  return TStoreResult::srWriteFailed;
}
