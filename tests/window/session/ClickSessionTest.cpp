// The click session driven through its buttons and options on the virtual
// clock: rhythm, repeat limit, start delay, stop texts and state.
#include "SessionFixture.h"
#include "support/Controls.h"

namespace {

using TClickSession = TSessionTest;

TEST_F(TClickSession, RepeatThreeClicksThreeTimesOneIntervalApartThenStops) {
  SetInterval(0, 0, 0, 100);
  SetRepeat(3);
  ControlOf<QPushButton>(*Form, "btnStart").click();
  EXPECT_EQ(Status(), "Started");
  EXPECT_TRUE(Form->IsRunning());
  EXPECT_FALSE(ControlOf<QPushButton>(*Form, "btnStart").isEnabled());
  EXPECT_TRUE(ControlOf<QPushButton>(*Form, "btnStop").isEnabled());

  // One millisecond short of the fourth tick at 400. That tick finds three clicks done and ends
  // the session without clicking again, so the limit takes effect one interval after the last
  // click.
  Fake.Clock.Advance(399);
  EXPECT_EQ(PressTimesMs(), (std::vector<std::int64_t>{100, 200, 300}));
  EXPECT_TRUE(Form->IsRunning()) << "the fourth tick, one interval after the third, stops";
  Fake.Clock.Advance(1);
  EXPECT_FALSE(Form->IsRunning());
  EXPECT_EQ(Status(), "Completed repeat count. Clicks done: 3");
  EXPECT_EQ(Form->ClicksDone(), 3u);
  EXPECT_TRUE(ControlOf<QPushButton>(*Form, "btnStart").isEnabled());
  EXPECT_FALSE(ControlOf<QPushButton>(*Form, "btnStop").isEnabled());
  EXPECT_EQ(Form->Session().State(), TSessionState::ssIdle);

  Fake.Clock.Advance(1000);
  // Each click logs a press and a release, so three clicks make 6 entries, and a further second
  // adds none.
  EXPECT_EQ(Fake.Input.Log.size(), 6u);
}

TEST_F(TClickSession, AStartDelayComesBeforeTheFirstInterval) {
  SetInterval(0, 0, 1, 0);
  Control<TSpinEdit>("seStartDelaySS").SetValue(5);
  ControlOf<QPushButton>(*Form, "btnStart").click();
  EXPECT_EQ(Form->Session().State(), TSessionState::ssStartDelay);
  // The delay of 5000 ms and the first interval of 1000 ms put the first press at 6000. Just
  // before it the session has already changed to clicking, though nothing has been pressed.
  Fake.Clock.Advance(5999);
  EXPECT_TRUE(Fake.Input.Log.empty());
  EXPECT_EQ(Form->Session().State(), TSessionState::ssClicking);
  Fake.Clock.Advance(2001);
  EXPECT_EQ(PressTimesMs(), (std::vector<std::int64_t>{6000, 7000, 8000}));
}

// A delay typed beyond the field's range is used before the field clamps
// it; it must stay long, not wrap round to a few seconds or to none at all.
TEST_F(TClickSession, AHugeTypedDelayDoesNotWrapRound) {
  Control<TSpinEdit>("seStartDelaySS")
      .SetText(QStringLiteral("4294968"));  // x 1000 wraps 32 bits to 32
  Form->WMHotKey(StartHotkeyId);
  ASSERT_EQ(Form->Session().State(), TSessionState::ssStartDelay);
  EXPECT_EQ(Form->Session().Options().StartDelaySeconds, 4294968);
  // 4294968 seconds are 4294968000 ms, which is 704 more than 2 to the power of 32. A product cut
  // to 32 bits would leave a delay of 704 ms, long over after this minute.
  Fake.Clock.Advance(60'000);
  EXPECT_EQ(Form->Session().State(), TSessionState::ssStartDelay);
  EXPECT_TRUE(Fake.Input.Log.empty());
}

// Whether the text says clicks or runs depends on the radio button at the moment of the stop, not
// on what the session was started with; the third case separates the two.
TEST_F(TClickSession, StopDuringTheDelayNamesClicksOrRunsByTheTargetAtTheStop) {
  struct TCase {
    const char* Name;
    bool StartWithMacro;
    bool MacrosAtStop;
    const char* Expected;
  };
  const TCase Cases[] = {
      {"click mode", false, false, "Stopped by button. Clicks done: 0"},
      {"macro mode", true, true, "Stopped by button. Runs done: 0"},
      {"click mode, Macros: chosen during the delay", false, true,
       "Stopped by button. Runs done: 0"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Rebuilds the fixture by hand so that each case starts with a new window; the test framework
    // still does its own set-up and tear-down around the whole loop.
    TearDown();
    SetUp();
    Fake.Input.Clear();
    if (Case.StartWithMacro) {
      AddSelectedMacro();
      ControlOf<QRadioButton>(*Form, "rbMacros").click();
    }
    Control<TSpinEdit>("seStartDelaySS").SetValue(5);
    ControlOf<QPushButton>(*Form, "btnStart").click();
    ASSERT_TRUE(Form->IsRunning());
    Fake.Clock.Advance(2000);
    if (Case.MacrosAtStop) ControlOf<QRadioButton>(*Form, "rbMacros").click();
    ControlOf<QPushButton>(*Form, "btnStop").click();
    EXPECT_EQ(Status(), Case.Expected);
    EXPECT_FALSE(Form->IsRunning());
    EXPECT_EQ(Form->Session().State(), TSessionState::ssIdle);
    // Runs well past the end of the 5 second delay, of which 2 had gone by, to show that the stop
    // cancelled it and no click comes late.
    Fake.Clock.Advance(10000);
    EXPECT_TRUE(Fake.Input.Log.empty());
  }
}

TEST_F(TClickSession, ChoosingMacrosWhileClickingCountsTheClicksAsRuns) {
  SetInterval(0, 0, 0, 10);
  ControlOf<QPushButton>(*Form, "btnStart").click();
  // Ticks at 10 to 70 make 7 clicks. Switching the target neither stops the session nor resets the
  // count; it only changes the word used for it.
  Fake.Clock.Advance(75);
  ControlOf<QRadioButton>(*Form, "rbMacros").click();
  ControlOf<QPushButton>(*Form, "btnStop").click();
  EXPECT_EQ(Status(), "Stopped by button. Runs done: 7");
}

TEST_F(TClickSession, LoweringTheLimitBelowTheClicksDoneStopsAtTheNextTick) {
  SetInterval(0, 0, 0, 10);
  ControlOf<QPushButton>(*Form, "btnStart").click();
  // The last tick was at 570 and the next is due at 580. The lower limit is looked at only then: 4
  // ms more reaches 579 and the session still runs, 1 ms more ends it with the count left at 57.
  Fake.Clock.Advance(575);
  ASSERT_EQ(Form->ClicksDone(), 57u);
  SetRepeat(10);
  Fake.Clock.Advance(4);
  EXPECT_TRUE(Form->IsRunning());
  Fake.Clock.Advance(1);
  EXPECT_FALSE(Form->IsRunning());
  EXPECT_EQ(Status(), "Completed repeat count. Clicks done: 57");
  EXPECT_EQ(PressTimesMs().size(), 57u);
}

TEST_F(TClickSession, AnIntervalChangedWhileClickingAppliesFromTheNextTick) {
  SetInterval(0, 0, 0, 100);
  ControlOf<QPushButton>(*Form, "btnStart").click();
  // At 150 the tick for 200 is already armed with the old interval, and changing the fields does
  // not move it.
  Fake.Clock.Advance(150);
  SetInterval(0, 0, 0, 40);
  Fake.Clock.Advance(150);
  // The tick at 200 re-arms with 40 ms from then.
  EXPECT_EQ(PressTimesMs(), (std::vector<std::int64_t>{100, 200, 240, 280}));
}

TEST_F(TClickSession, AllIntervalFieldsZeroClickEveryMillisecond) {
  SetInterval(0, 0, 0, 0);
  SetRepeat(5);
  ControlOf<QPushButton>(*Form, "btnStart").click();
  // An interval of zero is treated as 1 ms. The clicks fall at 1 to 5 and the tick at 6 ends the
  // session, well within these 10 ms.
  Fake.Clock.Advance(10);
  EXPECT_EQ(PressTimesMs(), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Status(), "Completed repeat count. Clicks done: 5");
}

TEST_F(TClickSession, MacroModeWithoutASelectedMacroOnlyTellsTheUser) {
  ControlOf<QRadioButton>(*Form, "rbMacros").click();
  // Taken after the mode is chosen, so that the comparison below covers the refused start alone.
  const QString Before = Status();
  ControlOf<QPushButton>(*Form, "btnStart").click();
  ASSERT_EQ(Fake.Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Fake.Dialogs.Shown[0].Text, "Please select a macro to play back.");
  EXPECT_EQ(Fake.Dialogs.Shown[0].Type, TMsgDlgType::mtInformation);
  EXPECT_EQ(Fake.Dialogs.Shown[0].Buttons, TMsgDlgButtons::mbOK);
  EXPECT_FALSE(Form->IsRunning());
  EXPECT_EQ(Status(), Before);
  EXPECT_TRUE(ControlOf<QPushButton>(*Form, "btnStart").isEnabled());
  EXPECT_FALSE(ControlOf<QPushButton>(*Form, "btnStop").isEnabled());
  EXPECT_FALSE(Form->IsCompactUiActive());
}

TEST_F(TClickSession, AStartWhileRunningAndAStopWhileIdleChangeNothing) {
  SetInterval(0, 0, 0, 100);
  ControlOf<QPushButton>(*Form, "btnStart").click();
  Fake.Clock.Advance(250);
  // Called at 250, between two ticks. A restart would have reset the count and put the next press
  // at 350; the press at 300 shows that the running timer was left alone.
  Form->StartClicking();
  EXPECT_EQ(Form->ClicksDone(), 2u);
  Fake.Clock.Advance(50);
  EXPECT_EQ(PressTimesMs(), (std::vector<std::int64_t>{100, 200, 300}));
  ControlOf<QPushButton>(*Form, "btnStop").click();
  const QString Stopped = Status();
  EXPECT_EQ(Stopped, "Stopped by button. Clicks done: 3");
  // The reason passed in must not reach the status line when there is no session to stop.
  Form->StopClicking(QStringLiteral("ignored"));
  EXPECT_EQ(Status(), Stopped);
}

TEST_F(TClickSession, TheCompactStripShowsHowToStopAndGoesAtTheStop) {
  // Kept from before the start, because the strip replaces the window title and the stop has to
  // restore exactly this text.
  const QString Caption = Form->windowTitle();
  ControlOf<QPushButton>(*Form, "btnStart").click();
  EXPECT_TRUE(Form->IsCompactUiActive());
  EXPECT_EQ(Form->windowTitle(), "  Running... Press Shift+Ctrl+X to stop");
  ControlOf<QPushButton>(*Form, "btnStop").click();
  EXPECT_FALSE(Form->IsCompactUiActive());
  EXPECT_EQ(Form->windowTitle(), Caption);
  EXPECT_TRUE(Form->isVisible());
}

TEST_F(TClickSession, AWindowHiddenToTheTrayComesBackAtTheStop) {
  ControlOf<QCheckBox>(*Form, "chkMinimizeToTrayOnStart").click();
  ASSERT_TRUE(ControlOf<QCheckBox>(*Form, "chkMinimizeToTrayOnStart").isChecked());
  SetRepeat(2);
  ControlOf<QPushButton>(*Form, "btnStart").click();
  EXPECT_FALSE(Form->IsCompactUiActive());
  // Either state counts as being out of the way, so the test does not depend on which of the two
  // the window uses.
  EXPECT_TRUE(!Form->isVisible() || Form->isMinimized());
  // The test sets no interval, so this second has to cover three ticks of the one in force: two
  // that click and a third that ends the session and brings the window back.
  Fake.Clock.Advance(1000);
  EXPECT_FALSE(Form->IsRunning());
  EXPECT_TRUE(Form->isVisible());
  EXPECT_FALSE(Form->isMinimized());
}

}  // namespace
