/*
 * Starts a private X server and a QApplication on it at first use, and runs that application's
 * events while a test waits for a condition or a span of time.
 */
#include "XcbApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdlib>

#include "support/TXvfb.h"

namespace {
TXvfb* GServer = nullptr;
}

QApplication* EnsureXcbApp() {
  static QApplication* App = []() -> QApplication* {
    // Left to the end of the process on purpose: the server goes with it.
    GServer = new TXvfb({{1280, 1024}});
    // A failed start is kept as well: App stays null and later calls do not retry, while GServer
    // stays set so that XcbAppServer() can still report the error.
    if (!GServer->IsRunning()) return nullptr;
    setenv("DISPLAY", GServer->Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int Argc = 1;
    static char Name[] = "kivo-x11-tests";
    static char* Argv[] = {Name, nullptr};
    return new QApplication(Argc, Argv);
  }();
  return App;
}

TXvfb& XcbAppServer() {
  EnsureXcbApp();
  return *GServer;
}

bool PumpUntil(const std::function<bool()>& ACondition, int ATimeoutMs) {
  QElapsedTimer Timer;
  Timer.start();
  while (!ACondition()) {
    if (Timer.elapsed() > ATimeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

void PumpFor(int AMs) {
  QElapsedTimer Timer;
  Timer.start();
  while (Timer.elapsed() < AMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
