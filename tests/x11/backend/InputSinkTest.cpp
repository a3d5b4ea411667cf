// XTest injection against a private Xvfb, checked by an independent client.
#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <vector>

#include "engine/NormalizeCoordinate.h"
#include "platform/x11/TX11Connection.h"
#include "platform/x11/TX11InputSink.h"
#include "platform/x11/TX11Pointer.h"
#include "support/TXWatcher.h"
#include "support/TXvfb.h"

namespace {

TMouseInputRecord Record(std::uint32_t AFlags, std::int32_t ADx = 0, std::int32_t ADy = 0) {
  TMouseInputRecord R;
  R.type = INPUT_MOUSE;
  R.dwFlags = AFlags;
  R.dx = ADx;
  R.dy = ADy;
  return R;
}

constexpr std::uint32_t AbsoluteMove =
    MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK | MOUSEEVENTF_MOVE;

struct TLayout {
  const char* Name;
  std::vector<TXScreenSize> Screens;
};

class TInjectionTest : public ::testing::TestWithParam<TLayout> {
 protected:
  void SetUp() override {
    FServer = std::make_unique<TXvfb>(GetParam().Screens);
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

  // What the engine sends for a move to the pixel (X, Y).
  void MoveTo(int AX, int AY) {
    FSink->SendInput(Record(AbsoluteMove, NormalizeCoordinate(AX, 0, FWidth),
                            NormalizeCoordinate(AY, 0, FHeight)));
  }

  TPoint Pointer() {
    TPoint P{-1, -1};
    EXPECT_TRUE(FPointer->GetCursorPos(P));
    return P;
  }

  std::unique_ptr<TXvfb> FServer;
  std::unique_ptr<TXWatcher> FWatcher;
  std::unique_ptr<TX11InputSink> FSink;
  std::unique_ptr<TX11Connection> FQueries;
  std::unique_ptr<TX11Pointer> FPointer;
  int FWidth = 0;
  int FHeight = 0;
};

TEST_P(TInjectionTest, AbsoluteMovesLandOnTheExactPixel) {
  // Corners, the edges between monitors and a sweep across the whole root.
  std::vector<TPoint> Targets = {{0, 0},
                                 {FWidth - 1, FHeight - 1},
                                 {FWidth - 1, 0},
                                 {0, FHeight - 1},
                                 {1279, 500},
                                 {1280, 500},
                                 {1, 1}};
  for (int X = 3; X < FWidth; X += 37) Targets.push_back({X, (X * 7) % FHeight});
  for (int Y = 2; Y < FHeight; Y += 29) Targets.push_back({(Y * 13) % FWidth, Y});
  // The pointer starts somewhere; a move onto it would give no event.
  const TPoint Start = Pointer();
  for (std::size_t I = 0; I < Targets.size(); ++I) {
    const TPoint T = Targets[I];
    if (T.X >= FWidth || T.Y >= FHeight) continue;
    if (T == Start || (I > 0 && T == Targets[I - 1])) continue;
    FWatcher->Clear();
    MoveTo(T.X, T.Y);
    ASSERT_TRUE(FWatcher->WaitForEvents(1)) << "no motion for " << T.X << "," << T.Y;
    const TXPointerEvent& Ev = FWatcher->Events().back();
    EXPECT_EQ(Ev.Kind, TXEventKind::xekMotion);
    EXPECT_EQ(Ev.RootX, T.X);
    EXPECT_EQ(Ev.RootY, T.Y);
    EXPECT_EQ(Pointer(), T);
  }
}

TEST_P(TInjectionTest, EveryPixelOfARowAndAColumnRoundTrips) {
  // Sent back to back, flushed only: order and positions must survive.
  std::vector<TPoint> Targets;
  const int Row = FHeight / 3, Column = FWidth / 3;
  for (int X = 0; X < FWidth; ++X) Targets.push_back({X, Row});
  for (int Y = 0; Y < FHeight; ++Y) Targets.push_back({Column, Y});
  MoveTo(Column + 1, Row + 1);
  ASSERT_TRUE(FWatcher->WaitForEvents(1));
  FWatcher->Clear();
  for (const TPoint& T : Targets) MoveTo(T.X, T.Y);
  FSink->Sync();
  // Each target differs from the one before, so each gives one event.
  ASSERT_TRUE(FWatcher->WaitForEvents(Targets.size(), 20000));
  for (std::size_t I = 0; I < Targets.size(); ++I) {
    const TXPointerEvent& Ev = FWatcher->Events()[I];
    ASSERT_EQ(TPoint(Ev.RootX, Ev.RootY), Targets[I]) << "target " << I;
  }
}

TEST_P(TInjectionTest, ButtonsArriveAsTheirXButtonsAtTheCursor) {
  struct TCase {
    std::uint32_t Down, Up;
    int XButton;
  };
  const TCase Cases[] = {{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 1},
                         {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 3},
                         {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 2}};
  int X = 40;
  for (const TCase& C : Cases) {
    X += 300;
    const TPoint Target{X % FWidth, 77};
    FWatcher->Clear();
    MoveTo(Target.X, Target.Y);
    ASSERT_TRUE(FWatcher->WaitForEvents(1));
    FWatcher->Clear();
    FSink->SendInput(Record(C.Down));
    FSink->SendInput(Record(C.Up));
    ASSERT_TRUE(FWatcher->WaitForEvents(2)) << "button " << C.XButton;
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
    FSink->SendInput(Record(MOUSEEVENTF_LEFTDOWN));
    FSink->SendInput(Record(MOUSEEVENTF_LEFTUP));
  }
  ASSERT_TRUE(FWatcher->WaitForEvents(4));
  const TXEventKind Expected[] = {TXEventKind::xekPress, TXEventKind::xekRelease,
                                  TXEventKind::xekPress, TXEventKind::xekRelease};
  for (int I = 0; I < 4; ++I) EXPECT_EQ(FWatcher->Events()[I].Kind, Expected[I]);
}

TEST_P(TInjectionTest, ARecordWithoutButtonOrMoveFlagDoesNothing) {
  MoveTo(321, 123);
  ASSERT_TRUE(FWatcher->WaitForEvents(1));
  FWatcher->Clear();
  // A macro's unknown button value; absolute and virtual-desktop alone are
  // modifiers of a move, not a move.
  for (std::uint32_t Flags : {0u, MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK})
    FSink->SendInput(Record(Flags, 1000, 1000));
  // Not a mouse record at all.
  TMouseInputRecord Keyboard = Record(MOUSEEVENTF_LEFTDOWN);
  Keyboard.type = 1;
  FSink->SendInput(Keyboard);
  FSink->Sync();
  FWatcher->PumpFor(200);
  EXPECT_TRUE(FWatcher->Events().empty());
  EXPECT_EQ(Pointer(), TPoint(321, 123));
}

TEST_P(TInjectionTest, OutOfScaleValuesStopAtTheEdges) {
  struct TCase {
    std::int32_t Dx, Dy;
    TPoint Expected;
  };
  const TCase Cases[] = {{-5, -70000, {0, 0}},
                         {70000, 65536, {FWidth - 1, FHeight - 1}},
                         {65535, 0, {FWidth - 1, 0}}};
  for (const TCase& C : Cases) {
    FSink->SendInput(Record(AbsoluteMove, C.Dx, C.Dy));
    FSink->Sync();
    EXPECT_EQ(Pointer(), C.Expected) << C.Dx << "," << C.Dy;
  }
}

TEST_P(TInjectionTest, RelativeMoveAndPrimaryMonitorScale) {
  MoveTo(100, 100);
  FSink->Sync();
  FSink->SendInput(Record(MOUSEEVENTF_MOVE, 5, -3));
  FSink->Sync();
  EXPECT_EQ(Pointer(), TPoint(105, 97));
  // Absolute without the virtual-desktop flag spans the primary monitor,
  // which is the first (leftmost) screen.
  const TXScreenSize Primary = GetParam().Screens.front();
  FSink->SendInput(Record(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE, 65535, 65535));
  FSink->Sync();
  EXPECT_EQ(Pointer(), TPoint(Primary.Width - 1, Primary.Height - 1));
}

INSTANTIATE_TEST_SUITE_P(Layouts, TInjectionTest,
                         ::testing::Values(TLayout{"OneScreen", {{1280, 1024}}},
                                           TLayout{"TwoScreens", {{1280, 1024}, {1920, 1080}}}),
                         [](const ::testing::TestParamInfo<TLayout>& AInfo) {
                           return std::string(AInfo.param.Name);
                         });

}  // namespace
