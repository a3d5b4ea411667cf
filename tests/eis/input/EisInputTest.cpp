// Moves and buttons through the sink, as the test EIS server receives them.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include "eis/TEisStartedTest.h"
#include "platform/eis/TEisScreenMetrics.h"

namespace {

using TLines = std::vector<std::string>;

class EisInput : public TEisStartedTest {};

TEST_F(EisInput, MovesLandOnTheExactPixelOfEachRegion) {
  // Regions: (0,0) 1920x1080 and (1920,0) 1280x1024, side by side.
  const std::vector<TPoint> Points{{0, 0},      {1919, 1079}, {1920, 0}, {3199, 1023},
                                   {2500, 500}, {0, 1079},    {1919, 0}, {1920, 1023}};
  TLines Expected;
  for (TPoint P : Points) {
    H.Sink->MoveTo(P);
    Expected.push_back("abs " + std::to_string(P.X) + "," + std::to_string(P.Y));
  }
  EXPECT_EQ(H.EventsAfter(Expected.size()), Expected);
  EXPECT_TRUE(H.Failures.empty());
}

TEST_F(EisInput, PositionsOutsideEveryRegionAreRefusedAndNotSent) {
  // Right and bottom edges lie outside; the gap under the narrower region too.
  const std::vector<TPoint> Outside{{3200, 0}, {1920, 1024}, {0, 1080},     {2000, 1050},
                                    {-1, 0},   {0, -1},      {-5000, -5000}};
  for (TPoint P : Outside) {
    SCOPED_TRACE(std::to_string(P.X) + "," + std::to_string(P.Y));
    H.Failures.clear();
    H.Sink->MoveTo(P);
    ASSERT_EQ(H.Failures.size(), 1u);
    EXPECT_EQ(H.Failures[0].first, TInputFailure::ifPositionRefused);
    EXPECT_TRUE(H.Failures[0].second.contains(QString("%1, %2").arg(P.X).arg(P.Y)))
        << H.Failures[0].second.toStdString();
    EXPECT_TRUE(H.Sink->IsReady());
  }
  // A press after a refused move would land wherever the pointer was: none
  // goes out until a move is taken.
  H.Sink->Press(TMouseButton::mbLeft);
  H.Sink->Release(TMouseButton::mbLeft);
  // Still usable afterwards, and nothing of the refused moves arrived.
  H.Sink->MoveTo({5, 6});
  H.Sink->Press(TMouseButton::mbLeft);
  H.Sink->Release(TMouseButton::mbLeft);
  EXPECT_EQ(H.EventsAfter(3), (TLines{"abs 5,6", "272 down", "272 up"}));
}

TEST_F(EisInput, ButtonsWithoutMotionCarryNoMotionEachInItsFrame) {
  const std::pair<TMouseButton, int> Buttons[] = {{TMouseButton::mbLeft, BTN_LEFT},
                                                  {TMouseButton::mbRight, BTN_RIGHT},
                                                  {TMouseButton::mbMiddle, BTN_MIDDLE}};
  TLines Expected;
  for (auto [Button, Code] : Buttons) {
    H.Sink->Press(Button);
    H.Sink->Release(Button);
    for (const char* Edge : {" down", " up"}) {
      Expected.push_back(std::to_string(Code) + Edge);
      Expected.push_back("frame");
    }
  }
  EXPECT_EQ(H.EventsAfter(Expected.size(), true), Expected);
}

TEST_F(EisInput, DoubleClickAndHoldArriveInOrder) {
  H.Sink->MoveTo({300, 200});
  for (int I = 0; I < 2; ++I) {
    H.Sink->Press(TMouseButton::mbLeft);
    H.Sink->Release(TMouseButton::mbLeft);
  }
  H.Sink->Press(TMouseButton::mbRight);
  SpinFor(60);
  H.Sink->Release(TMouseButton::mbRight);
  const TLines Expected{"abs 300,200", "272 down", "272 up", "272 down",
                        "272 up",      "273 down", "273 up"};
  ASSERT_EQ(H.EventsAfter(Expected.size()), Expected);
  // The hold keeps its length on the server's side.
  std::vector<std::int64_t> Right;
  for (const TEisRecord& R : H.Desktop.Server().Records())
    if (R.Kind == TEisRecordKind::rkButton && R.Button == BTN_RIGHT) Right.push_back(R.ReceivedUs);
  ASSERT_EQ(Right.size(), 2u);
  // Receipt times carry the server thread's own delays; a hold that collapsed
  // would put both within a few ms.
  EXPECT_GE(Right[1] - Right[0], 30000);
}

TEST_F(EisInput, ReplacedDevicesAreStartedAgainBeforeTheirFirstEvent) {
  H.Sink->MoveTo({10, 10});
  ASSERT_EQ(H.EventsAfter(1), TLines{"abs 10,10"});
  H.Desktop.Run([&] { H.Desktop.Server().ReplaceDevices(); });
  ASSERT_TRUE(SpinUntil([&] { return H.Events().size() >= 2; }));  // the new device's start
  ASSERT_TRUE(SpinUntil([&] { return H.Sink->IsReady(); }));
  H.Sink->MoveTo({20, 20});
  EXPECT_EQ(H.EventsAfter(3), (TLines{"abs 10,10", "start", "abs 20,20"}));
  EXPECT_TRUE(H.Failures.empty());
}

TEST_F(EisInput, ScreenMetricsFollowTheRegions) {
  TEisScreenMetrics Metrics(*H.Sink);
  EXPECT_EQ(Metrics.VirtualScreen(), (TRect{0, 0, 3200, 1080}));
  EXPECT_EQ(Metrics.PrimaryWorkArea(), (TRect{0, 0, 1920, 1080}));
  H.Sink->Shutdown();
  EXPECT_EQ(Metrics.VirtualScreen(), TRect{});
}

}  // namespace
