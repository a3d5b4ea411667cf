#pragma once
#include <QString>

#include "platform/TUserStore.h"

// Per-user string values in one INI file: the key path becomes nested
// groups ("\Software\Kivo Auto Clicker" -> [Software/Kivo%20Auto%20Clicker]).
class TQtUserStore : public TUserStore {
 public:
  // AFilePath "" means DefaultFilePath().
  explicit TQtUserStore(const QString& AFilePath = QString());

  // $XDG_CONFIG_HOME (default ~/.config) / "Kivo Auto Clicker" / "registry.ini".
  static QString DefaultFilePath();
  const QString& FilePath() const { return FFilePath; }

  bool ReadString(const QString& AKeyPath, const QString& AName, QString& AValue) override;
  TStoreResult WriteString(const QString& AKeyPath, const QString& AName,
                           const QString& AValue) override;

 private:
  QString FFilePath;
};
