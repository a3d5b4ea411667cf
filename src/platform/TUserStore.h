#pragma once
#include <QString>

enum class TStoreResult { srOk, srOpenFailed, srWriteFailed };

// Per-user string values, in place of HKEY_CURRENT_USER. AKeyPath is like
// "\Software\Kivo Auto Clicker". Reading never creates anything.
class TUserStore {
 public:
  virtual ~TUserStore() = default;
  virtual bool ReadString(const QString& AKeyPath, const QString& AName, QString& AValue) = 0;
  virtual TStoreResult WriteString(const QString& AKeyPath, const QString& AName,
                                   const QString& AValue) = 0;
};
