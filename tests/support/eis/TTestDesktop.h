#pragma once
#include <QDBusConnection>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>

#include "eis/TFakePortal.h"
#include "support/TPrivateBus.h"
#include "eis/TTestEisServer.h"

// What a GNOME or KDE session offers the program, for tests: a private bus
// with the fake portal on it, and the test EIS server behind ConnectToEIS,
// both on a thread of their own (so blocking calls of the code under test
// get their answers). Portal and Server are for their thread: reach them
// through Run, except for their thread-safe getters.
class TTestDesktop {
 public:
  explicit TTestDesktop(TFakePortalConfig APortal = {}, TEisServerConfig AServer = {},
                        bool AWithPortal = true);
  ~TTestDesktop();
  TTestDesktop(const TTestDesktop&) = delete;
  TTestDesktop& operator=(const TTestDesktop&) = delete;

  // A fresh connection to the bus for the code under test (this thread).
  QDBusConnection Connect();
  // The bus's address, for DBUS_SESSION_BUS_ADDRESS of another process.
  QString Address() const { return QString::fromStdString(FBus.Address()); }
  // Runs AWork on the desktop's thread and waits for it.
  void Run(const std::function<void()>& AWork);
  TFakePortal& Portal() { return *FPortal; }
  TTestEisServer& Server() { return *FServer; }

 private:
  TPrivateBus FBus;
  QThread FThread;
  QObject* FContext = nullptr;  // lives on FThread
  std::unique_ptr<TTestEisServer> FServer;
  std::unique_ptr<TFakePortal> FPortal;
  std::vector<QString> FClients;
};

// Turns this thread's event loop until APredicate holds or ATimeoutMs pass.
bool SpinUntil(const std::function<bool()>& APredicate, int ATimeoutMs = 5000);
// Turns this thread's event loop for AMs.
void SpinFor(int AMs);
