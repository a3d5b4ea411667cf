// Recording: the countdown, events from the mouse hook, stopping and saving.
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include "MacroFixture.h"
#include "macros/MacroNames.h"
#include "support/Controls.h"

namespace {

// Every caption the window shows, in order, with its virtual time.
class TTitleLog : public QObject {
 public:
  // Logging begins here, so captions set before the log was built are not in it. The window and
  // the clock are borrowed and must outlive the log's use of them.
  TTitleLog(QWidget* AWindow, TFakeClock& AClock) : FWindow(AWindow), FClock(AClock) {
    AWindow->installEventFilter(this);
  }
  // Reads the caption back from the window when Qt reports the change. Returning false lets the
  // window handle the event as usual, so logging doesn't alter what is tested.
  bool eventFilter(QObject* AObject, QEvent* AEvent) override {
    if (AObject == FWindow && AEvent->type() == QEvent::WindowTitleChange) {
      Titles << FWindow->windowTitle();
      TimesMs.push_back(FClock.NowMs());
    }
    return false;
  }
  QStringList Titles;
  // Grows in step with Titles: the entry at one index is the time of the caption at the same
  // index.
  std::vector<std::int64_t> TimesMs;

 private:
  QWidget* FWindow;
  TFakeClock& FClock;
};

// Feeds the fake mouse hook directly and lets the virtual clock supply the time, so an event's
// offset is however far a test has advanced the clock since recording began.
class TRecordingTest : public TMacroWindowTest {
 protected:
  // Cuts the countdown short with the record-start hotkey instead of waiting out its 11 seconds.
  // The clock isn't advanced here, so offset 0 of the recording is the virtual time at which this
  // returns.
  TFrmMain& CreateRecording() {
    TFrmMain& F = Create();
    ControlOf<QRadioButton>(F, "rbMacros").click();
    ControlOf<QPushButton>(F, "btnCreateMacros").click();
    Fake.Hotkeys.Fire(StartMacrosHotkeyId);
    return F;
  }
  void Move(TPoint APoint) { Fake.MouseHook.Emit(TMouseEventKind::mkMove, APoint); }
  void Press(TPoint APoint, TMouseButton AButton) {
    Fake.MouseHook.Emit(TMouseEventKind::mkPress, APoint, AButton);
  }
  void Release(TPoint APoint, TMouseButton AButton) {
    Fake.MouseHook.Emit(TMouseEventKind::mkRelease, APoint, AButton);
  }
};

// The caption from the click shows 10 at once and the first tick shows 10 again, so ten numbered
// steps end at 10 s and recording begins on the tick at 11 s.
TEST_F(TRecordingTest, CountdownShowsTenTwiceThenBeginsOnTheEleventhTick) {
  TFrmMain& F = Create();
  ControlOf<QRadioButton>(F, "rbMacros").click();
  // Attached just before the click, so the first logged caption is the one the click itself sets,
  // at time 0.
  TTitleLog Log(&F, Fake.Clock);
  ControlOf<QPushButton>(F, "btnCreateMacros").click();
  EXPECT_TRUE(F.IsWaitingForRecordStart());
  EXPECT_TRUE(F.IsCompactUiActive());
  // Neither another Create nor the stop hotkey acts on the countdown.
  ControlOf<QPushButton>(F, "btnCreateMacros").click();
  Fake.Hotkeys.Fire(StopHotkeyId);
  // Halfway between the tenth tick, at 10 s, and the eleventh: the last number has been shown, yet
  // the hook must not be in place.
  Fake.Clock.Advance(10'500);
  EXPECT_TRUE(F.IsWaitingForRecordStart());
  EXPECT_FALSE(F.IsRecording());
  EXPECT_FALSE(Fake.MouseHook.Installed());

  // The opening caption has no space before its dots, while those of the ticks do, so the two
  // showings of 10 can be told apart.
  QStringList Expected{"  Recording starts in 10..."};
  std::vector<std::int64_t> ExpectedTimes{0};
  for (int N = 10; N >= 1; --N) {
    Expected << "  " << QString("  Recording starts in %1 ...").arg(N);
    // Each step blanks at its tick and shows its number 100 ms later.
    const std::int64_t Tick = (11 - N) * 1000;
    // For N = 10 the tick is at 1000 and the number at 1100; for N = 1 they are at 10000 and
    // 10100. With the opening caption that makes 21 entries.
    ExpectedTimes.push_back(Tick);
    ExpectedTimes.push_back(Tick + 100);
  }
  EXPECT_EQ(Log.Titles, Expected);
  EXPECT_EQ(Log.TimesMs, ExpectedTimes);

  Fake.Clock.Advance(500);
  EXPECT_EQ(Fake.Clock.NowMs(), 11'000);
  EXPECT_TRUE(F.IsRecording());
  EXPECT_FALSE(F.IsWaitingForRecordStart());
  EXPECT_TRUE(Fake.MouseHook.Installed());
  EXPECT_EQ(F.windowTitle(), "  Recording... Press Shift+Ctrl+X to stop");
  EXPECT_EQ(Status(), "Recording macro...");
  // The countdown timer is off: nothing changes any more.
  Log.Titles.clear();
  Fake.Clock.Advance(5000);
  EXPECT_TRUE(Log.Titles.isEmpty());
}

// The same hotkey is tried in three states: before Create, where it does nothing, during the
// countdown, where it begins the recording, and during the recording, where it is ignored.
TEST_F(TRecordingTest, RecordStartHotkeyCutsTheCountdownShortAndOnlyThen) {
  TFrmMain& F = Create();
  ControlOf<QRadioButton>(F, "rbMacros").click();
  Fake.Hotkeys.Fire(StartMacrosHotkeyId);
  EXPECT_FALSE(F.IsRecording());
  ControlOf<QPushButton>(F, "btnCreateMacros").click();
  // Two ticks have passed and the third is still to come, so the countdown is plainly unfinished
  // when the hotkey arrives.
  Fake.Clock.Advance(2500);
  Fake.Hotkeys.Fire(StartMacrosHotkeyId);
  EXPECT_TRUE(F.IsRecording());
  EXPECT_TRUE(Fake.MouseHook.Installed());
  // Compared with a saved count, not a fixed number, so the check holds however many installs it
  // took to get here.
  const int Installs = Fake.MouseHook.Installs;
  // Neither Create, the start hotkey nor the record-start hotkey acts now.
  ControlOf<QPushButton>(F, "btnCreateMacros").click();
  Fake.Hotkeys.Fire(StartHotkeyId);
  Fake.Hotkeys.Fire(StartMacrosHotkeyId);
  EXPECT_TRUE(F.IsRecording());
  EXPECT_FALSE(F.IsWaitingForRecordStart());
  EXPECT_FALSE(F.IsRunning());
  EXPECT_EQ(Fake.MouseHook.Installs, Installs);
}

// A record-start hotkey handled between a step's blank and its number
// begins the recording; the step must not write its countdown text over the
// recording's caption.
TEST_F(TRecordingTest, ARecordStartHotkeyHandledDuringACountdownStepKeepsTheRecordingCaption) {
  // Waits for the caption that is just two spaces, the blank half of a countdown step, and then
  // has the hotkey fire once, before the step's number is due.
  class THotkeyOnBlank : public QObject {
   public:
    THotkeyOnBlank(QWidget* AWindow, TFakeHotkeys& AHotkeys)
        : FWindow(AWindow), FHotkeys(AHotkeys) {
      AWindow->installEventFilter(this);
    }
    bool eventFilter(QObject* AObject, QEvent* AEvent) override {
      if (AObject == FWindow && AEvent->type() == QEvent::WindowTitleChange &&
          FWindow->windowTitle() == "  " && !FPosted) {
        FPosted = true;
        // Queued, so the hotkey isn't fired from inside the caption change but when events are
        // next processed. With this object as context, Qt drops the call if the object is
        // destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { FHotkeys.Fire(StartMacrosHotkeyId); }, Qt::QueuedConnection);
      }
      return false;
    }

   private:
    QWidget* FWindow;
    TFakeHotkeys& FHotkeys;
    bool FPosted = false;
  };
  TFrmMain& F = Create();
  ControlOf<QRadioButton>(F, "rbMacros").click();
  ControlOf<QPushButton>(F, "btnCreateMacros").click();
  THotkeyOnBlank HotkeyOnBlank(&F, Fake.Hotkeys);
  // Reaches the first tick, which blanks the caption and so sets off the hotkey.
  Fake.Clock.Advance(1000);
  ASSERT_TRUE(F.IsRecording());
  EXPECT_EQ(F.windowTitle(), "  Recording... Press Shift+Ctrl+X to stop");
  // Goes past 1100 ms, when the interrupted step would have shown its number.
  Fake.Clock.Advance(500);
  EXPECT_EQ(F.windowTitle(), "  Recording... Press Shift+Ctrl+X to stop");
}

// Ten hook events go in and ten macro events come out, but not the same ten: two moves that change
// nothing are dropped, and two presses away from the last position each gain a move before them.
TEST_F(TRecordingTest, HookEventsFollowTheEventTableAndTheDuplicateRule) {
  // Set before recording starts, because this becomes the position the first move is compared
  // with.
  Fake.Pointer.Position = {100, 200};
  TFrmMain& F = CreateRecording();
  const std::int64_t Start = Fake.Clock.NowMs();
  // Advances to an offset counted from the start of the recording, so the calls must go in rising
  // order: At(2380) after At(60) advances 2320 ms.
  const auto At = [&](std::int64_t AMs) { Fake.Clock.Advance(Start + AMs - Fake.Clock.NowMs()); };
  At(10);
  Move({100, 200});  // the starting position: dropped
  At(20);
  Press({100, 200}, TMouseButton::mbLeft);  // press only
  At(30);
  Release({100, 200}, TMouseButton::mbLeft);
  At(40);
  // The first of these is kept, since it differs from the starting position; the second repeats it
  // and is dropped.
  Move({101, 200});
  Move({101, 200});
  At(50);
  Press({150, 250}, TMouseButton::mbRight);  // a move comes first
  Release({150, 250}, TMouseButton::mbRight);
  // Negative coordinates must survive both the recording and the file. The pointer was last at
  // (150, 250), so a move to (-5, -6) is added with the same offset of 50.
  Press({-5, -6}, TMouseButton::mbMiddle);
  At(60);
  Release({-5, -6}, TMouseButton::mbMiddle);
  At(2380);
  Move({7, 8});
  // The idle time up to the stop isn't part of the macro: its duration stays at 2380, the offset
  // of the last event.
  At(9000);
  Fake.Hotkeys.Fire(StopHotkeyId);

  EXPECT_FALSE(F.IsRecording());
  EXPECT_FALSE(Fake.MouseHook.Installed());
  EXPECT_FALSE(F.IsCompactUiActive());
  ASSERT_EQ(F.Macros().size(), 1u);
  const TRecordedMacro& Macro = *F.Macros()[0];
  const std::vector<TMacroMouseEvent> Expected{
      {20, mekDown, 100, 200, 0},  {30, mekUp, 100, 200, 0},   {40, mekMove, 101, 200, -1},
      {50, mekMove, 150, 250, -1}, {50, mekDown, 150, 250, 1}, {50, mekUp, 150, 250, 1},
      {50, mekMove, -5, -6, -1},   {50, mekDown, -5, -6, 2},   {60, mekUp, -5, -6, 2},
      {2380, mekMove, 7, 8, -1}};
  EXPECT_EQ(Macro.Events(), Expected);
  EXPECT_EQ(Macro.DurationMs(), 2380u);

  // Named and filed after the local time of the stop; the file holds it all.
  const QRegularExpression NamePattern(R"(^(\d{4}-\d\d-\d\d) (\d\d\.\d\d\.\d\d) \(2\.4s\)$)");
  const auto Match = NamePattern.match(Macro.Name());
  ASSERT_TRUE(Match.hasMatch()) << Macro.Name().toStdString();
  // The file name joins date and time with an underscore and leaves out the length.
  const QString Stem = Match.captured(1) + "_" + Match.captured(2);
  EXPECT_EQ(MacroFiles(), QStringList{Stem + ".kivomac"});
  EXPECT_EQ(Macro.FileName(), AppData.MacrosFolder() + "/" + Stem + ".kivomac");
  // Read again from disk, so the check covers what was saved and not just the macro in memory.
  auto Back = TRecordedMacro::LoadFromFile(Macro.FileName());
  EXPECT_EQ(Back->Events(), Expected);
  EXPECT_EQ(Back->Name(), Macro.Name());

  EXPECT_EQ(ListNames(), QStringList{Macro.Name()});
  EXPECT_EQ(SelectedRow(), 0);
  EXPECT_EQ(Status(), "Macro saved: " + Macro.Name() + ". Recording stopped by hotkey.");
}

TEST_F(TRecordingTest, OffsetsStayInOrderAcrossATickCountWrap) {
  // The base lies 51 short of the wrap at 2^32, so the count wraps between the moves at 30 and 100
  // ms. The offsets must still come out as 30 and 100.
  Fake.Clock.TickBase = 0xFFFFFFFFu - 50;
  TFrmMain& F = CreateRecording();
  Fake.Clock.Advance(30);
  Move({1, 1});
  Fake.Clock.Advance(70);  // the tick count has wrapped to 48
  Move({2, 2});
  Fake.Hotkeys.Fire(StopHotkeyId);
  ASSERT_EQ(F.Macros().size(), 1u);
  EXPECT_EQ(F.Macros()[0]->Events(),
            (std::vector<TMacroMouseEvent>{{30, mekMove, 1, 1, -1}, {100, mekMove, 2, 2, -1}}));
  EXPECT_EQ(F.Macros()[0]->DurationMs(), 100u);
}

// Time alone doesn't make a macro: three seconds pass, but the one move repeats the starting
// position and is dropped, so there is no event to save.
TEST_F(TRecordingTest, NothingRecordedSavesNothing) {
  Fake.Pointer.Position = {100, 200};
  TFrmMain& F = CreateRecording();
  EXPECT_TRUE(F.IsRecording());
  Move({100, 200});  // still on the starting position
  Fake.Clock.Advance(3000);
  Fake.Hotkeys.Fire(StopHotkeyId);
  EXPECT_EQ(Status(), "Macro recording cancelled or empty.");
  EXPECT_TRUE(MacroFiles().isEmpty());
  EXPECT_TRUE(F.Macros().empty());
  EXPECT_FALSE(F.IsCompactUiActive());
}

// A desktop whose mouse cannot be watched: Create says so and starts no
// countdown, rather than recording nothing for as long as the user tries.
TEST_F(TRecordingTest, AHookThatCannotBeInstalledIsReportedAndNothingStarts) {
  Fake.MouseHook.InstallFails = true;
  TFrmMain& F = Create();
  ControlOf<QRadioButton>(F, "rbMacros").click();
  // Status and caption are kept from before the click to show that the refusal leaves both as they
  // were.
  const QString Before = Status();
  const QString Caption = F.windowTitle();
  ControlOf<QPushButton>(F, "btnCreateMacros").click();
  ASSERT_EQ(Fake.Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Fake.Dialogs.Shown[0].Text,
            "The mouse could not be watched on this desktop, so no macro can be recorded.");
  EXPECT_EQ(Fake.Dialogs.Shown[0].Type, TMsgDlgType::mtError);
  EXPECT_FALSE(F.IsWaitingForRecordStart());
  EXPECT_FALSE(F.IsRecording());
  EXPECT_FALSE(F.IsCompactUiActive());
  EXPECT_EQ(F.windowTitle(), Caption);
  EXPECT_EQ(Status(), Before);
  Fake.Hotkeys.Fire(StartMacrosHotkeyId);
  // Longer than the 11 s a countdown takes, so a timer left running would show itself. The dialog
  // count staying at 1 also shows that the hotkey made no second attempt.
  Fake.Clock.Advance(12'000);
  EXPECT_FALSE(F.IsRecording());
  EXPECT_EQ(Fake.Dialogs.Shown.size(), 1u);
}

// The hook can also go between the countdown's start and its end.
TEST_F(TRecordingTest, AHookLostDuringTheCountdownIsReportedWhenItEnds) {
  // A countdown ends either by the hotkey or by its eleventh tick, and both ways must report the
  // failure and restore the window.
  for (bool ByHotkey : {false, true}) {
    SCOPED_TRACE(ByHotkey);
    Fake.Dialogs.Shown.clear();
    // The previous pass left installs failing, and with that Create would refuse before any
    // countdown began.
    Fake.MouseHook.InstallFails = false;
    TFrmMain& F = Create();
    ControlOf<QRadioButton>(F, "rbMacros").click();
    ControlOf<QPushButton>(F, "btnCreateMacros").click();
    ASSERT_TRUE(F.IsWaitingForRecordStart());
    Fake.MouseHook.InstallFails = true;
    if (ByHotkey)
      Fake.Hotkeys.Fire(StartMacrosHotkeyId);
    else
      Fake.Clock.Advance(11'000);
    // One dialog, not one per tick: the countdown is over once the failure has been reported.
    ASSERT_EQ(Fake.Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Fake.Dialogs.Shown[0].Type, TMsgDlgType::mtError);
    EXPECT_FALSE(F.IsWaitingForRecordStart());
    EXPECT_FALSE(F.IsRecording());
    EXPECT_FALSE(F.IsCompactUiActive());
    EXPECT_NE(Status(), "Recording macro...");
    Form.reset();
  }
}

// Through XWayland the hook sees X11 windows only: the status line says so
// rather than let a recording of Wayland windows come out empty unexplained.
TEST_F(TRecordingTest, TheStatusLineSaysHowFarTheHookSees) {
  const struct {
    TX11Reach Reach;
    const char* Status;
  } Cases[] = {
      {TX11Reach::xrWholeDesktop, "Recording macro..."},
      {TX11Reach::xrX11Windows,
       "Recording macro... In a Wayland session only movements over X11 windows are recorded."},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(static_cast<int>(Case.Reach));
    // Set before the window is created, so the window works under this reach from its beginning.
    Fake.X11Reach = Case.Reach;
    CreateRecording();
    EXPECT_EQ(Status(), Case.Status);
    Form.reset();
  }
}

// The install fails in every case, so the reach alone decides the wording: just the case without
// an X server names the session that is needed.
TEST_F(TRecordingTest, WithoutAnXServerTheRefusalNamesTheSessionItNeeds) {
  const struct {
    TX11Reach Reach;
    const char* Message;
  } Cases[] = {
      {TX11Reach::xrWholeDesktop,
       "The mouse could not be watched on this desktop, so no macro can be recorded."},
      {TX11Reach::xrX11Windows,
       "The mouse could not be watched on this desktop, so no macro can be recorded."},
      {TX11Reach::xrNone,
       "Recording needs an X11 session (or XWayland): this Wayland desktop lets no program "
       "watch the mouse."},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(static_cast<int>(Case.Reach));
    Fake.X11Reach = Case.Reach;
    Fake.MouseHook.InstallFails = true;
    Fake.Dialogs.Shown.clear();
    TFrmMain& F = Create();
    ControlOf<QRadioButton>(F, "rbMacros").click();
    ControlOf<QPushButton>(F, "btnCreateMacros").click();
    ASSERT_EQ(Fake.Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Fake.Dialogs.Shown[0].Text, Case.Message);
    EXPECT_FALSE(F.IsWaitingForRecordStart());
    Form.reset();
  }
}

TEST_F(TRecordingTest, WithoutACursorPositionTheFirstMoveIsKept) {
  // The position is set as well, to the very point moved to. If it were used in spite of the
  // failure, the move would count as a repeat and be dropped, and nothing would be saved.
  Fake.Pointer.Fails = true;
  Fake.Pointer.Position = {100, 200};
  TFrmMain& F = CreateRecording();
  Move({100, 200});
  Fake.Hotkeys.Fire(StopHotkeyId);
  ASSERT_EQ(F.Macros().size(), 1u);
  EXPECT_EQ(F.Macros()[0]->Events().size(), 1u);
}

TEST_F(TRecordingTest, ClosingTheWindowStopsAndSavesTheRecording) {
  TFrmMain& F = CreateRecording();
  Fake.Clock.Advance(100);
  // A press away from the starting position, so there is something to save when the window closes.
  Press({1900, 5}, TMouseButton::mbLeft);
  // Closing must stop the recording by itself, with no stop hotkey before it, and the status line
  // gives closing as the reason.
  F.close();
  EXPECT_FALSE(F.IsRecording());
  EXPECT_FALSE(Fake.MouseHook.Installed());
  ASSERT_EQ(F.Macros().size(), 1u);
  EXPECT_EQ(Status(), "Macro saved: " + F.Macros()[0]->Name() +
                          ". Recording stopped because application is closing.");
  EXPECT_EQ(MacroFiles().size(), 1);
  // Destroying the window later removes no hook a second time.
  const int Removes = Fake.MouseHook.Removes;
  Form.reset();
  EXPECT_EQ(Fake.MouseHook.Removes, Removes);
}

// Fills the names a recording could take with files of known content, then checks that the save
// picks a free name and leaves those files untouched.
TEST_F(TRecordingTest, ASecondRecordingInTheSameSecondKeepsTheEarlierFile) {
  TFrmMain& F = CreateRecording();
  Move({1, 1});
  // Whatever second the stop falls in, its name and its "_2" are taken.
  const QDateTime Now = QDateTime::currentDateTime();
  QStringList Sentinels;
  // The file is named after the real time, which may run into the next second before the stop.
  // Covering the current second and the two after it, with two names each, makes six files.
  for (int Second = 0; Second < 3; ++Second) {
    const QString Stem = RecordingFileStem(RecordingStamp(Now.addSecs(Second)));
    for (const QString& Name : {Stem + ".kivomac", Stem + "_2.kivomac"}) {
      AppData.Write("Macros/" + Name, "Name=earlier " + Name.toUtf8() + "\r\n");
      Sentinels << Name;
    }
  }
  Fake.Hotkeys.Fire(StopHotkeyId);
  ASSERT_EQ(F.Macros().size(), 1u);
  const QString Saved = QFileInfo(F.Macros()[0]->FileName()).fileName();
  // With the plain name and "_2" both taken, the next number tried is 3.
  EXPECT_TRUE(Saved.endsWith("_3.kivomac")) << Saved.toStdString();
  EXPECT_FALSE(Sentinels.contains(Saved));
  for (const QString& Name : Sentinels)
    EXPECT_EQ(AppData.Read("Macros/" + Name), "Name=earlier " + Name.toUtf8() + "\r\n");
  // Six earlier files and the new one make seven.
  EXPECT_EQ(MacroFiles().size(), Sentinels.size() + 1);
}

// The virtual clock doesn't hold back real time, so both stops will often fall in the same second,
// and the file names must differ even then.
TEST_F(TRecordingTest, BackToBackRecordingsGetTwoFiles) {
  TFrmMain& F = CreateRecording();
  Move({1, 1});
  Fake.Hotkeys.Fire(StopHotkeyId);
  ControlOf<QPushButton>(F, "btnCreateMacros").click();
  Fake.Hotkeys.Fire(StartMacrosHotkeyId);
  Move({2, 2});
  Fake.Hotkeys.Fire(StopHotkeyId);
  ASSERT_EQ(F.Macros().size(), 2u);
  EXPECT_NE(F.Macros()[0]->FileName(), F.Macros()[1]->FileName());
  EXPECT_EQ(MacroFiles().size(), 2);
  // The selection moves to the newest recording, the second row.
  EXPECT_EQ(SelectedRow(), 1);
  // The first file still holds its own move to x = 1, so the second save didn't overwrite it.
  EXPECT_EQ(TRecordedMacro::LoadFromFile(F.Macros()[0]->FileName())->Events()[0].X, 1);
}

TEST_F(TRecordingTest, AFailedSaveIsReportedAfterTheHookAndCompactWindowAreGone) {
  TFrmMain& F = CreateRecording();
  Move({1, 1});
  // The macro folder cannot be made again where a file stands.
  ASSERT_TRUE(QDir(AppData.MacrosFolder()).removeRecursively());
  AppData.Write("Macros", "not a folder");
  Fake.Hotkeys.Fire(StopHotkeyId);
  // The error is shown once and repeated in the status line. The recording is dropped, not kept in
  // the list without a file.
  ASSERT_EQ(Fake.Dialogs.Shown.size(), 1u);
  EXPECT_TRUE(Fake.Dialogs.Shown[0].Text.startsWith("The macro could not be saved: "));
  EXPECT_FALSE(F.IsRecording());
  EXPECT_FALSE(Fake.MouseHook.Installed());
  EXPECT_FALSE(F.IsCompactUiActive());
  EXPECT_TRUE(F.Macros().empty());
  EXPECT_TRUE(Status().startsWith("The macro could not be saved: "));
  // The next recording starts from nothing.
  QFile::remove(AppData.MacrosFolder());
  ControlOf<QPushButton>(F, "btnCreateMacros").click();
  Fake.Hotkeys.Fire(StartMacrosHotkeyId);
  Move({2, 2});
  Fake.Hotkeys.Fire(StopHotkeyId);
  ASSERT_EQ(F.Macros().size(), 1u);
  // One event, the move to (2, 2): the move to (1, 1) from the failed recording hasn't been
  // carried over.
  EXPECT_EQ(F.Macros()[0]->Events().size(), 1u);
}

TEST_F(TRecordingTest, CreateDoesNothingWhileASessionRuns) {
  TFrmMain& F = Create();
  // Started without choosing the macro target, so Create must be held back by any running session
  // and not just by macro playback.
  ControlOf<QPushButton>(F, "btnStart").click();
  ASSERT_TRUE(F.IsRunning());
  ControlOf<QPushButton>(F, "btnCreateMacros").click();
  EXPECT_FALSE(F.IsWaitingForRecordStart());
  // Ends the session, so it isn't still running when the fixture is torn down.
  ControlOf<QPushButton>(F, "btnStop").click();
}

}  // namespace
