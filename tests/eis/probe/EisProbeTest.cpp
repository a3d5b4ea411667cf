// Whether the session's portal can hand over input, for the backend choice.
#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "QtApp.h"
#include "eis/TTestDesktop.h"
#include "platform/eis/TEisInputSink.h"
#include "platform/eis/RemoteDesktopProbe.h"

namespace {

TEST(EisProbe, AnswersFromThePortalItFinds) {
  EnsureQtApp();
  struct TCase {
    const char* Name;
    bool WithPortal;
    bool Interface;
    uint Version;
    // A bit mask, 1 for the keyboard and 2 for the pointer: 3 offers both, while 1 is refused even
    // at version 2 because clicks need the pointer bit.
    uint Types;
    bool Available;
    // Reported on refusal too: the keyboard-only row still yields 2, and 0 means no RemoteDesktop
    // interface was found.
    int ExpectedVersion;
    const char* Why;
  } const Cases[] = {
      {"RemoteDesktop 2", true, true, 2, 3, true, 2, ""},
      {"RemoteDesktop 3, pointer only", true, true, 3, 2, true, 3, ""},
      {"RemoteDesktop 1: no ConnectToEIS", true, true, 1, 3, false, 1, "version 1"},
      {"no pointer among the device types", true, true, 2, 1, false, 2, "offers no pointer"},
      {"portal without RemoteDesktop", true, false, 0, 0, false, 0, "no remote desktop"},
      {"no portal on the bus", false, true, 2, 3, false, 0, "No desktop portal"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TFakePortalConfig Config;
    Config.RemoteDesktop = C.Interface;
    Config.Version = C.Version;
    Config.AvailableDeviceTypes = C.Types;
    // A fresh bus for each row; with WithPortal false the Config values have no portal to show
    // them.
    TTestDesktop Desktop(Config, {}, C.WithPortal);
    QString Why;
    // No row expects -1, so the probe has to write the version even when it finds nothing.
    int Version = -1;
    EXPECT_EQ(RemoteDesktopPortalAvailable(Desktop.Connect(), Why, Version), C.Available);
    EXPECT_EQ(Version, C.ExpectedVersion);
    EXPECT_TRUE(Why.contains(C.Why)) << Why.toStdString();
    // A substring match tolerates extra text, so success is checked separately for leaving no
    // reason.
    if (C.Available) {
      EXPECT_TRUE(Why.isEmpty());
    }
  }
}

TEST(EisProbe, PrepareWithoutAPortalFailsWithAReason) {
  EnsureQtApp();
  TTestDesktop Desktop({}, {}, false);
  TFakeUserStore Store;
  TEisInputSink Sink(Store, Desktop.Connect());
  bool Done = false;
  QString Reason;
  Sink.Prepare([&](bool AOk, const QString& AWhy) {
    EXPECT_FALSE(AOk);
    Reason = AWhy;
    Done = true;
  });
  // The answer may come only once events run; a missing one ends the test here, before Reason is
  // compared.
  ASSERT_TRUE(SpinUntil([&] { return Done; }));
  EXPECT_EQ(Reason, "The desktop offers no portal for remote input.");
}

}  // namespace
