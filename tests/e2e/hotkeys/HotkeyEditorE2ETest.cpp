// The built program: the start hotkey changed through the Hotkeys...
// dialog with real clicks and key presses, the program ended and started
// again: settings.ini holds the new combination and it starts a session.
#include <gtest/gtest.h>
#include <signal.h>

#include <QString>
#include <chrono>
#include <string>
#include <thread>

#include "support/TProgramUnderTest.h"
#include "support/TXKeyboard.h"
#include "support/TXTopLevels.h"
#include "support/TXWatcher.h"
#include "support/TXvfb.h"
#include "support/TempAppData.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

constexpr int StartTimeoutMs = 20000;
// The Hotkeys... button's centre in the main window.
constexpr int ButtonX = 8 + 60;
// Both are window coordinates, (68, 540), which ClickInWindow translates to the root window. They
// follow the main window's layout, so moving the button there means changing them here.
constexpr int ButtonY = 526 + 14;

void Sleep(int AMs) { std::this_thread::sleep_for(std::chrono::milliseconds(AMs)); }

class THotkeyEditorE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FXvfb.IsRunning()) << FXvfb.Error();
    // No hotkey section is written, so the first run starts with the program's own default
    // hotkeys. The count of 5 makes a session end by itself, which lets the test expect an exact
    // number of clicks.
    FAppData.Write("settings.ini", "[Target]\r\nmode=1\r\n[Coords]\r\nx=300\r\ny=20\r\n"
                                  "[Repeat]\r\nuntilStopped=0\r\ncount=5\r\n"
                                  "[Interval]\r\nms=20\r\n");
  }
  // A failed ASSERT returns only from this helper, so each caller checks HasFatalFailure() before
  // going on. Both runs use the same FAppData, which is how the second one reads what the first
  // saved.
  void StartProgram(TProgramUnderTest& AProgram) {
    const std::string Executable =
        TProgramUnderTest::OfflineCopy(KIVO_EXECUTABLE, FAppData.Base().toStdString() + "/bin");
    ASSERT_FALSE(Executable.empty());
    auto Env = TProgramUnderTest::IsolatedEnvironment(FAppData.Base().toStdString());
    Env["DISPLAY"] = FXvfb.Display();
    ASSERT_TRUE(AProgram.Start(Executable, Env));
    ASSERT_TRUE(AProgram.WaitForWindow(FXvfb.Display(), StartTimeoutMs)) << AProgram.Output();
  }
  void EndProgram(TProgramUnderTest& AProgram) {
    ASSERT_TRUE(AProgram.Signal(SIGTERM));
    ASSERT_TRUE(AProgram.WaitForExit(15000));
    EXPECT_EQ(AProgram.ExitCode(), 0) << AProgram.Output();
  }
  // Clicks a point of the program's main window.
  void ClickInWindow(Display* AConnection, long APid, int AX, int AY) {
    // Zero stands for no match. The title and Viewable narrow the process's top-level windows down
    // to the main one; if several match, the last wins.
    unsigned long Window = 0;
    for (const TXTopLevel& Top : TopLevelWindows(AConnection))
      if (Top.Pid == APid && Top.Viewable && Top.Title.find("Kivo") != std::string::npos)
        Window = Top.Id;
    ASSERT_NE(Window, 0u);
    int RootX = 0, RootY = 0;
    ::Window Child;
    // XTest moves the pointer in root coordinates, so the point is translated first. Child is an
    // output Xlib requires and goes unused.
    XTranslateCoordinates(AConnection, Window, DefaultRootWindow(AConnection), AX, AY, &RootX,
                          &RootY, &Child);
    XTestFakeMotionEvent(AConnection, -1, RootX, RootY, CurrentTime);
    XTestFakeButtonEvent(AConnection, 1, True, CurrentTime);
    XTestFakeButtonEvent(AConnection, 1, False, CurrentTime);
    // Returns only after the server has processed the motion, press and release queued above.
    XSync(AConnection, False);
  }

  TXvfb FXvfb;
  TTempAppData FAppData;
};

TEST_F(THotkeyEditorE2E, AHotkeyChangedInTheDialogIsSavedAndWorksAfterARestart) {
  {
    TProgramUnderTest Program;
    StartProgram(Program);
    if (HasFatalFailure()) return;
    Display* Connection = XOpenDisplay(FXvfb.Display().c_str());
    ASSERT_NE(Connection, nullptr);
    Sleep(300);
    ClickInWindow(Connection, Program.Pid(), ButtonX, ButtonY);
    // Closed before the failure check, so that a failed click does not leak the connection.
    XCloseDisplay(Connection);
    if (HasFatalFailure()) return;
    // The dialog opens with the start field capturing; Return then is OK.
    Sleep(800);
    TXKeyboard Keyboard(FXvfb.Display());
    ASSERT_TRUE(Keyboard.IsOpen());
    ASSERT_TRUE(Keyboard.Tap("F6", {"Alt_L"}));
    Sleep(200);
    ASSERT_TRUE(Keyboard.Tap("Return"));
    Sleep(500);
    EndProgram(Program);
  }
  const QByteArray Saved = FAppData.Read("settings.ini");
  // 117 is the virtual-key code of F6 (0x75) and mod 1 is Alt, matching the Alt+F6 tapped in the
  // dialog.
  EXPECT_TRUE(Saved.contains("[HotkeyStart]\r\nvk=117\r\nmod=1\r\n")) << Saved.toStdString();

  TProgramUnderTest Program;
  StartProgram(Program);
  if (HasFatalFailure()) return;
  TXWatcher Watcher(FXvfb.Display());
  ASSERT_TRUE(Watcher.IsReady());
  TXKeyboard Keyboard(FXvfb.Display());
  ASSERT_TRUE(Keyboard.IsOpen());
  ASSERT_TRUE(Keyboard.Tap("s", {"Control_L", "Shift_L"}));  // the old one: nothing
  // Five clicks 20 ms apart take about 100 ms, so half a second is enough for a wrongly started
  // session to show.
  Watcher.PumpFor(500);
  EXPECT_EQ(Watcher.Count(TXEventKind::xekPress), 0u);
  ASSERT_TRUE(Keyboard.Tap("F6", {"Alt_L"}));
  // Waits on releases because each follows its press: at the fifth, all five presses have been
  // counted. It gives up after about 10 s.
  for (int Waited = 0; Waited < 10000 && Watcher.Count(TXEventKind::xekRelease) < 5; Waited += 50)
    Watcher.PumpFor(50);
  EXPECT_EQ(Watcher.Count(TXEventKind::xekPress), 5u) << Program.Output();
  EndProgram(Program);
}

}  // namespace
