/*
 * Wraps Qt's event delivery so that an exception from a handler becomes text, goes to OnError, and
 * leaves the event reported as not handled.
 */
#include "app/TKivoApplication.h"

#include <QMessageBox>
#include <exception>

#include "platform/EKivoError.h"

TKivoApplication::TKivoApplication(int& AArgc, char** AArgv) : QApplication(AArgc, AArgv) {
  // An empty OnError is allowed: notify then drops the text and still returns false.
  OnError = &TKivoApplication::ShowErrorBox;
}

void TKivoApplication::ShowErrorBox(const QString& AText) {
  QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                        AText);
}

bool TKivoApplication::notify(QObject* AReceiver, QEvent* AEvent) {
  QString Error;
  try {
    return QApplication::notify(AReceiver, AEvent);
  } catch (const EKivoError& E) {
    Error = E.Message();
  } catch (const std::exception& E) {
    Error = QString::fromUtf8(E.what());
  } catch (...) {
    Error = QStringLiteral("Unknown error");
  }
  // Shown outside the handler, so a failing error box cannot recurse here.
  if (OnError) OnError(Error);
  return false;
}
