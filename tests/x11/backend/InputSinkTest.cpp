// XTest injection against a private Xvfb, checked by an independent client.
#include <gtest/gtest.h>

#include <QString>
#include <limits>
#include <memory>
#include <vector>

#include "platform/x11/TX11Connection.h"
#include "platform/x11/TX11InputSink.h"
#include "platform/x11/TX11Pointer.h"
#include "support/TXWatcher.h"
#include "support/TXvfb.h"

namespace {

// Runs the input sink against a virtual X server and compares what it sent with what a separate X
// client received. The fixture starts one server per test for the layout in its parameter, then
// opens a watcher, the sink and a query connection on it. The tests mostly clear the watcher's
// log, send through the sink, wait for the expected number of events and compare kinds, buttons
// and root coordinates. A move onto the pixel the pointer already occupies yields no event, so
// targets are chosen or skipped to make each awaited move a real change.
struct TLayout {
  const char* Name;
  // Left to right: the tests take the second monitor to begin at the column equal to the first
  // one's width.
  std::vector<TXScreenSize> Screens;
};

class TInjectionTest : public ::testing::TestWithParam<TLayout> {
 protected:
  void SetUp() override {
    FServer = std::make_unique<TXvfb>(GetParam().Screens);
    // A fatal failure here ends SetUp and gtest then skips the test body, so the tests use these
    // members without null checks.
    ASSERT_TRUE(FServer->IsRunning()) << FServer->Error();
    FWatcher = std::make_unique<TXWatcher>(FServer->Display());
    ASSERT_TRUE(FWatcher->IsReady());
    QString Error;
    FSink = std::make_unique<TX11InputSink>(FServer->DisplayName(), Error);
    ASSERT_TRUE(FSink->IsOpen()) << Error.toStdString();
    FQueries = TX11Connection::Open(FServer->DisplayName(), Error);
    ASSERT_TRUE(FQueries);
    FPointer = std::make_unique<TX11Pointer>(*FQueries);
    FWidth = FServer->RootWidth();
    FHeight = FServer->RootHeight();
  }

  void MoveTo(int AX, int AY) { FSink->MoveTo(TPoint{AX, AY}); }

  TPoint Pointer() {
    // If the query fails, the result stays off the desktop and equals no target that a test
    // expects.
    TPoint P{-1, -1};
    EXPECT_TRUE(FPointer->GetCursorPos(P));
    return P;
  }

  // Members are destroyed in reverse order, so the clients go before the server, and FPointer
  // before the FQueries connection it was built on.
  std::unique_ptr<TXvfb> FServer;
  std::unique_ptr<TXWatcher> FWatcher;
  std::unique_ptr<TX11InputSink> FSink;
  std::unique_ptr<TX11Connection> FQueries;
  std::unique_ptr<TX11Pointer> FPointer;
  int FWidth = 0;
  int FHeight = 0;
};

TEST_P(TInjectionTest, MovesAcrossTheDesktopLandOnTheExactPixel) {
  // Corners, the edges between monitors and a sweep across the whole root.
  std::vector<TPoint> Targets = {{0, 0},
                                 {FWidth - 1, FHeight - 1},
                                 {FWidth - 1, 0},
                                 {0, FHeight - 1},
                                 {1279, 500},
                                 {1280, 500},
                                 {1, 1}};
  // Steps of 37 columns with the row wrapped to the height: on 1280x1024, X = 151 gives 1057 %
  // 1024 = row 33.
  for (int X = 3; X < FWidth; X += 37) Targets.push_back({X, (X * 7) % FHeight});
  for (int Y = 2; Y < FHeight; Y += 29) Targets.push_back({(Y * 13) % FWidth, Y});
  // The pointer starts somewhere; a move onto it would give no event.
  const TPoint Start = Pointer();
  for (std::size_t I = 0; I < Targets.size(); ++I) {
    const TPoint T = Targets[I];
    // Drops fixed targets outside a smaller root: {1280, 500} is off the single screen, but is the
    // second monitor's first column with two.
    if (T.X >= FWidth || T.Y >= FHeight) continue;
    if (T == Start || (I > 0 && T == Targets[I - 1])) continue;
    FWatcher->Clear();
    MoveTo(T.X, T.Y);
    ASSERT_TRUE(FWatcher->WaitForEvents(1)) << "no motion for " << T.X << "," << T.Y;
    const TXPointerEvent& Ev = FWatcher->Events().back();
    EXPECT_EQ(Ev.Kind, TXEventKind::xekMotion);
    EXPECT_EQ(Ev.RootX, T.X);
    EXPECT_EQ(Ev.RootY, T.Y);
    // Asks the server over the query connection, a check that doesn't depend on the watcher's
    // event.
    EXPECT_EQ(Pointer(), T);
  }
}

TEST_P(TInjectionTest, EveryPixelOfARowAndAColumnIsReachedInOrder) {
  // Sent back to back, flushed only: order and positions must survive.
  std::vector<TPoint> Targets;
  // On 1280x1024 this is row 341 and column 426, giving 1280 + 1024 = 2304 targets.
  const int Row = FHeight / 3, Column = FWidth / 3;
  for (int X = 0; X < FWidth; ++X) Targets.push_back({X, Row});
  for (int Y = 0; Y < FHeight; ++Y) Targets.push_back({Column, Y});
  // Starts off both lines, so that the first target {0, Row} is a real move too.
  MoveTo(Column + 1, Row + 1);
  ASSERT_TRUE(FWatcher->WaitForEvents(1));
  FWatcher->Clear();
  for (const TPoint& T : Targets) MoveTo(T.X, T.Y);
  FSink->Sync();
  // Each target differs from the one before, so each gives one event.
  ASSERT_TRUE(FWatcher->WaitForEvents(Targets.size(), 20000));
  for (std::size_t I = 0; I < Targets.size(); ++I) {
    const TXPointerEvent& Ev = FWatcher->Events()[I];
    // Fatal, because one lost or extra event would shift all later comparisons.
    ASSERT_EQ(TPoint(Ev.RootX, Ev.RootY), Targets[I]) << "target " << I;
  }
}

TEST_P(TInjectionTest, ButtonsArriveAsTheirXButtonsAtTheCursor) {
  struct TCase {
    TMouseButton Button;
    int XButton;
  };
  const TCase Cases[] = {
      {TMouseButton::mbLeft, 1}, {TMouseButton::mbRight, 3}, {TMouseButton::mbMiddle, 2}};
  int X = 40;
  for (const TCase& C : Cases) {
    // Gives columns 340, 640 and 940, so each button is tried at a new place and its move yields
    // an event to wait for.
    X += 300;
    const TPoint Target{X % FWidth, 77};
    FWatcher->Clear();
    MoveTo(Target.X, Target.Y);
    ASSERT_TRUE(FWatcher->WaitForEvents(1));
    FWatcher->Clear();
    FSink->Press(C.Button);
    FSink->Release(C.Button);
    ASSERT_TRUE(FWatcher->WaitForEvents(2)) << "button " << C.XButton;
    // WaitForEvents(2) can't show a surplus event, so the log is given more time before the exact
    // count is checked.
    FWatcher->PumpFor(50);
    ASSERT_EQ(FWatcher->Events().size(), 2u);
    const TXPointerEvent& Press = FWatcher->Events()[0];
    const TXPointerEvent& Release = FWatcher->Events()[1];
    EXPECT_EQ(Press.Kind, TXEventKind::xekPress);
    EXPECT_EQ(Release.Kind, TXEventKind::xekRelease);
    EXPECT_EQ(Press.Button, C.XButton);
    EXPECT_EQ(Release.Button, C.XButton);
    EXPECT_EQ(TPoint(Press.RootX, Press.RootY), Target);
    EXPECT_EQ(TPoint(Release.RootX, Release.RootY), Target);
  }
}

TEST_P(TInjectionTest, DoubleClickSendsFourEventsInOrder) {
  MoveTo(200, 200);
  ASSERT_TRUE(FWatcher->WaitForEvents(1));
  FWatcher->Clear();
  for (int I = 0; I < 2; ++I) {
    FSink->Press(TMouseButton::mbLeft);
    FSink->Release(TMouseButton::mbLeft);
  }
  ASSERT_TRUE(FWatcher->WaitForEvents(4));
  const TXEventKind Expected[] = {TXEventKind::xekPress, TXEventKind::xekRelease,
                                  TXEventKind::xekPress, TXEventKind::xekRelease};
  for (int I = 0; I < 4; ++I) EXPECT_EQ(FWatcher->Events()[I].Kind, Expected[I]);
}

// A session's warm-up must show nowhere: no move, button or key reaches
// another client, the pointer stays, and the sink sends as before after it.
TEST_P(TInjectionTest, AWarmUpSendsNothingAndTheFirstClickFollowsAsUsual) {
  MoveTo(300, 200);
  ASSERT_TRUE(FWatcher->WaitForEvents(1));
  // Key events have to be watched before the warm-up, or a stray key would go unnoticed.
  FWatcher->WatchKeys();
  FWatcher->Clear();
  FSink->WarmUp(false);
  FSink->WarmUp(true);
  FSink->Sync();
  // Absence has no event to wait for, so the test listens for a fixed time instead.
  FWatcher->PumpFor(300);
  EXPECT_TRUE(FWatcher->Events().empty()) << FWatcher->Events().size() << " events";
  EXPECT_EQ(Pointer(), TPoint(300, 200));
  FSink->Press(TMouseButton::mbLeft);
  FSink->Release(TMouseButton::mbLeft);
  ASSERT_TRUE(FWatcher->WaitForEvents(2));
  EXPECT_EQ(FWatcher->Events()[0].Kind, TXEventKind::xekPress);
}

TEST_P(TInjectionTest, MovesLandOnExactlyThisPixel) {
  // The desktop's edges, and points off it on every side, which land on the
  // nearest edge pixel; far-off points must not wrap round the protocol's
  // 16-bit coordinates onto some pixel inside.
  constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
  const int W = FWidth, H = FHeight;
  const int FirstWidth = GetParam().Screens.front().Width;
  struct TCase {
    const char* Name;
    TPoint Target;
    TPoint Expected;
  };
  // The 16-bit cases tell clamping from truncation: 65546 cut to 16 bits is 10, a column inside
  // the desktop, while the expected one is W - 1. Likewise -65526 would become row 10 instead of
  // 0.
  std::vector<TCase> Cases = {
      {"top left corner", {0, 0}, {0, 0}},
      {"top right corner", {W - 1, 0}, {W - 1, 0}},
      {"bottom left corner", {0, H - 1}, {0, H - 1}},
      {"bottom right corner", {W - 1, H - 1}, {W - 1, H - 1}},
      {"centre", {W / 2, H / 2}, {W / 2, H / 2}},
      {"last column", {W - 1, 333}, {W - 1, 333}},
      {"last row", {444, H - 1}, {444, H - 1}},
      {"left of the desktop", {-1, 100}, {0, 100}},
      {"far left", {Min / 2, 100}, {0, 100}},
      {"leftmost possible", {Min, 100}, {0, 100}},
      {"above the desktop", {100, -1}, {100, 0}},
      {"far above", {100, Min}, {100, 0}},
      {"right of the desktop", {W, 100}, {W - 1, 100}},
      {"far right", {Max / 2, 100}, {W - 1, 100}},
      {"rightmost possible", {Max, 100}, {W - 1, 100}},
      {"below the desktop", {100, H}, {100, H - 1}},
      {"far below", {100, Max}, {100, H - 1}},
      {"one 16-bit turn to the right", {65536 + 10, 20}, {W - 1, 20}},
      {"one 16-bit turn up", {20, -65536 + 10}, {20, 0}},
      {"off a corner", {W + 5, -5}, {W - 1, 0}},
      {"off the other corner", {-5, H + 5}, {0, H - 1}},
      {"last column of the first monitor", {FirstWidth - 1, 500}, {FirstWidth - 1, 500}},
  };
  // With one screen, FirstWidth equals W, so column FirstWidth would be off the root and clamped
  // to W - 1.
  if (GetParam().Screens.size() > 1) {
    Cases.push_back({"first column of the second monitor", {FirstWidth, 500}, {FirstWidth, 500}});
    // The first monitor is shorter: below it lies root, though no monitor.
    Cases.push_back({"below the shorter monitor", {100, H - 1}, {100, H - 1}});
  }
  // Parked away from every target, so each move gives an event.
  const TPoint Park{W / 3 + 7, H / 3 + 5};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    FWatcher->Clear();
    // Going back before each case matters because neighbouring cases can share a result: Min / 2
    // and Min both end on {0, 100}, and the second would otherwise give no motion.
    FSink->MoveTo(Park);
    ASSERT_TRUE(FWatcher->WaitForEvents(1));
    FWatcher->Clear();
    FSink->MoveTo(C.Target);
    ASSERT_TRUE(FWatcher->WaitForEvents(1)) << "no motion";
    FWatcher->PumpFor(20);
    // Exactly one motion: a sink that first moved elsewhere and then corrected itself would fail
    // here.
    ASSERT_EQ(FWatcher->Events().size(), 1u);
    const TXPointerEvent& Ev = FWatcher->Events().back();
    EXPECT_EQ(Ev.Kind, TXEventKind::xekMotion);
    EXPECT_EQ(TPoint(Ev.RootX, Ev.RootY), C.Expected);
    EXPECT_EQ(Pointer(), C.Expected);
  }
}

// Runs each test on both layouts; with two screens the root is 3200x1080.
INSTANTIATE_TEST_SUITE_P(Layouts, TInjectionTest,
                         ::testing::Values(TLayout{"OneScreen", {{1280, 1024}}},
                                           TLayout{"TwoScreens", {{1280, 1024}, {1920, 1080}}}),
                         [](const ::testing::TestParamInfo<TLayout>& AInfo) {
                           // The name becomes part of the test's name, so it must be unique and
                           // hold only characters gtest accepts, such as letters and digits.
                           return std::string(AInfo.param.Name);
                         });

}  // namespace
