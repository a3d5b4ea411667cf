// The start-up probe and the platform's opening: a plain yes on sway, and a
// reason a user can act on everywhere else.
#include <gtest/gtest.h>

#include <QString>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/wayland/TWaylandPlatform.h"
#include "support/wayland/TSway.h"
#include "support/wayland/TWlBareCompositor.h"

namespace {

// Sets (or with nullopt removes) an environment variable for one scope.
class TScopedEnv {
 public:
  // Keeps the pointer, not a copy of the name, so AName must outlive the object; the string
  // literals used here do.
  TScopedEnv(const char* AName, std::optional<std::string> AValue) : FName(AName) {
    // FOld stays empty when the variable was unset, so the destructor can tell that from one set
    // to an empty string and remove it again.
    if (const char* Old = std::getenv(AName)) FOld = Old;
    if (AValue)
      setenv(AName, AValue->c_str(), 1);
    else
      unsetenv(AName);
  }
  ~TScopedEnv() {
    if (FOld)
      setenv(FName, FOld->c_str(), 1);
    else
      unsetenv(FName);
  }

 private:
  const char* FName;
  std::optional<std::string> FOld;
};

// Picks what WAYLAND_DISPLAY holds during a case: nothing, a path with no socket behind it, or the
// socket of a compositor started for the test.
enum class TServer { sNone, sMissingSocket, sBare, sSway };

struct TProbeCase {
  const char* Name;
  TServer Server;
  bool Available;
  const char* Reason;  // part of the text the user sees
};

void PrintTo(const TProbeCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class TWaylandProbeTest : public ::testing::TestWithParam<TProbeCase> {};

}  // namespace

TEST_P(TWaylandProbeTest, SaysWhetherTheVirtualPointerCanBeHad) {
  const TProbeCase& Case = GetParam();
  // Declared before the TScopedEnv objects, so on leaving the test the environment is restored
  // first and the compositors go after it.
  std::optional<TSway> Sway;
  std::optional<TWlBareCompositor> Bare;
  std::optional<std::string> Display;
  switch (Case.Server) {
    case TServer::sNone:
      break;
    case TServer::sMissingSocket:
      // An absolute path is used by libwayland as it stands, without XDG_RUNTIME_DIR in front, so
      // the reason can be matched against the same text.
      Display = "/nonexistent/kivo/wayland-9";
      break;
    case TServer::sBare:
      Bare.emplace();
      ASSERT_TRUE(Bare->IsRunning());
      Display = Bare->SocketPath();
      break;
    case TServer::sSway:
      Sway.emplace();
      ASSERT_TRUE(Sway->IsRunning()) << Sway->Error();
      Display = Sway->SocketPath();
      break;
  }
  // For sNone Display is still nullopt, which removes the variable even when the tests run inside
  // a real Wayland session.
  TScopedEnv WaylandDisplay("WAYLAND_DISPLAY", Display);
  // libwayland prefers an inherited descriptor in WAYLAND_SOCKET to any display name, which would
  // bypass the server chosen above.
  TScopedEnv WaylandSocket("WAYLAND_SOCKET", std::nullopt);

  QString Why;
  EXPECT_EQ(WaylandVirtualPointerAvailable(Why), Case.Available) << Why.toStdString();
  // Why is expected on success too: the sway case returns true and must still name the virtual
  // pointer's version.
  EXPECT_TRUE(Why.contains(QString::fromUtf8(Case.Reason))) << Why.toStdString();
  if (Display) {
    EXPECT_TRUE(Why.contains(QString::fromStdString(*Display))) << Why.toStdString();
  }

  // Opening the platform agrees with the probe, and says the same.
  QString Error;
  const std::unique_ptr<TWaylandPlatform> Platform = TWaylandPlatform::Open(Error);
  EXPECT_EQ(Platform != nullptr, Case.Available) << Error.toStdString();
  // With no display set only the null result is checked, not the wording of Error.
  if (!Case.Available && Case.Server != TServer::sNone) {
    EXPECT_TRUE(Error.contains(QString::fromUtf8(Case.Reason))) << Error.toStdString();
  }
  // Platform is still open here, so this shows that sway survived both the probe and a live
  // connection.
  if (Sway) {
    EXPECT_TRUE(Sway->IsAlive());
  }
}

INSTANTIATE_TEST_SUITE_P(Compositors, TWaylandProbeTest,
                         ::testing::Values(TProbeCase{"NotAWaylandSession", TServer::sNone, false,
                                                      "WAYLAND_DISPLAY is not set"},
                                           TProbeCase{"NoSocket", TServer::sMissingSocket, false,
                                                      "No such file or directory"},
                                           TProbeCase{"WithoutVirtualPointer", TServer::sBare,
                                                      false, "zwlr_virtual_pointer_manager_v1"},
                                           TProbeCase{"Sway", TServer::sSway, true,
                                                      "virtual pointer (version 2)"}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });
