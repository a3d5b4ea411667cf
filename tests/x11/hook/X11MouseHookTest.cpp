// The RECORD mouse hook against a private X server, fed by XTest input from a
// connection of the test's own, as another program would inject it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/TSteadyClock.h"
#include "platform/x11/TX11MouseHook.h"
#include "support/QtApp.h"
#include "support/TXKeyboard.h"
#include "support/TXvfb.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <linux/input-event-codes.h>

namespace {

// An event without its time; each kind keeps only its own fields.
struct THookCall {
  TMouseEventKind Kind;
  TMouseButton Button;
  TPoint Point;
  int Detail = 0;  // the key, or the wheel amount
  TScrollAxis Axis = TScrollAxis::saVertical;
  bool operator==(const THookCall&) const = default;
};

THookCall Move(TPoint APoint) { return {TMouseEventKind::mkMove, TMouseButton::mbLeft, APoint}; }
THookCall Press(TMouseButton AButton, TPoint APoint) {
  return {TMouseEventKind::mkPress, AButton, APoint};
}
THookCall Release(TMouseButton AButton, TPoint APoint) {
  return {TMouseEventKind::mkRelease, AButton, APoint};
}
THookCall KeyDown(TKeyCode AKey, TPoint APoint) {
  return {TMouseEventKind::mkKeyDown, TMouseButton::mbLeft, APoint, AKey};
}
THookCall KeyUp(TKeyCode AKey, TPoint APoint) {
  return {TMouseEventKind::mkKeyUp, TMouseButton::mbLeft, APoint, AKey};
}
THookCall Wheel(TScrollAxis AAxis, int AAmount, TPoint APoint) {
  return {TMouseEventKind::mkWheel, TMouseButton::mbLeft, APoint, AAmount, AAxis};
}

THookCall CallOf(const TMouseEvent& AEvent) {
  switch (AEvent.Kind) {
    case TMouseEventKind::mkMove:
      return Move(AEvent.Point);
    case TMouseEventKind::mkKeyDown:
      return KeyDown(AEvent.Key, AEvent.Point);
    case TMouseEventKind::mkKeyUp:
      return KeyUp(AEvent.Key, AEvent.Point);
    case TMouseEventKind::mkWheel:
      return Wheel(AEvent.Axis, AEvent.Amount, AEvent.Point);
    default:
      return {AEvent.Kind, AEvent.Button, AEvent.Point};
  }
}

void PrintTo(const THookCall& ACall, std::ostream* AOut) {
  static const char* const Kinds[] = {"move", "press", "release", "wheel", "key down", "key up"};
  static const char* const Buttons[] = {"left", "right", "middle"};
  *AOut << "{" << Kinds[int(ACall.Kind)];
  if (ACall.Kind == TMouseEventKind::mkPress || ACall.Kind == TMouseEventKind::mkRelease)
    *AOut << " " << Buttons[int(ACall.Button)];
  if (ACall.Kind == TMouseEventKind::mkWheel)
    *AOut << (ACall.Axis == TScrollAxis::saVertical ? " vertical " : " horizontal ")
          << ACall.Detail;
  if (ACall.Kind == TMouseEventKind::mkKeyDown || ACall.Kind == TMouseEventKind::mkKeyUp)
    *AOut << " " << ACall.Detail;
  *AOut << " (" << ACall.Point.X << ", " << ACall.Point.Y << ")}";
}

// The steady clock with its ticks moved far away: Xvfb's time stamps are
// CLOCK_MONOTONIC milliseconds, the very ticks of TSteadyClock, while
// another server's clock has a base of its own.
class TShiftedClock : public TClock {
 public:
  static constexpr std::uint32_t Shift = 0x80000000u + 12345u;
  std::uint32_t GetTickCount() override { return FSteady.GetTickCount() + Shift; }
  std::int64_t NowUs() override { return FSteady.NowUs(); }
  std::unique_ptr<TTimerSource> CreateTimer() override { return FSteady.CreateTimer(); }

 private:
  TSteadyClock FSteady;
};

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
  // A key by its key symbol's name ("a", "Shift_L"), as this keyboard map
  // places it; false when the map has no key for it.
  bool Key(const char* AName, bool APress) {
    const KeyCode Code = XKeysymToKeycode(FDisplay, XStringToKeysym(AName));
    if (Code == 0) return false;
    XTestFakeKeyEvent(FDisplay, Code, APress ? True : False, 0);
    return true;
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
    return [this](const TMouseEvent& AEvent) {
      Calls.push_back(CallOf(AEvent));
      Times.push_back(AEvent.TimeMs);
      TicksAtCall.push_back(Clock.GetTickCount());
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
  TShiftedClock Clock;
  std::vector<THookCall> Calls;
  std::vector<std::uint32_t> Times;        // TimeMs of each call
  std::vector<std::uint32_t> TicksAtCall;  // our tick when the call came
  std::vector<std::thread::id> CallThreads;
};

TEST_F(X11MouseHookTest, ReportsMovesAndButtonsInOrderAtRootPositions) {
  TX11MouseHook Hook(Clock, FServer.DisplayName());
  ASSERT_TRUE(Hook.Install(Collect()));
  EXPECT_TRUE(Hook.IsInstalled());

  struct TStep {
    int X;  // a move there when Button is 0
    int Y;
    unsigned Button;
    bool Press;
    THookCall Expected;
  };
  using enum TMouseButton;
  const TStep Steps[] = {
      {10, 20, 0, false, Move({10, 20})},
      {0, 0, 1, true, Press(mbLeft, {10, 20})},
      {0, 0, 1, false, Release(mbLeft, {10, 20})},
      {1279, 1023, 0, false, Move({1279, 1023})},
      {0, 0, 3, true, Press(mbRight, {1279, 1023})},
      // On the second monitor: root coordinates, not monitor-relative ones.
      {1500, 700, 0, false, Move({1500, 700})},
      {0, 0, 3, false, Release(mbRight, {1500, 700})},
      {0, 0, 2, true, Press(mbMiddle, {1500, 700})},
      {2303, 0, 0, false, Move({2303, 0})},
      {0, 0, 2, false, Release(mbMiddle, {2303, 0})},
      // The server clamps positions to the root window.
      {5000, 5000, 0, false, Move({2303, 1023})},
      {0, 0, 0, false, Move({0, 0})},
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

TEST_F(X11MouseHookTest, WheelNotchesComeAsTheirAmountsAndSideButtonsNot) {
  TX11MouseHook Hook(Clock, FServer.DisplayName());
  ASSERT_TRUE(Hook.Install(Collect()));
  FInjector->Move(100, 100);
  for (unsigned Button : {4u, 5u, 6u, 7u, 8u, 9u, 10u}) FInjector->Click(Button);
  // A press left over from before, released now, is no wheel turn.
  FInjector->Button(4, false);
  FInjector->Move(101, 100);
  FInjector->Click(5);
  FInjector->Click(5);
  FInjector->Move(102, 100);  // the last message, so all before it have been seen
  FInjector->Sync();

  // One event per notch, at the pointer, up and right positive; the
  // releases of 4-7, the side buttons (8, 9) and buttons beyond give nothing.
  using enum TScrollAxis;
  const TPoint At{100, 100};
  const std::vector<THookCall> Expected = {
      Move(At),
      Wheel(saVertical, WheelNotch, At),
      Wheel(saVertical, -WheelNotch, At),
      Wheel(saHorizontal, -WheelNotch, At),
      Wheel(saHorizontal, WheelNotch, At),
      Move({101, 100}),
      Wheel(saVertical, -WheelNotch, {101, 100}),
      Wheel(saVertical, -WheelNotch, {101, 100}),
      Move({102, 100}),
  };
  ASSERT_TRUE(PumpUntil(Expected.size()));
  PumpFor(100);
  EXPECT_EQ(Calls, Expected);
}

TEST_F(X11MouseHookTest, WantedKeysComeAsTheirEvdevCodesInOrderWithTheWheel) {
  // The key codes are the Linux input layer's; they hold under the evdev
  // keycodes of XKB, where the X keycode of "a" is KEY_A + 8 (38).
  {
    Display* Dpy = XOpenDisplay(FServer.Display().c_str());
    ASSERT_NE(Dpy, nullptr);
    EXPECT_EQ(XKeysymToKeycode(Dpy, XStringToKeysym("a")), KEY_A + 8) << "not the evdev keycodes";
    XCloseDisplay(Dpy);
  }
  TX11MouseHook Hook(Clock, FServer.DisplayName());
  Hook.SetKeysWanted(true);
  ASSERT_TRUE(Hook.Install(Collect()));

  struct TStep {
    const char* Key;  // null: a wheel click when WheelButton, else a move
    bool Press;
    unsigned WheelButton;
    THookCall Expected;
  };
  using enum TScrollAxis;
  const TPoint At{640, 480};
  const TPoint There{1500, 700};
  const TStep Steps[] = {
      {nullptr, false, 0, Move(At)},
      {"Shift_L", true, 0, KeyDown(KEY_LEFTSHIFT, At)},
      {"a", true, 0, KeyDown(KEY_A, At)},
      {"a", false, 0, KeyUp(KEY_A, At)},
      {"Shift_L", false, 0, KeyUp(KEY_LEFTSHIFT, At)},
      {"Control_R", true, 0, KeyDown(KEY_RIGHTCTRL, At)},
      // The wheel with a key held, as a zoom.
      {nullptr, false, 5, Wheel(saVertical, -WheelNotch, At)},
      {nullptr, false, 6, Wheel(saHorizontal, -WheelNotch, At)},
      {"Up", true, 0, KeyDown(KEY_UP, At)},
      {"Control_R", false, 0, KeyUp(KEY_RIGHTCTRL, At)},  // not in the order pressed
      {"Up", false, 0, KeyUp(KEY_UP, At)},
      {nullptr, false, 0, Move(There)},  // at the pointer wherever it is
      {"F12", true, 0, KeyDown(KEY_F12, There)},
      {"F12", false, 0, KeyUp(KEY_F12, There)},
      {"KP_Enter", true, 0, KeyDown(KEY_KPENTER, There)},
      {"KP_Enter", false, 0, KeyUp(KEY_KPENTER, There)},
      {"Return", true, 0, KeyDown(KEY_ENTER, There)},
      {"Return", false, 0, KeyUp(KEY_ENTER, There)},
      {"Super_L", true, 0, KeyDown(KEY_LEFTMETA, There)},
      {"Super_L", false, 0, KeyUp(KEY_LEFTMETA, There)},
  };
  std::vector<THookCall> Expected;
  for (const TStep& Step : Steps) {
    if (Step.Key)
      ASSERT_TRUE(FInjector->Key(Step.Key, Step.Press)) << Step.Key;
    else if (Step.WheelButton)
      FInjector->Click(Step.WheelButton);
    else
      FInjector->Move(Step.Expected.Point.X, Step.Expected.Point.Y);
    Expected.push_back(Step.Expected);
  }
  FInjector->Sync();

  ASSERT_TRUE(PumpUntil(Expected.size()));
  PumpFor(100);
  EXPECT_EQ(Calls, Expected);
}

TEST_F(X11MouseHookTest, KeysNotWantedGiveNoKeyEventsButTheWheelStill) {
  struct TCase {
    const char* Name;
    std::function<void(TX11MouseHook&)> BeforeInstall;
    std::function<void(TX11MouseHook&)> AfterInstall;
  };
  const auto Nothing = [](TX11MouseHook&) {};
  const TCase Cases[] = {
      {"never asked", Nothing, Nothing},
      {"asked for, then not",
       [](TX11MouseHook& AHook) {
         AHook.SetKeysWanted(true);
         AHook.SetKeysWanted(false);
       },
       Nothing},
      // Only from the next installation on.
      {"asked for while installed", Nothing,
       [](TX11MouseHook& AHook) { AHook.SetKeysWanted(true); }},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Calls.clear();
    TX11MouseHook Hook(Clock, FServer.DisplayName());
    Case.BeforeInstall(Hook);
    ASSERT_TRUE(Hook.Install(Collect()));
    Case.AfterInstall(Hook);
    FInjector->Move(200, 200);
    ASSERT_TRUE(FInjector->Key("b", true));
    FInjector->Click(4);
    ASSERT_TRUE(FInjector->Key("b", false));
    FInjector->Click(7);
    FInjector->Move(201, 200);
    FInjector->Sync();
    const std::vector<THookCall> Expected = {
        Move({200, 200}), Wheel(TScrollAxis::saVertical, WheelNotch, {200, 200}),
        Wheel(TScrollAxis::saHorizontal, WheelNotch, {200, 200}), Move({201, 200})};
    ASSERT_TRUE(PumpUntil(Expected.size()));
    PumpFor(100);
    EXPECT_EQ(Calls, Expected);
  }
}

TEST_F(X11MouseHookTest, KeysGrabbedByAnotherClientStillShow) {
  // A hotkey's grab takes the key from every window, not from RECORD: the
  // recorder sees the combination that stops it and has to leave it out.
  TXKeyboard Grabber(FServer.Display());
  ASSERT_TRUE(Grabber.GrabAsOtherClient("F9", {"Control"}));
  TX11MouseHook Hook(Clock, FServer.DisplayName());
  Hook.SetKeysWanted(true);
  ASSERT_TRUE(Hook.Install(Collect()));
  ASSERT_TRUE(FInjector->Key("Control_L", true));
  ASSERT_TRUE(FInjector->Key("F9", true));
  ASSERT_TRUE(FInjector->Key("F9", false));
  ASSERT_TRUE(FInjector->Key("Control_L", false));
  FInjector->Sync();
  const TPoint At{3, 3};
  const std::vector<THookCall> Expected = {KeyDown(KEY_LEFTCTRL, At), KeyDown(KEY_F9, At),
                                           KeyUp(KEY_F9, At), KeyUp(KEY_LEFTCTRL, At)};
  ASSERT_TRUE(PumpUntil(Expected.size()));
  PumpFor(100);
  EXPECT_EQ(Calls, Expected);
}

TEST_F(X11MouseHookTest, AHeldKeyRepeatsAsPressesWithoutReleases) {
  // What the recorder has to fold: the server's auto-repeat reaches RECORD
  // as more presses of the held key, with no release between them (the
  // release-press pairs that windows get are made later, per client).
  TX11MouseHook Hook(Clock, FServer.DisplayName());
  Hook.SetKeysWanted(true);
  ASSERT_TRUE(Hook.Install(Collect()));
  TXKeyboard Keyboard(FServer.Display());
  ASSERT_TRUE(Keyboard.IsOpen());
  ASSERT_TRUE(Keyboard.AutoRepeatOn());
  ASSERT_TRUE(Keyboard.Hold("a", {}, 1200));
  ASSERT_TRUE(PumpUntil(3));
  PumpFor(200);
  ASSERT_GE(Calls.size(), 3u);
  for (std::size_t I = 0; I + 1 < Calls.size(); ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(Calls[I].Kind, TMouseEventKind::mkKeyDown);
    EXPECT_EQ(Calls[I].Detail, KEY_A);
  }
  EXPECT_EQ(Calls.back(), KeyUp(KEY_A, {3, 3}));
}

TEST_F(X11MouseHookTest, EventsKeepTheirOwnTimesOnOurTickCount) {
  TX11MouseHook Hook(Clock, FServer.DisplayName());
  ASSERT_TRUE(Hook.Install(Collect()));
  // Read at once: our tick then is within a few ms of the event.
  FInjector->Move(5, 5);
  FInjector->Sync();
  ASSERT_TRUE(PumpUntil(1));
  const std::uint32_t Before = Clock.GetTickCount();
  // Two events 80 ms apart that the hook reads together, well after both:
  // no event loop runs until then.
  FInjector->Move(10, 10);
  FInjector->Sync();
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  FInjector->Button(1, true);
  FInjector->Sync();
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  ASSERT_TRUE(PumpUntil(3));
  ASSERT_EQ(Calls, (std::vector<THookCall>{Move({5, 5}), Move({10, 10}),
                                           Press(TMouseButton::mbLeft, {10, 10})}));
  // The server's spacing, not the moment of reading (1 ms for the rounding
  // of either clock).
  const std::uint32_t Spacing = Times[2] - Times[1];
  EXPECT_GE(Spacing, 79u);
  EXPECT_LT(Spacing, 80u + 40u);
  // When it happened: the estimate from the prompt read holds.
  EXPECT_GE(std::int32_t(Times[1] - Before), -1);
  EXPECT_LT(std::int32_t(Times[1] - Before), 30);
  // Read some 200 ms late, yet with its own time.
  EXPECT_GE(std::int32_t(TicksAtCall[1] - Times[1]), 150);
  // Never after it was read.
  for (std::size_t I = 0; I < Times.size(); ++I)
    EXPECT_LE(std::int32_t(Times[I] - TicksAtCall[I]), 0) << "event " << I;
}

TEST_F(X11MouseHookTest, EventsReadLateFirstStillKeepTheirSpacing) {
  // Nothing read promptly yet: the estimate is only as good as this batch,
  // but the spacing holds and no time lies after its reading.
  TX11MouseHook Hook(Clock, FServer.DisplayName());
  ASSERT_TRUE(Hook.Install(Collect()));
  FInjector->Move(10, 10);
  FInjector->Sync();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  FInjector->Move(20, 10);
  FInjector->Sync();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  ASSERT_TRUE(PumpUntil(2));
  ASSERT_EQ(Calls.size(), 2u);
  EXPECT_GE(std::uint32_t(Times[1] - Times[0]), 59u);
  EXPECT_LT(std::uint32_t(Times[1] - Times[0]), 60u + 40u);
  for (std::size_t I = 0; I < Times.size(); ++I)
    EXPECT_LE(std::int32_t(Times[I] - TicksAtCall[I]), 0) << "event " << I;
}

TEST_F(X11MouseHookTest, NothingArrivesAfterRemove) {
  TX11MouseHook Hook(Clock, FServer.DisplayName());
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
  EXPECT_EQ(Calls, (std::vector<THookCall>{Move({50, 50})}));
  Hook.Remove();  // a second Remove does nothing
}

TEST_F(X11MouseHookTest, RemoveFromInsideTheCallbackStopsAtOnce) {
  TX11MouseHook Hook(Clock, FServer.DisplayName());
  ASSERT_TRUE(Hook.Install([&](const TMouseEvent& AEvent) {
    Calls.push_back(CallOf(AEvent));
    Hook.Remove();
  }));
  // Several events in one read from the server: the rest of it is dropped.
  for (int I = 1; I <= 20; ++I) FInjector->Move(I * 10, 5);
  FInjector->Sync();
  ASSERT_TRUE(PumpUntil(1));
  PumpFor(300);
  EXPECT_EQ(Calls, (std::vector<THookCall>{Move({10, 5})}));
  EXPECT_FALSE(Hook.IsInstalled());
}

TEST_F(X11MouseHookTest, InstallsAndRemovesRepeatedly) {
  // The default display comes from DISPLAY, as for the program itself.
  const char* Old = std::getenv("DISPLAY");
  const std::string Saved = Old ? Old : "";
  setenv("DISPLAY", FServer.Display().c_str(), 1);
  TX11MouseHook Hook(Clock);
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
    EXPECT_EQ(Calls, (std::vector<THookCall>{Move(At), Press(TMouseButton::mbLeft, At),
                                             Release(TMouseButton::mbLeft, At)}));
  }
}

TEST_F(X11MouseHookTest, InstallReplacesTheCallback) {
  TX11MouseHook Hook(Clock, FServer.DisplayName());
  int OldCalls = 0;
  ASSERT_TRUE(Hook.Install([&](const TMouseEvent&) { ++OldCalls; }));
  ASSERT_TRUE(Hook.Install(Collect()));
  FInjector->Move(30, 40);
  FInjector->Sync();
  ASSERT_TRUE(PumpUntil(1));
  PumpFor(100);
  EXPECT_EQ(OldCalls, 0);
  EXPECT_EQ(Calls, (std::vector<THookCall>{Move({30, 40})}));
}

TEST_F(X11MouseHookTest, DestroyingAnInstalledHookStopsIt) {
  {
    TX11MouseHook Hook(Clock, FServer.DisplayName());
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
  TSteadyClock Clock;
  // A display number nothing listens on.
  TX11MouseHook Hook(Clock, QStringLiteral(":65000"));
  int Count = 0;
  EXPECT_FALSE(Hook.Install([&](const TMouseEvent&) { ++Count; }));
  EXPECT_FALSE(Hook.IsInstalled());
  Hook.Remove();
  EXPECT_EQ(Count, 0);
}

}  // namespace
