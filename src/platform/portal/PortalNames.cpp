#include "platform/portal/PortalNames.h"

#include <QRandomGenerator>
#include <atomic>

QString PortalObjectPath(const QString& AUniqueName, const QString& AKind, const QString& AToken) {
  // ":1.42" becomes "1_42".
  QString Sender = AUniqueName;
  if (Sender.startsWith(u':')) Sender.remove(0, 1);
  Sender.replace(u'.', u'_');
  return QLatin1String(PortalObject) + u'/' + AKind + u'/' + Sender + u'/' + AToken;
}

QString NewPortalToken() {
  // The program and the libei module each link a copy of this counter and
  // may share one bus connection: the random part keeps their tokens apart.
  static std::atomic<unsigned> Counter{0};
  static const quint32 Run = QRandomGenerator::global()->generate();
  return QStringLiteral("kivo_%1_%2").arg(Run, 8, 16, QLatin1Char('0')).arg(++Counter);
}
