/*
 * Declares the registry-backed string store; it has no fields, so each call names its key and
 * value in full.
 */
#pragma once
#include "platform/TUserStore.h"

// REG_SZ values under HKEY_CURRENT_USER.
class TWin32UserStore : public TUserStore {
 public:
  bool ReadString(const QString& AKeyPath, const QString& AName, QString& AValue) override;
  TStoreResult WriteString(const QString& AKeyPath, const QString& AName,
                           const QString& AValue) override;
};
