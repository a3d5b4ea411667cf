// Window-manager hints, screen metrics and key names on a private Xvfb.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <memory>

#include "XcbApp.h"
#include "platform/x11/TX11Connection.h"
#include "platform/x11/TX11KeyNames.h"
#include "platform/x11/TX11ScreenMetrics.h"
#include "platform/x11/TX11WindowPlacement.h"
#include "support/TXWindowManagerStub.h"
#include "support/TXvfb.h"

// X11 last: its macros (None, Bool, Status) break Qt headers.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

bool Contains(const std::vector<std::string>& AList, const std::string& AName) {
  return std::find(AList.begin(), AList.end(), AName) != AList.end();
}

class TQtWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EnsureXcbApp()) << XcbAppServer().Error();
    QString Error;
    FConnection = TX11Connection::Open(XcbAppServer().DisplayName(), Error);
    ASSERT_TRUE(FConnection) << Error.toStdString();
    FPlacement = std::make_unique<TX11WindowPlacement>(*FConnection);
    FWindow = std::make_unique<QWidget>();
    FWindow->resize(200, 100);
  }
  // The platform window's id, which follows a re-created native window.
  unsigned long WindowId() {
    FWindow->winId();
    return static_cast<unsigned long>(FWindow->windowHandle()->winId());
  }

  std::unique_ptr<TX11Connection> FConnection;
  std::unique_ptr<TX11WindowPlacement> FPlacement;
  std::unique_ptr<QWidget> FWindow;
};

TEST_F(TQtWindowTest, TopMostBeforeMappingIsAStateProperty) {
  TXWindowManagerStub Wm(XcbAppServer().Display());
  ASSERT_TRUE(Wm.IsReady());
  FPlacement->SetTopMost(FWindow.get(), true);
  EXPECT_TRUE(Contains(Wm.WmState(WindowId()), "_NET_WM_STATE_ABOVE"));
  FPlacement->SetTopMost(FWindow.get(), false);
  EXPECT_FALSE(Contains(Wm.WmState(WindowId()), "_NET_WM_STATE_ABOVE"));
  FPlacement->SetTopMost(FWindow.get(), true);
  Wm.WaitForMessages(0, 50);
  const std::size_t Before = Wm.Messages().size();
  FWindow->show();
  ASSERT_TRUE(PumpUntil([&] { return Wm.IsMapped(WindowId()); }));
  Wm.WaitForMessages(0, 100);
  EXPECT_TRUE(Contains(Wm.WmState(WindowId()), "_NET_WM_STATE_ABOVE"));
  // Once shown, Qt must not take the state off again.
  for (std::size_t I = Before; I < Wm.Messages().size(); ++I) {
    const auto& M = Wm.Messages()[I];
    EXPECT_FALSE(M.Type == "_NET_WM_STATE" && M.Data[0] == 0 &&
                 M.Data1Name == "_NET_WM_STATE_ABOVE");
  }
}

TEST_F(TQtWindowTest, MappedWindowsAskTheWindowManager) {
  TXWindowManagerStub Wm(XcbAppServer().Display());
  ASSERT_TRUE(Wm.IsReady());
  FWindow->show();
  ASSERT_TRUE(PumpUntil([&] { return Wm.IsMapped(WindowId()); }));
  Wm.WaitForMessages(0, 100);
  const std::size_t Before = Wm.Messages().size();

  FPlacement->SetTopMost(FWindow.get(), true);
  FPlacement->SetTopMost(FWindow.get(), false);
  FPlacement->BringToFront(FWindow.get());
  ASSERT_TRUE(Wm.WaitForMessages(Before + 3));
  Wm.WaitForMessages(Before + 100, 200);
  // Qt may send its own copy of the state change; the order must hold.
  std::vector<long> AboveActions;
  bool Activated = false;
  for (std::size_t I = Before; I < Wm.Messages().size(); ++I) {
    const auto& M = Wm.Messages()[I];
    EXPECT_EQ(M.Window, WindowId());
    if (M.Type == "_NET_WM_STATE" && M.Data1Name == "_NET_WM_STATE_ABOVE")
      AboveActions.push_back(M.Data[0]);
    if (M.Type == "_NET_ACTIVE_WINDOW") {
      Activated = true;
      EXPECT_EQ(M.Data[0], 1) << "source: application";
    }
  }
  ASSERT_FALSE(AboveActions.empty());
  EXPECT_EQ(AboveActions.front(), 1);
  EXPECT_EQ(AboveActions.back(), 0);
  EXPECT_TRUE(Activated);
  EXPECT_TRUE(std::count(Wm.RaiseRequests().begin(), Wm.RaiseRequests().end(), WindowId()) > 0);
}

TEST_F(TQtWindowTest, CaptionAndFrameComeFromTheFrameExtents) {
  TX11ScreenMetrics Metrics(*FConnection);
  EXPECT_EQ(Metrics.CaptionHeight(), TX11ScreenMetrics::DefaultCaptionHeight);
  EXPECT_EQ(Metrics.FrameHeight(), TX11ScreenMetrics::DefaultFrameHeight);
  TXWindowManagerStub Wm(XcbAppServer().Display());
  Metrics.SetReferenceWindow(WindowId());
  // No extents published yet: still the defaults.
  EXPECT_EQ(Metrics.CaptionHeight(), TX11ScreenMetrics::DefaultCaptionHeight);
  Wm.PublishFrameExtents(WindowId(), 2, 2, 30, 6);
  EXPECT_EQ(Metrics.CaptionHeight(), 24);
  EXPECT_EQ(Metrics.FrameHeight(), 6);
  // A window that is gone is no error, only the defaults again.
  FWindow.reset();
  PumpFor(20);
  EXPECT_EQ(Metrics.CaptionHeight(), TX11ScreenMetrics::DefaultCaptionHeight);
}

TEST(TX11KeyNamesTest, NamesComeFromTheKeySymbols) {
  ASSERT_TRUE(EnsureXcbApp()) << XcbAppServer().Error();
  QString Error;
  auto Connection = TX11Connection::Open(XcbAppServer().DisplayName(), Error);
  ASSERT_TRUE(Connection);
  TX11KeyNames Names(*Connection);
  struct TCase {
    TKey Key;
    const char* Name;
  };
  const TCase Cases[] = {
      {TKey::keySemicolon, "semicolon"},
      {TKey::keyMultiply, "KP_Multiply"},
      {TKey::keyMinus, "minus"},
      {TKey::keyScrollLock, "Scroll_Lock"},
      {TKey::keyA, "a"},
      {TKey::keyF12, "F12"},
      // A key with a symbol but none on Xvfb's keyboard.
      {TKey::keyF24, ""},
      {TKey::keyNone, ""},
      // Beyond every key, as junk from a settings file would be.
      {static_cast<TKey>(0x1BA), ""},
      {static_cast<TKey>(0xFFFF), ""},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(Names.KeyName(C.Key).toStdString(), C.Name) << static_cast<int>(C.Key);
}

// A French layout's A and Q, swapped on a server of this test's own before
// we connect: the key to press for an A is the one the layout types it with.
TEST(TX11KeyNamesTest, PlacesFollowTheLayout) {
  TXvfb Server;
  ASSERT_TRUE(Server.IsRunning()) << Server.Error();
  Display* Setter = XOpenDisplay(Server.Display().c_str());
  ASSERT_TRUE(Setter);
  constexpr int QCode = 16 + 8, ACode = 30 + 8;
  KeySym ToQ[2] = {XK_a, XK_A}, ToA[2] = {XK_q, XK_Q};
  XChangeKeyboardMapping(Setter, QCode, 2, ToQ, 1);
  XChangeKeyboardMapping(Setter, ACode, 2, ToA, 1);
  XSync(Setter, False);
  XCloseDisplay(Setter);
  QString Error;
  auto Connection = TX11Connection::Open(Server.DisplayName(), Error);
  ASSERT_TRUE(Connection);
  TX11KeyNames Names(*Connection);
  struct TCase {
    TKey Key;
    TKeyCode Place;
  };
  const TCase Cases[] = {
      {TKey::keyA, 16},
      {TKey::keyQ, 30},
      {TKey::keyZ, 44},
      {TKey::keyF12, 88},
      // No key of this keyboard types it: the standard place is pressed.
      {TKey::keyF24, 0},
      {TKey::keyNone, 0},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(Names.KeyCodeOf(C.Key), C.Place) << static_cast<int>(C.Key);
}

TEST(TX11ScreenMetricsTest, TwoMonitorsAndTheWorkArea) {
  TXvfb Server({{1280, 1024}, {1920, 1080}});
  ASSERT_TRUE(Server.IsRunning()) << Server.Error();
  QString Error;
  auto Connection = TX11Connection::Open(Server.DisplayName(), Error);
  ASSERT_TRUE(Connection);
  TX11ScreenMetrics Metrics(*Connection);
  EXPECT_EQ(Metrics.VirtualScreen(), (TRect{0, 0, 3200, 1080}));
  EXPECT_EQ(Metrics.PrimaryWorkArea(), (TRect{0, 0, 1280, 1024}));
  TXWindowManagerStub Wm(Server.Display());
  struct TCase {
    long X, Y, W, H;
    TRect Expected;
  };
  // The work area spans the desktop; only its part on the primary counts.
  const TCase Cases[] = {{0, 0, 3200, 1040, {0, 0, 1280, 1024}},
                         {0, 25, 3200, 1000, {0, 25, 1280, 1024}},
                         {40, 0, 1200, 990, {40, 0, 1240, 990}},
                         {1280, 0, 1920, 1080, {0, 0, 1280, 1024}}};  // off the primary
  for (const TCase& C : Cases) {
    Wm.PublishWorkArea(C.X, C.Y, C.W, C.H);
    EXPECT_EQ(Metrics.PrimaryWorkArea(), C.Expected) << C.X << "," << C.Y;
  }
}

}  // namespace
