// Screen metrics from sway's output layout.
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "platform/wayland/TWaylandConnection.h"
#include "platform/wayland/TWaylandScreenMetrics.h"
#include "support/wayland/TSway.h"

namespace {

// Outputs are given as width, height, x, y, but the rectangles as left, top, right, bottom: an
// output {640, 480, 1380, 50} ends at 2020 and 530.
struct TMetricsCase {
  const char* Name;
  std::vector<TSwayOutput> Outputs;
  TRect VirtualScreen;
  TRect WorkArea;
};

void PrintTo(const TMetricsCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class TWaylandMetricsTest : public ::testing::TestWithParam<TMetricsCase> {};

}  // namespace

TEST_P(TWaylandMetricsTest, VirtualScreenIsTheLayoutAndTheWorkAreaTheOutputAtItsOrigin) {
  // Sway is declared first and so destroyed last, after the metrics and the connection that depend
  // on it.
  TSway Sway(GetParam().Outputs);
  ASSERT_TRUE(Sway.IsRunning()) << Sway.Error();
  QString Error;
  const auto Connection =
      TWaylandConnection::Open(QString::fromStdString(Sway.SocketPath()), Error);
  ASSERT_TRUE(Connection) << Error.toStdString();
  TWaylandScreenMetrics Metrics(*Connection);
  EXPECT_EQ(Metrics.VirtualScreen(), GetParam().VirtualScreen);
  EXPECT_EQ(Metrics.PrimaryWorkArea(), GetParam().WorkArea);
  // Only the relation is checked, since neither height follows from the output layout.
  EXPECT_GT(Metrics.CaptionHeight(), Metrics.FrameHeight());
}

// The virtual screen is the box around all outputs. In SideBySide the right edge is 1280 + 1024 =
// 2304 and the bottom the larger of 720 and 768, while the work area keeps the first output's 720.
// A negative position moves the left edge instead, to -800 in NegativeOrigin.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TWaylandMetricsTest,
    ::testing::Values(
        TMetricsCase{"OneOutput", {{1280, 720, 0, 0}}, {0, 0, 1280, 720}, {0, 0, 1280, 720}},
        TMetricsCase{"SideBySide",
                     {{1280, 720, 0, 0}, {1024, 768, 1280, 0}},
                     {0, 0, 2304, 768},
                     {0, 0, 1280, 720}},
        // The output at the origin is announced second here.
        TMetricsCase{"OriginOnTheSecond",
                     {{1024, 768, 1280, 0}, {1280, 720, 0, 0}},
                     {0, 0, 2304, 768},
                     {0, 0, 1280, 720}},
        TMetricsCase{"NegativeOrigin",
                     {{1280, 720, 0, 0}, {800, 600, -800, 100}},
                     {-800, 0, 1280, 720},
                     {0, 0, 1280, 720}},
        // No output holds the origin: the first announced one counts.
        TMetricsCase{"AwayFromTheOrigin",
                     {{1280, 720, 100, 50}, {640, 480, 1380, 50}},
                     {100, 50, 2020, 770},
                     {100, 50, 1380, 770}}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });
