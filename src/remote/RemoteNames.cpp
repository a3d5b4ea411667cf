#include "remote/RemoteNames.h"

#include <QStringList>
#include <QUrl>

#include "kivo/Version.h"

#ifndef KIVO_WEBSITE_URL
#define KIVO_WEBSITE_URL "https://www.kivo-autoclicker.example"
#endif

namespace {

QString ValidElement(const QString& AText) {
  QString Element;
  for (const QChar C : AText) {
    const bool Plain = (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') ||
                       (C >= u'0' && C <= u'9') || C == u'_';
    Element += Plain ? C : QChar(u'_');
  }
  if (!Element.isEmpty() && Element.front().isDigit()) Element.prepend(u'_');
  // A host label has at most 63 characters; so has each element here.
  return Element.left(63);
}

}  // namespace

QString BusNameFromHost(const QString& AHost, const QString& AApplication) {
  QStringList Labels = AHost.toLower().split(u'.', Qt::SkipEmptyParts);
  if (Labels.size() > 1 && Labels.front() == QLatin1String("www")) Labels.removeFirst();
  QStringList Elements;
  for (auto It = Labels.crbegin(); It != Labels.crend(); ++It) Elements << ValidElement(*It);
  QString Application;
  for (const QChar C : AApplication)
    if (C.isLetterOrNumber() && C.unicode() < 0x80) Application += C;
  Application = ValidElement(Application.isEmpty() ? QStringLiteral("Application") : Application);
  // A bus name needs two elements; a bare host such as "localhost" gets a
  // neutral first one.
  if (Elements.isEmpty()) Elements << QStringLiteral("local");
  Elements << Application;
  // The bus refuses names over 255 characters, and the interface adds
  // ".Remote": the host's innermost labels go first.
  while (Elements.join(u'.').size() > 255 - 7) Elements.removeAt(Elements.size() - 2);
  return Elements.join(u'.');
}

QString ObjectPathOfBusName(const QString& ABusName) {
  return u'/' + QString(ABusName).replace(u'.', u'/');
}

QString RemoteServiceName() {
  static const QString Name = BusNameFromHost(QUrl(QStringLiteral(KIVO_WEBSITE_URL)).host(),
                                              QString::fromLatin1(ApplicationTitle));
  return Name;
}

QString RemoteObjectPath() { return ObjectPathOfBusName(RemoteServiceName()); }

QString RemoteInterfaceName() { return RemoteServiceName() + QStringLiteral(".Remote"); }
