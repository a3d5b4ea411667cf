// Picking and click sequences through the real X11 path on a private Xvfb:
// the picked position is the real pointer's, and a sequence built in the
// macro editor from picked points plays at those points, as an independent
// X client sees them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "platform/linux/TSteadyClock.h"
#include "platform/x11/TX11Connection.h"
#include "platform/x11/TX11InputSink.h"
#include "platform/x11/TX11Pointer.h"
#include "platform/x11/TX11ScreenMetrics.h"
#include "support/Controls.h"
#include "support/FakePlatform.h"
#include "support/QtApp.h"
#include "support/TXWatcher.h"
#include "support/TXvfb.h"
#include "support/TempAppData.h"
#include "widgets/TSpinEdit.h"
#include "window/MainForm.h"
#include "window/TfrmMacroEditor.h"

namespace {

// Polls the event loop against a deadline on the watcher's microsecond clock, so timers due in
// that span fire; 1500 ms becomes 1,500,000 us.
void RunFor(int AMs) {
  const std::int64_t EndUs = TXWatcher::NowUs() + std::int64_t(AMs) * 1000;
  while (TXWatcher::NowUs() < EndUs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The pointer is moved over the sink's connection and read back over a second one. Member order
// matters: Pointer and Screens are built on Connection and declared after it, so they are
// destroyed first, and Server outlives every client.
class TX11TargetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT here makes gtest skip the test body, so the bodies can dereference the
    // pointers without checks.
    ASSERT_TRUE(Server.IsRunning()) << Server.Error();
    EnsureQtApp();
    QString Error;
    Sink = std::make_unique<TX11InputSink>(Server.DisplayName(), Error);
    ASSERT_TRUE(Sink->IsOpen()) << Error.toStdString();
    Connection = TX11Connection::Open(Server.DisplayName(), Error);
    ASSERT_TRUE(Connection) << Error.toStdString();
    Pointer = std::make_unique<TX11Pointer>(*Connection);
    Screens = std::make_unique<TX11ScreenMetrics>(*Connection);
  }
  // Call it only after SetUp, as it dereferences Sink, Pointer and Screens. Those three and the
  // clock are real; the rest, hotkeys included, are fakes.
  TPlatform Platform() {
    return TPlatform{*Sink,          *Pointer,    *Screens,        Fakes.Hotkeys,
                     Fakes.KeyNames, Clock,       Fakes.Placement, Fakes.UserStore,
                     Fakes.Dialogs,  Fakes.Shell, Fakes.MouseHook};
  }
  // The user puts the pointer there.
  void MovePointer(TPoint APoint) {
    Sink->MoveTo(APoint);
    // X keeps no order between requests on different connections, so the move has to reach the
    // server before the other connection asks for the position.
    Sink->Sync();
  }

  TXvfb Server;
  TTempAppData AppData;
  TFakePlatform Fakes;
  TSteadyClock Clock;
  std::unique_ptr<TX11InputSink> Sink;
  std::unique_ptr<TX11Connection> Connection;
  std::unique_ptr<TX11Pointer> Pointer;
  std::unique_ptr<TX11ScreenMetrics> Screens;
};

TEST_F(TX11TargetsTest, ThePickedPositionIsTheRealPointers) {
  TFrmMain Form(Platform());
  ASSERT_TRUE(ControlOf<QPushButton>(Form, "btnPick").isEnabled());
  // A pick that read the pointer at the click would give 20, 30 and fail the checks below.
  MovePointer({20, 30});
  ControlOf<QPushButton>(Form, "btnPick").click();
  RunFor(1500);
  EXPECT_EQ(ControlOf<QLabel>(Form, "Label1").text(), "Move the pointer to the target: 2");
  // Where it is when the countdown ends counts.
  MovePointer({1021, 765});
  // 3.5 s after the click in all, which leaves room for a countdown that still showed 2 at 1.5 s.
  RunFor(2000);
  EXPECT_FALSE(Form.IsPicking());
  EXPECT_EQ(ControlOf<QLabel>(Form, "Label1").text(), "Picked point: 1021, 765");
  EXPECT_EQ(ControlOf<TSpinEdit>(Form, "edtCoordX").Value(), 1021);
  EXPECT_EQ(ControlOf<TSpinEdit>(Form, "edtCoordY").Value(), 765);
  EXPECT_TRUE(ControlOf<QRadioButton>(Form, "rbCoordinates").isChecked());
}

TEST_F(TX11TargetsTest, ASequenceBuiltInTheEditorPlaysAtItsPoints) {
  // Written before the form exists. With count=2 and untilStopped=0 the run ends by itself, which
  // the wait loop below relies on.
  AppData.Write("settings.ini", "[Target]\nmode=2\n[Repeat]\nuntilStopped=0\ncount=2\n");
  TFrmMain Form(Platform());
  ControlOf<QPushButton>(Form, "btnNewMacro").click();
  TfrmMacroEditor* Editor = Form.MacroEditor();
  ASSERT_NE(Editor, nullptr);
  const struct {
    TPoint Point;
    int Button;  // of the kind box: 0 left, 1 right, 2 middle
    int WaitMs;
  } Points[] = {{{100, 100}, 0, 0}, {{640, 512}, 1, 200}, {{1200, 900}, 2, 100}};
  for (const auto& Point : Points) {
    MovePointer(Point.Point);
    // Button and wait are set before the pick, since the new step takes them from these fields.
    Editor->cbPointButton->setCurrentIndex(Point.Button);
    Editor->sePointWait->SetValue(Point.WaitMs);
    Editor->PickNow();  // as the pick hotkey does
  }
  // A wait belongs to its point's step and adds none of its own, so three picks give three steps.
  ASSERT_EQ(Editor->Steps().Count(), 3u);
  Editor->btnSave->click();
  const auto* List = Form.findChild<QListWidget*>(QStringLiteral("lbMacroses"));
  ASSERT_NE(List, nullptr);
  ASSERT_EQ(List->count(), 1);
  // Away from the last picked point, so that each click needs a move first.
  MovePointer({5, 5});

  // Has to be listening before the start, or the first presses would be missed.
  TXWatcher Watcher(Server.Display());
  ASSERT_TRUE(Watcher.IsReady());
  ControlOf<QPushButton>(Form, "btnStart").click();
  const std::int64_t StartUs = TXWatcher::NowUs();
  while (Form.IsRunning() && TXWatcher::NowUs() - StartUs < 10'000'000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Watcher.Pump();
  }
  Sink->Sync();
  Watcher.PumpFor(200);
  // Counts rounds of the sequence, not single clicks: two rounds of three points make six presses.
  EXPECT_EQ(Form.ClicksDone(), 2u);
  struct TClick {
    int Button, X, Y;
    bool operator==(const TClick&) const = default;
  };
  // Kept apart, so each list checks its own order but not how presses and releases interleave.
  std::vector<TClick> Presses, Releases;
  for (const TXPointerEvent& Event : Watcher.Events()) {
    if (Event.Kind == TXEventKind::xekPress) Presses.push_back({Event.Button, Event.RootX, Event.RootY});
    if (Event.Kind == TXEventKind::xekRelease)
      Releases.push_back({Event.Button, Event.RootX, Event.RootY});
  }
  // X numbers the buttons 1 left, 2 middle, 3 right.
  const std::vector<TClick> Want = {{1, 100, 100}, {3, 640, 512}, {2, 1200, 900},
                                    {1, 100, 100}, {3, 640, 512}, {2, 1200, 900}};
  EXPECT_EQ(Presses, Want);
  EXPECT_EQ(Releases, Want);
}

}  // namespace
