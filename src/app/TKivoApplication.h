#pragma once
#include <QApplication>
#include <functional>

// The application object. An exception that escapes an event handler ends up
// here: its text is shown in an error box and the program goes on.
class TKivoApplication : public QApplication {
  Q_OBJECT

 public:
  TKivoApplication(int& AArgc, char** AArgv);
  bool notify(QObject* AReceiver, QEvent* AEvent) override;

  // Shows the error text; a critical message box unless replaced.
  std::function<void(const QString&)> OnError;

  static void ShowErrorBox(const QString& AText);
};
