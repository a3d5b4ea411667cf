#pragma once
#include <QByteArray>
#include <QList>

// The roots Windows trusts for this user: the "ROOT" system store, which
// also shows the machine's and the group policy's roots.
class TWin32RootStore {
 public:
  // DER encoded; empty when the store cannot be opened.
  static QList<QByteArray> ReadCertificates();
};
