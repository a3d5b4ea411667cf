/*
 * Brings up the bus, EIS server and portal on a second thread and takes them down in reverse. Run
 * carries work to that thread; the Spin functions turn the caller's event loop meanwhile.
 */
#include "eis/TTestDesktop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <atomic>

TTestDesktop::TTestDesktop(TFakePortalConfig APortal, TEisServerConfig AServer, bool AWithPortal) {
  FThread.start();
  FContext = new QObject;
  FContext->moveToThread(&FThread);
  Run([&] {
    // The server comes first because the portal's callback uses FServer.
    FServer = std::make_unique<TTestEisServer>(AServer);
    if (AWithPortal)
      FPortal = std::make_unique<TFakePortal>(QString::fromStdString(FBus.Address()), APortal,
                                              [this] { return FServer->AddClient(); });
  });
}

TTestDesktop::~TTestDesktop() {
  for (const QString& Name : FClients) QDBusConnection::disconnectFromBus(Name);
  Run([&] {
    FPortal.reset();
    FServer.reset();
  });
  // Deleted on its own thread, while that thread's loop still runs.
  QMetaObject::invokeMethod(
      FContext, [C = FContext] { delete C; }, Qt::BlockingQueuedConnection);
  FThread.quit();
  FThread.wait();
}

QDBusConnection TTestDesktop::Connect() {
  static std::atomic<int> Counter{0};
  const QString Name = QStringLiteral("client-%1").arg(++Counter);
  FClients.push_back(Name);
  return QDBusConnection::connectToBus(QString::fromStdString(FBus.Address()), Name);
}

void TTestDesktop::Run(const std::function<void()>& AWork) {
  // Blocks until AWork is done, so calling it from the desktop's thread would deadlock.
  QMetaObject::invokeMethod(FContext, AWork, Qt::BlockingQueuedConnection);
}

bool SpinUntil(const std::function<bool()>& APredicate, int ATimeoutMs) {
  QDeadlineTimer Deadline(ATimeoutMs);
  while (!APredicate()) {
    if (Deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // processEvents alone may leave deleteLater objects waiting, so they are flushed here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

void SpinFor(int AMs) {
  QDeadlineTimer Deadline(AMs);
  while (!Deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
