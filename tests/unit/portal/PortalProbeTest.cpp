// The probe's answers from a peer that owns the portal's name, or from none.
#include <gtest/gtest.h>

#include <memory>

#include "TTestPortal.h"
#include "platform/portal/PortalProbe.h"
#include "support/QtApp.h"
#include "support/TPrivateBus.h"

namespace {

// The peer answers from this thread's event loop.
constexpr TPortalWait Wait{2000, QDBus::BlockWithGui, false};

TEST(TPortalProbe, ReadsAPropertyOnlyWhenItIsAU) {
  EnsureQtApp();
  TPrivateBus Bus;
  ASSERT_TRUE(Bus.IsRunning()) << Bus.Error();
  const QDBusConnection Client = Bus.Connect();
  // No peer has claimed the portal's name on this new bus yet, so this check has to stay ahead of
  // the TTestPortal below, which claims it.
  EXPECT_EQ(PortalOwner(Client), "");
  TTestPortal Portal(Bus.Connect());
  ASSERT_TRUE(Portal.IsServing());
  EXPECT_EQ(PortalOwner(Client), Portal.UniqueName());
  struct TCase {
    const char* Name;
    bool Read;
  } const Cases[] = {{"version", true}, {"Label", false}, {"Missing", false}};
  for (const TCase& Case : Cases) {
    // A marker to show whether the output was written. "version" must replace 42 with the 3 that
    // the test portal serves, while "Label" (a string) and "Missing" (an error reply) must leave
    // 42 in place.
    uint Value = 42;
    EXPECT_EQ(
        PortalPropertyUInt(Client, Portal.UniqueName(), TestInterface, Case.Name, Wait, Value),
        Case.Read)
        << Case.Name;
    EXPECT_EQ(Value, Case.Read ? 3u : 42u) << Case.Name;
  }
  uint Value = 0;
  // The peer and the property are right and only the interface is not, so the portal's HandleGet
  // turns the read down.
  EXPECT_FALSE(
      PortalPropertyUInt(Client, Portal.UniqueName(), "org.example.None", "version", Wait, Value));
}

TEST(TPortalProbe, NoBusNoPortal) {
  EnsureQtApp();
  TPrivateBus Bus;
  const QDBusConnection Dead =
      QDBusConnection::connectToBus(QString::fromStdString(Bus.DeadAddress()), "kivo-dead-portal");
  uint Value = 0;
  EXPECT_EQ(PortalOwner(Dead), "");
  EXPECT_FALSE(PortalPropertyUInt(Dead, QStringLiteral("org.freedesktop.portal.Desktop"),
                                  TestInterface, "version", Wait, Value));
  // Qt keeps connections by name for the whole process, so the name is given back here.
  QDBusConnection::disconnectFromBus("kivo-dead-portal");
}

}  // namespace
