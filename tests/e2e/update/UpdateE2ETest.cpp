// The built program with a vendor.ini that points it at a loopback server
// of the test: a mandatory update shows the dialog before any main window,
// and leaving it ends the program without a window, a hotkey or a settings
// file. An optional one lets "Skip" go on to the main window.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "support/QtApp.h"
#include "support/THttpTestServer.h"
#include "support/TProgramUnderTest.h"
#include "support/TXTopLevels.h"
#include "support/TXvfb.h"
#include "support/TempAppData.h"

// Last: X11's macros (Bool, Status, None) clash with Qt and GoogleTest.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

const QByteArray VersionPath = "/download/version/vezizedidodazer-version.html";
const QByteArray ChangesPath = "/download/version/vezizedidodazer-changes.html";
const std::string DialogTitle = " Kivo Auto Clicker";
const std::string MainTitle = "  Kivo Auto Clicker 2.3";
constexpr int TimeoutMs = 20000;

// A connection of the test's own to the program's display.
class TXClient {
 public:
  explicit TXClient(const std::string& ADisplay) : FDisplay(XOpenDisplay(ADisplay.c_str())) {}
  ~TXClient() {
    if (FDisplay) XCloseDisplay(FDisplay);
  }
  bool IsOpen() const { return FDisplay != nullptr; }
  Display* Raw() const { return FDisplay; }

  std::vector<TXTopLevel> TopLevels() const { return TopLevelWindows(FDisplay); }

  // Whether this client can grab Ctrl+Shift+S: it cannot while another
  // client (the program) holds the grab.
  bool CanGrabStartHotkey() {
    static bool Refused;
    Refused = false;
    XErrorHandler Old = XSetErrorHandler([](Display*, XErrorEvent* AEvent) {
      if (AEvent->error_code == BadAccess) Refused = true;
      return 0;
    });
    const KeyCode Key = XKeysymToKeycode(FDisplay, XStringToKeysym("s"));
    XGrabKey(FDisplay, Key, ControlMask | ShiftMask, DefaultRootWindow(FDisplay), False,
             GrabModeAsync, GrabModeAsync);
    XSync(FDisplay, False);
    XUngrabKey(FDisplay, Key, ControlMask | ShiftMask, DefaultRootWindow(FDisplay));
    XSync(FDisplay, False);
    XSetErrorHandler(Old);
    return !Refused;
  }

  // A left click at a point of a window, as the user's pointer would.
  void ClickAt(Window AWindow, int AX, int AY) {
    int RootX = 0, RootY = 0;
    Window Child = 0;
    XTranslateCoordinates(FDisplay, AWindow, DefaultRootWindow(FDisplay), AX, AY, &RootX, &RootY,
                          &Child);
    XTestFakeMotionEvent(FDisplay, -1, RootX, RootY, CurrentTime);
    XSync(FDisplay, False);
    XTestFakeButtonEvent(FDisplay, 1, True, 30);
    XTestFakeButtonEvent(FDisplay, 1, False, 30);
    XSync(FDisplay, False);
  }

  // What the window manager's close box sends.
  void AskToClose(Window AWindow) {
    XEvent Event{};
    Event.xclient.type = ClientMessage;
    Event.xclient.window = AWindow;
    Event.xclient.message_type = XInternAtom(FDisplay, "WM_PROTOCOLS", False);
    Event.xclient.format = 32;
    Event.xclient.data.l[0] = static_cast<long>(XInternAtom(FDisplay, "WM_DELETE_WINDOW", False));
    Event.xclient.data.l[1] = CurrentTime;
    XSendEvent(FDisplay, AWindow, False, NoEventMask, &Event);
    XSync(FDisplay, False);
  }

 private:
  Display* FDisplay;
};

class TUpdateE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FXvfb.IsRunning()) << FXvfb.Error();
    ASSERT_TRUE(FServer.IsListening());
    ASSERT_TRUE(FProgramDir.isValid());
    // A copy of the program with its own vendor.ini beside it: the program
    // takes that file from its own folder first.
    FExecutable = QString::fromStdString(TProgramUnderTest::CopyWithVendorIni(
        KIVO_EXECUTABLE, FProgramDir.path().toStdString(),
        ("[Vendor]\r\nUpdateServerUrl=" + FServer.Url() + "\r\nWebsiteUrl=https://www.kivo.test/\r\n")
            .toStdString()));
    ASSERT_FALSE(FExecutable.isEmpty());
  }

  void Serve(const QByteArray& AVersion) {
    FServer.SetReply(VersionPath, THttpTestReply::Text(AVersion));
    FServer.SetReply(ChangesPath, THttpTestReply::Text("Faster clicks\r\n"));
  }

  // Serves AVersion, starts the program and waits for its new-version
  // dialog: its window, or 0 when none came.
  Window StartUntilDialog(const QByteArray& AVersion, TXClient& AClient) {
    Serve(AVersion);
    if (!AClient.IsOpen() || !Start()) return 0;
    return WaitForTitle(AClient, DialogTitle);
  }

  bool Start() {
    auto Env = TProgramUnderTest::IsolatedEnvironment(FAppData.Base().toStdString());
    Env["DISPLAY"] = FXvfb.Display();
    return FProgram.Start(FExecutable.toStdString(), Env);
  }

  // Serves the program while watching the display: the first viewable
  // window titled ATitle, or 0. Every title seen on the way is kept.
  Window WaitForTitle(TXClient& AClient, const std::string& ATitle) {
    QElapsedTimer Clock;
    Clock.start();
    while (Clock.elapsed() < TimeoutMs && FProgram.IsRunning()) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      for (const TXTopLevel& Window : AClient.TopLevels()) {
        if (!Window.Title.empty()) FTitlesSeen.push_back(Window.Title);
        if (Window.Viewable && Window.Title == ATitle) return Window.Id;
      }
    }
    return 0;
  }
  bool SawTitle(const std::string& ATitle) const {
    return std::find(FTitlesSeen.begin(), FTitlesSeen.end(), ATitle) != FTitlesSeen.end();
  }

  void ExpectEndedWithoutTrace() {
    ASSERT_TRUE(FProgram.WaitForExit(15000)) << "still running after the dialog closed";
    EXPECT_TRUE(FProgram.Exited()) << FProgram.Output();
    EXPECT_EQ(FProgram.ExitCode(), 0) << FProgram.Output();
    EXPECT_FALSE(SawTitle(MainTitle));
    EXPECT_FALSE(QFileInfo::exists(FAppData.SettingsFile()));
  }

  // Before the server: its sockets need the application's event dispatcher.
  QApplication& FApp = EnsureQtApp();
  TXvfb FXvfb;
  THttpTestServer FServer;
  TTempAppData FAppData;
  QTemporaryDir FProgramDir;
  QString FExecutable;
  TProgramUnderTest FProgram;
  std::vector<std::string> FTitlesSeen;
};

TEST_F(TUpdateE2E, MandatoryDialogBeforeAnyWindowAndExitEndsTheProgram) {
  TXClient Client(FXvfb.Display());
  const Window Dialog = StartUntilDialog("24/24", Client);
  ASSERT_NE(Dialog, 0u) << FProgram.Output();
  EXPECT_FALSE(SawTitle(MainTitle));
  EXPECT_EQ(FServer.RequestCount(VersionPath), 1);
  EXPECT_EQ(FServer.RequestCount(ChangesPath), 1);
  EXPECT_TRUE(Client.CanGrabStartHotkey()) << "the program holds the start hotkey";

  // "Exit" sits at the bottom right of the 411 x 172 dialog.
  Client.ClickAt(Dialog, 411 - 8 - 37, 172 - 8 - 12);
  ExpectEndedWithoutTrace();
}

// A request to end while the start-up check waits for the server ends the
// program there, the usual way: no window, no settings, no death by signal.
TEST_F(TUpdateE2E, ARequestToEndDuringTheStartUpCheckEndsTheProgramCleanly) {
  THttpTestReply Stalled;
  Stalled.StallBeforeHeaders = true;
  FServer.SetReply(VersionPath, Stalled);
  ASSERT_TRUE(Start());
  QElapsedTimer Clock;
  Clock.start();
  while (FServer.RequestCount(VersionPath) == 0 && Clock.elapsed() < TimeoutMs &&
         FProgram.IsRunning())
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(FServer.RequestCount(VersionPath), 1) << FProgram.Output();
  ASSERT_TRUE(FProgram.Signal(SIGTERM));
  ExpectEndedWithoutTrace();
}

TEST_F(TUpdateE2E, MandatoryDialogCloseBoxEndsTheProgram) {
  TXClient Client(FXvfb.Display());
  const Window Dialog = StartUntilDialog("23/24", Client);
  ASSERT_NE(Dialog, 0u) << FProgram.Output();
  Client.AskToClose(Dialog);
  ExpectEndedWithoutTrace();
}

TEST_F(TUpdateE2E, OptionalDialogSkipGoesOnToTheMainWindow) {
  TXClient Client(FXvfb.Display());
  const Window Dialog = StartUntilDialog("24/20", Client);
  ASSERT_NE(Dialog, 0u) << FProgram.Output();
  EXPECT_FALSE(SawTitle(MainTitle));
  Client.ClickAt(Dialog, 411 - 8 - 37, 172 - 8 - 12);  // "Skip"
  ASSERT_NE(WaitForTitle(Client, MainTitle), 0u) << FProgram.Output();
  ASSERT_TRUE(FProgram.Signal(SIGTERM));
  ASSERT_TRUE(FProgram.WaitForExit(15000));
  EXPECT_EQ(FProgram.ExitCode(), 0) << FProgram.Output();
  EXPECT_TRUE(QFileInfo::exists(FAppData.SettingsFile()));
}

}  // namespace
