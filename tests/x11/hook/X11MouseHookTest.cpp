// The RECORD mouse hook against a private X server, fed by XTest input from a
// connection of the test's own, as another program would inject it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/x11/TX11MouseHook.h"
#include "support/QtApp.h"
#include "support/TXvfb.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

struct THookCall {
  int Code;
  std::uint32_t Message;
  TPoint Point;
  bool operator==(const THookCall&) const = default;
};

void PrintTo(const THookCall& ACall, std::ostream* AOut) {
  *AOut << "{code " << ACall.Code << ", 0x" << std::hex << ACall.Message << std::dec << ", ("
        << ACall.Point.X << ", " << ACall.Point.Y << ")}";
}

// XTest on a connection of its own.
class TInjector {
 public:
  explicit TInjector(const std::string& ADisplay) : FDisplay(XOpenDisplay(ADisplay.c_str())) {}
  ~TInjector() {
    if (FDisplay) XCloseDisplay(FDisplay);
  }
  bool IsOpen() const { return FDisplay != nullptr; }
  void Move(int AX, int AY) { XTestFakeMotionEvent(FDisplay, -1, AX, AY, 0); }
  void Button(unsigned AButton, bool APress) {
    XTestFakeButtonEvent(FDisplay, AButton, APress ? True : False, 0);
  }
  void Click(unsigned AButton) {
    Button(AButton, true);
    Button(AButton, false);
  }
  void Sync() { XSync(FDisplay, False); }

 private:
  Display* FDisplay;
};

class X11MouseHookTest : public ::testing::Test {
 protected:
  // Two monitors side by side, so positions right of the first one show up.
  X11MouseHookTest() : FServer({{1280, 1024}, {1024, 768}}) {}

  void SetUp() override {
    EnsureQtApp();
    ASSERT_TRUE(FServer.IsRunning()) << FServer.Error();
    FInjector = std::make_unique<TInjector>(FServer.Display());
    ASSERT_TRUE(FInjector->IsOpen());
    // Park the pointer somewhere none of the cases moves to.
    FInjector->Move(3, 3);
    FInjector->Sync();
  }

  THookProc Collect() {
    return [this](int ACode, std::uint32_t AMessage, TPoint APoint) {
      Calls.push_back({ACode, AMessage, APoint});
      CallThreads.push_back(std::this_thread::get_id());
    };
  }

  // Runs the Qt event loop until ACount calls have come or the time-out.
  bool PumpUntil(std::size_t ACount, int ATimeoutMs = 5000) {
    QElapsedTimer Timer;
    Timer.start();
    while (Calls.size() < ACount && Timer.elapsed() < ATimeoutMs)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return Calls.size() >= ACount;
  }

  void PumpFor(int AMs) {
    QElapsedTimer Timer;
    Timer.start();
    while (Timer.elapsed() < AMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  TXvfb FServer;
  std::unique_ptr<TInjector> FInjector;
  std::vector<THookCall> Calls;
  std::vector<std::thread::id> CallThreads;
};

TEST_F(X11MouseHookTest, ReportsMovesAndButtonsInOrderAtRootPositions) {
  TX11MouseHook Hook(FServer.DisplayName());
  ASSERT_TRUE(Hook.Install(Collect()));
  EXPECT_TRUE(Hook.IsInstalled());

  struct TStep {
    int X;  // a move there when Button is 0
    int Y;
    unsigned Button;
    bool Press;
    THookCall Expected;
  };
  const TStep Steps[] = {
      {10, 20, 0, false, {0, WM_MOUSEMOVE, {10, 20}}},
      {0, 0, 1, true, {0, WM_LBUTTONDOWN, {10, 20}}},
      {0, 0, 1, false, {0, WM_LBUTTONUP, {10, 20}}},
      {1279, 1023, 0, false, {0, WM_MOUSEMOVE, {1279, 1023}}},
      {0, 0, 3, true, {0, WM_RBUTTONDOWN, {1279, 1023}}},
      // On the second monitor: root coordinates, not monitor-relative ones.
      {1500, 700, 0, false, {0, WM_MOUSEMOVE, {1500, 700}}},
      {0, 0, 3, false, {0, WM_RBUTTONUP, {1500, 700}}},
      {0, 0, 2, true, {0, WM_MBUTTONDOWN, {1500, 700}}},
      {2303, 0, 0, false, {0, WM_MOUSEMOVE, {2303, 0}}},
      {0, 0, 2, false, {0, WM_MBUTTONUP, {2303, 0}}},
      // The server clamps positions to the root window.
      {5000, 5000, 0, false, {0, WM_MOUSEMOVE, {2303, 1023}}},
      {0, 0, 0, false, {0, WM_MOUSEMOVE, {0, 0}}},
  };
  std::vector<THookCall> Expected;
  for (const TStep& Step : Steps) {
    if (Step.Button == 0)
      FInjector->Move(Step.X, Step.Y);
    else
      FInjector->Button(Step.Button, Step.Press);
    Expected.push_back(Step.Expected);
  }
  FInjector->Sync();

  ASSERT_TRUE(PumpUntil(Expected.size()));
  PumpFor(100);
  EXPECT_EQ(Calls, Expected);
  for (const std::thread::id& Thread : CallThreads) EXPECT_EQ(Thread, std::this_thread::get_id());
}

TEST_F(X11MouseHookTest, WheelAndSideButtonsGiveNoButtonMessages) {
  TX11MouseHook Hook(FServer.DisplayName());
  ASSERT_TRUE(Hook.Install(Collect()));
  FInjector->Move(100, 100);
  for (unsigned Button : {4u, 5u, 6u, 7u, 8u, 9u, 10u}) FInjector->Click(Button);
  FInjector->Move(101, 100);  // the last message, so all before it have been seen
  FInjector->Sync();

  // One wheel message per notch, none for the release; side buttons come as
  // the X-button messages; buttons beyond 9 give nothing.
  const std::vector<THookCall> Expected = {
      {0, WM_MOUSEMOVE, {100, 100}},   {0, WM_MOUSEWHEEL, {100, 100}},
      {0, WM_MOUSEWHEEL, {100, 100}},  {0, WM_MOUSEHWHEEL, {100, 100}},
      {0, WM_MOUSEHWHEEL, {100, 100}}, {0, WM_XBUTTONDOWN, {100, 100}},
      {0, WM_XBUTTONUP, {100, 100}},   {0, WM_XBUTTONDOWN, {100, 100}},
      {0, WM_XBUTTONUP, {100, 100}},   {0, WM_MOUSEMOVE, {101, 100}},
  };
  ASSERT_TRUE(PumpUntil(Expected.size()));
  PumpFor(100);
  EXPECT_EQ(Calls, Expected);
}

TEST_F(X11MouseHookTest, NothingArrivesAfterRemove) {
  TX11MouseHook Hook(FServer.DisplayName());
  ASSERT_TRUE(Hook.Install(Collect()));
  FInjector->Move(50, 50);
  FInjector->Sync();
  ASSERT_TRUE(PumpUntil(1));

  // Input already on its way when the hook goes is not delivered either.
  FInjector->Move(60, 60);
  FInjector->Click(1);
  FInjector->Sync();
  Hook.Remove();
  EXPECT_FALSE(Hook.IsInstalled());
  FInjector->Move(70, 70);
  FInjector->Click(3);
  FInjector->Sync();
  PumpFor(300);
  EXPECT_EQ(Calls, (std::vector<THookCall>{{0, WM_MOUSEMOVE, {50, 50}}}));
  Hook.Remove();  // a second Remove does nothing
}

TEST_F(X11MouseHookTest, RemoveFromInsideTheCallbackStopsAtOnce) {
  TX11MouseHook Hook(FServer.DisplayName());
  ASSERT_TRUE(Hook.Install([&](int ACode, std::uint32_t AMessage, TPoint APoint) {
    Calls.push_back({ACode, AMessage, APoint});
    Hook.Remove();
  }));
  // Several events in one read from the server: the rest of it is dropped.
  for (int I = 1; I <= 20; ++I) FInjector->Move(I * 10, 5);
  FInjector->Sync();
  ASSERT_TRUE(PumpUntil(1));
  PumpFor(300);
  EXPECT_EQ(Calls, (std::vector<THookCall>{{0, WM_MOUSEMOVE, {10, 5}}}));
  EXPECT_FALSE(Hook.IsInstalled());
}

TEST_F(X11MouseHookTest, InstallsAndRemovesRepeatedly) {
  // The default display comes from DISPLAY, as for the program itself.
  const char* Old = std::getenv("DISPLAY");
  const std::string Saved = Old ? Old : "";
  setenv("DISPLAY", FServer.Display().c_str(), 1);
  TX11MouseHook Hook;
  if (Old)
    setenv("DISPLAY", Saved.c_str(), 1);
  else
    unsetenv("DISPLAY");

  for (int Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE(Round);
    Calls.clear();
    ASSERT_TRUE(Hook.Install(Collect()));
    FInjector->Move(200 + Round, 300);
    FInjector->Click(1);
    FInjector->Sync();
    ASSERT_TRUE(PumpUntil(3));
    Hook.Remove();
    FInjector->Move(400, 400);
    FInjector->Sync();
    PumpFor(100);
    const TPoint At{200 + Round, 300};
    EXPECT_EQ(Calls, (std::vector<THookCall>{
                         {0, WM_MOUSEMOVE, At}, {0, WM_LBUTTONDOWN, At}, {0, WM_LBUTTONUP, At}}));
  }
}

TEST_F(X11MouseHookTest, InstallReplacesTheCallback) {
  TX11MouseHook Hook(FServer.DisplayName());
  int OldCalls = 0;
  ASSERT_TRUE(Hook.Install([&](int, std::uint32_t, TPoint) { ++OldCalls; }));
  ASSERT_TRUE(Hook.Install(Collect()));
  FInjector->Move(30, 40);
  FInjector->Sync();
  ASSERT_TRUE(PumpUntil(1));
  PumpFor(100);
  EXPECT_EQ(OldCalls, 0);
  EXPECT_EQ(Calls, (std::vector<THookCall>{{0, WM_MOUSEMOVE, {30, 40}}}));
}

TEST_F(X11MouseHookTest, DestroyingAnInstalledHookStopsIt) {
  {
    TX11MouseHook Hook(FServer.DisplayName());
    ASSERT_TRUE(Hook.Install(Collect()));
    FInjector->Move(90, 90);
    FInjector->Sync();
    ASSERT_TRUE(PumpUntil(1));
  }
  FInjector->Move(91, 91);
  FInjector->Sync();
  PumpFor(200);
  EXPECT_EQ(Calls.size(), 1u);
}

TEST(X11MouseHookWithoutServer, InstallFailsQuietly) {
  EnsureQtApp();
  // A display number nothing listens on.
  TX11MouseHook Hook(QStringLiteral(":65000"));
  int Count = 0;
  EXPECT_FALSE(Hook.Install([&](int, std::uint32_t, TPoint) { ++Count; }));
  EXPECT_FALSE(Hook.IsInstalled());
  Hook.Remove();
  EXPECT_EQ(Count, 0);
}

}  // namespace
