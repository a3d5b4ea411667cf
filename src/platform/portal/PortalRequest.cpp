/*
 * Builds request paths and process-wide tokens; sender ":1.42" with the first token, "kivo1",
 * gives a path ending in "/request/1_42/kivo1".
 */
#include "platform/portal/PortalRequest.h"

#include <atomic>

QString PortalRequestPath(const QString& AUniqueName, const QString& AToken) {
  QString Sender = AUniqueName;
  if (Sender.startsWith(u':')) Sender.remove(0, 1);
  Sender.replace(u'.', u'_');
  return QLatin1String(PortalObjectPath) + QStringLiteral("/request/") + Sender + u'/' + AToken;
}

QString NextPortalToken() {
  static std::atomic<unsigned> Counter{0};
  return QStringLiteral("kivo%1").arg(++Counter);
}
