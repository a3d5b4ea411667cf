// Losing the desktop while clicking: the session ended by the portal, the
// compositor's connection gone; reported, buttons let go, nothing more sent.
#include <gtest/gtest.h>

#include <set>

#include "eis/TEisHarness.h"

namespace {

using TLines = std::vector<std::string>;

class EisLoss : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(H.Prepare());
    H.Sink->MoveTo({100, 100});
    H.Sink->Press(TMouseButton::mbLeft);
    H.Sink->Press(TMouseButton::mbMiddle);
    ASSERT_EQ(H.EventsAfter(4), (TLines{"start", "abs 100,100", "272 down", "274 down"}));
  }
  // After the loss: calls send nothing, and the next Prepare asks the portal again.
  void ExpectSilentThenPreparedAgain(std::size_t AEventsSoFar) {
    EXPECT_FALSE(H.Sink->IsReady());
    H.Sink->MoveTo({5, 5});
    H.Sink->Press(TMouseButton::mbRight);
    H.Sink->Release(TMouseButton::mbLeft);
    SpinFor(150);
    EXPECT_EQ(H.Events().size(), AEventsSoFar);
    const std::size_t Sessions = SessionsCreated();
    ASSERT_TRUE(H.Prepare());
    EXPECT_EQ(SessionsCreated(), Sessions + 1);
    H.Sink->Press(TMouseButton::mbRight);
    EXPECT_EQ(H.EventsAfter(AEventsSoFar + 2).back(), "273 down");
  }
  std::size_t SessionsCreated() {
    std::size_t N = 0;
    for (const TPortalCall& C : H.Desktop.Portal().Calls()) N += C.Method == "CreateSession";
    return N;
  }
  TEisHarness H;
};

TEST_F(EisLoss, SessionClosedByTheDesktopReleasesHeldButtonsAndIsReported) {
  H.Desktop.Run([&] { H.Desktop.Portal().CloseSessions(); });
  ASSERT_TRUE(SpinUntil([&] { return !H.Failures.empty(); }));
  ASSERT_EQ(H.Failures.size(), 1u);
  EXPECT_EQ(H.Failures[0].first, TInputFailure::ifSessionClosed);
  EXPECT_EQ(H.Failures[0].second, "The desktop ended the remote desktop session.");
  const TLines Events = H.EventsAfter(6);
  ASSERT_EQ(Events.size(), 6u);
  // Both let go, in either order.
  EXPECT_EQ(std::set<std::string>(Events.begin() + 4, Events.end()),
            (std::set<std::string>{"272 up", "274 up"}));
  // We hung up on the compositor too.
  EXPECT_TRUE(SpinUntil([&] { return H.Desktop.Server().ConnectedClients() == 0; }));
  ExpectSilentThenPreparedAgain(6);
}

TEST_F(EisLoss, ClosedSignalFromAnotherPeerIsIgnored) {
  H.Desktop.Run([&] { H.Desktop.Portal().ImpostorCloseSessions(); });
  SpinFor(200);
  EXPECT_TRUE(H.Failures.empty());
  EXPECT_TRUE(H.Sink->IsReady());
  H.Sink->Release(TMouseButton::mbLeft);
  EXPECT_EQ(H.EventsAfter(5).back(), "272 up");
}

TEST_F(EisLoss, CompositorGoingAwayIsReportedAndTheSessionEnded) {
  H.Desktop.Run([&] { H.Desktop.Server().DisconnectClients(); });
  ASSERT_TRUE(SpinUntil([&] { return !H.Failures.empty(); }));
  ASSERT_EQ(H.Failures.size(), 1u);
  EXPECT_EQ(H.Failures[0].first, TInputFailure::ifConnectionLost);
  EXPECT_EQ(H.Failures[0].second, "The desktop closed the input connection.");
  // The portal session is given back rather than left open.
  EXPECT_TRUE(SpinUntil([&] { return H.Desktop.Portal().ClosedByClient() == 1; }));
  ExpectSilentThenPreparedAgain(4);
}

}  // namespace
