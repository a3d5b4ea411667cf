// The entry of kivo-eis.so: the libei backend's services for the program
// that opens the module.
#include "platform/eis/TEisModule.h"

#include <QDBusConnection>

#include "kivo/Version.h"
#include "platform/eis/TEisInputSink.h"
#include "platform/eis/TEisRunner.h"
#include "platform/eis/TEisScreenMetrics.h"
#include "platform/eis/RemoteDesktopProbe.h"

namespace {

class TEisModuleServices : public TEisServices {
 public:
  explicit TEisModuleServices(TUserStore& AStore) : FSink(AStore), FScreens(FSink) {}
  TInputSink& Input() override { return FSink; }
  TScreenMetrics& Screens() override { return FScreens; }
  TInputAccess& Access() override { return FSink; }
  TSessionRunner* Runner() override { return &FSink.Runner(); }

 private:
  TEisInputSink FSink;
  TEisScreenMetrics FScreens;
};

bool RemoteDesktopAvailable(QString& AWhy) {
  // Before any Qt application: a connection of its own, closed at once.
  const QString Name = QStringLiteral("kivo-backend-probe");
  bool Available = false;
  {
    const QDBusConnection Bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, Name);
    int Version = 0;
    Available = RemoteDesktopPortalAvailable(Bus, AWhy, Version);
  }
  QDBusConnection::disconnectFromBus(Name);
  return Available;
}

std::unique_ptr<TEisServices> Open(TUserStore& AStore) {
  return std::make_unique<TEisModuleServices>(AStore);
}

const TEisModule Module{VersionText, RemoteDesktopAvailable, Open};

}  // namespace

extern "C" Q_DECL_EXPORT const TEisModule* KivoEisModule() { return &Module; }
