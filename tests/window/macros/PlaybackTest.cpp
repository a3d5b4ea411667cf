// Playback on the virtual clock: timing from the offsets, runs, the end texts,
// stops and buttons left pressed.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <functional>

#include "MacroFixture.h"
#include "support/Controls.h"
#include "widgets/TSpinEdit.h"

namespace {

using TIn = TSentInput;
constexpr auto Left = TMouseButton::mbLeft;
constexpr auto Right = TMouseButton::mbRight;
constexpr auto Middle = TMouseButton::mbMiddle;

using TSent = TSentAt;

// Where the events below move to.
const TSentInput MoveTo56 = TIn::Move(5, 6);

TMacroMouseEvent Move(std::uint32_t AMs, std::int32_t AX = 10) {
  return {AMs, mekMove, AX, 20, -1};
}
TMacroMouseEvent Down(std::uint32_t AMs, std::int32_t AButton = 0) {
  return {AMs, mekDown, 5, 6, AButton};
}
TMacroMouseEvent Up(std::uint32_t AMs, std::int32_t AButton = 0) {
  return {AMs, mekUp, 5, 6, AButton};
}

class TPlaybackTest : public TMacroWindowTest {
 protected:
  // The window with one macro selected and the "Macros:" target; ARuns 0
  // means until stopped.
  TFrmMain& CreateWith(const std::vector<TMacroMouseEvent>& AEvents, std::int32_t ARuns) {
    QDir(AppData.MacrosFolder()).removeRecursively();
    WriteMacro("m.kivomac", "M", AEvents);
    TFrmMain& F = Create();
    // Times are taken from here, so one test may play several times.
    Fake.Input.Clear();
    FStartMs = Fake.Clock.NowMs();
    ControlOf<QRadioButton>(F, "rbMacros").click();
    Control<QListWidget>("lbMacroses").setCurrentRow(0);
    if (ARuns > 0) {
      Control<QRadioButton>("rbRepeatCount").click();
      Control<TSpinEdit>("seRepeat").SetValue(ARuns);
    } else {
      Control<QRadioButton>("rbUntilStopped").click();
    }
    return F;
  }
  void At(std::int64_t AMs, std::function<void()> AAction) {
    Fake.Clock.At(FStartMs + AMs, std::move(AAction));
  }
  // Starts as the button does and lets time run until the session ends (or
  // ALimitMs have passed); Elapsed then tells when it ended.
  void Play(std::int64_t ALimitMs = 100'000) {
    ControlOf<QPushButton>(*Form, "btnStart").click();
    Fake.Clock.Advance(0);
    for (std::int64_t I = 0; I < ALimitMs && Form->IsRunning(); ++I) Fake.Clock.Advance(1);
  }
  std::int64_t Elapsed() const { return Fake.Clock.NowMs() - FStartMs; }
  std::vector<TSent> Sent() const { return Fake.Input.SentSince(FStartMs); }
  std::vector<std::int64_t> SentTimes() const {
    std::vector<std::int64_t> Result;
    for (const TSent& Entry : Sent()) Result.push_back(Entry.Ms);
    return Result;
  }

  std::int64_t FStartMs = 0;
};

TEST_F(TPlaybackTest, WaitsFollowTheOffsetsAndEveryRunStartsAfresh) {
  TFrmMain& F = CreateWith({Move(500, 1), Move(500, 2), Move(800, 3)}, 3);
  bool CompactDuringPlayback = false;
  At(100, [&] { CompactDuringPlayback = F.IsCompactUiActive() && F.IsRunning(); });
  Play();
  EXPECT_EQ(Elapsed(), 2400);
  EXPECT_EQ(SentTimes(),
            (std::vector<std::int64_t>{500, 500, 800, 1300, 1300, 1600, 2100, 2100, 2400}));
  const std::int32_t Xs[] = {1, 2, 3};
  for (std::size_t I = 0; I < Sent().size(); ++I)
    EXPECT_EQ(Sent()[I].Input, TIn::Move(Xs[I % 3], 20)) << I;
  EXPECT_TRUE(CompactDuringPlayback);
  EXPECT_FALSE(F.IsRunning());
  EXPECT_FALSE(F.IsCompactUiActive());
  EXPECT_EQ(F.ClicksDone(), 3u);
  EXPECT_EQ(Status(), "Completed macro repeat count. Runs done: 3");
  EXPECT_TRUE(ControlOf<QPushButton>(F, "btnStart").isEnabled());
}

TEST_F(TPlaybackTest, AnEarlierOffsetRunsAtOnceAndTheNextWaitsFromIt) {
  CreateWith({Move(1000), Move(400), Move(600)}, 1);
  Play();
  EXPECT_EQ(SentTimes(), (std::vector<std::int64_t>{1000, 1000, 1200}));
}

TEST_F(TPlaybackTest, PressesAndReleasesMoveFirst) {
  CreateWith({Down(100, 0),
              Up(200, 0),
              Down(300, 1),
              Up(300, 1),
              Down(400, 2),
              Up(400, 2),
              Down(500, 7),
              {600, static_cast<TMacroEventKind>(9), 1, 1, 0}},
             1);
  Play();
  // Button 7 moves but presses nothing.
  EXPECT_EQ(Sent(), (std::vector<TSent>{{100, MoveTo56},
                                        {100, TIn::Press(Left)},
                                        {200, MoveTo56},
                                        {200, TIn::Release(Left)},
                                        {300, MoveTo56},
                                        {300, TIn::Press(Right)},
                                        {300, MoveTo56},
                                        {300, TIn::Release(Right)},
                                        {400, MoveTo56},
                                        {400, TIn::Press(Middle)},
                                        {400, MoveTo56},
                                        {400, TIn::Release(Middle)},
                                        {500, MoveTo56}}));
  // The unknown kind was waited for all the same.
  EXPECT_EQ(Elapsed(), 600);
}

TEST_F(TPlaybackTest, TheCompletionTextFollowsTheRepeatOptionAtTheEnd) {
  CreateWith({Move(100), Move(200, 11)}, 2);
  At(150, [&] { Control<QRadioButton>("rbUntilStopped").click(); });
  Play();
  // The number of runs was read at the start.
  EXPECT_EQ(Sent().size(), 4u);
  EXPECT_EQ(Status(), "Macro playback stopped. Runs done: 2");
}

TEST_F(TPlaybackTest, AnEmptyMacroCompletesItsRunsAtOnce) {
  TFrmMain& F = CreateWith({}, 5);
  EXPECT_FALSE(F.IsRunning());
  Play();
  EXPECT_TRUE(Fake.Input.Log.empty());
  EXPECT_EQ(Elapsed(), 0);
  EXPECT_EQ(Status(), "Completed macro repeat count. Runs done: 5");
}

TEST_F(TPlaybackTest, TheStopHotkeyEndsAWaitAtOnceWithItsOwnText) {
  const struct {
    std::int64_t StopAt;
    std::vector<std::int64_t> Performed;
    const char* Text;
  } Cases[] = {
      {600, {100}, "Stopped by hotkey. Runs done: 0"},
      // In the second run, the event due at 2000 is not performed.
      {1600, {100, 1000, 1100}, "Stopped by hotkey. Runs done: 1"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.StopAt);
    TFrmMain& F = CreateWith({Move(100, 1), Move(1000, 2)}, 0);
    At(Case.StopAt, [&] { Fake.Hotkeys.Fire(StopHotkeyId); });
    Play();
    EXPECT_EQ(Elapsed(), Case.StopAt);
    EXPECT_EQ(SentTimes(), Case.Performed);
    EXPECT_EQ(Status(), Case.Text);
    EXPECT_FALSE(F.IsRunning());
    Form.reset();
  }
}

// A stop and a new start handled in one go (two hotkeys queued together):
// the old playback ends instead of running on beside the new session.
TEST_F(TPlaybackTest, AStopAndANewStartInOneGoEndTheOldPlayback) {
  TFrmMain& F = CreateWith({Move(100, 1), Move(1000, 2)}, 0);
  At(600, [&] {
    Fake.Hotkeys.Fire(StopHotkeyId);
    ControlOf<QRadioButton>(F, "rbCurrentCursorPosition").click();
    Fake.Hotkeys.Fire(StartHotkeyId);
  });
  At(850, [&] { Fake.Hotkeys.Fire(StopHotkeyId); });
  ControlOf<QPushButton>(F, "btnStart").click();
  Fake.Clock.Advance(700);
  EXPECT_TRUE(F.IsRunning());
  Fake.Clock.Advance(1000);
  EXPECT_FALSE(F.IsRunning());
  // The macro's one move, then the new session's two clicks at 700 and 800.
  EXPECT_EQ(Sent(), (std::vector<TSent>{{100, TIn::Move(1, 20)},
                                        {700, TIn::Press(Left)},
                                        {700, TIn::Release(Left)},
                                        {800, TIn::Press(Left)},
                                        {800, TIn::Release(Left)}}));
}

TEST_F(TPlaybackTest, AHugeOffsetIsWaitedForButStopsPromptly) {
  TFrmMain& F = CreateWith({Move(4294967295u)}, 1);
  At(1000, [&] { ControlOf<QPushButton>(F, "btnStop").click(); });
  Play();
  EXPECT_EQ(Elapsed(), 1000);
  EXPECT_TRUE(Fake.Input.Log.empty());
  EXPECT_EQ(Status(), "Stopped by button. Runs done: 0");
}

TEST_F(TPlaybackTest, ButtonsLeftPressedAreReleasedWhenPlaybackEnds) {
  {
    // Completed: the macro presses left and middle and never releases them.
    CreateWith({Down(100, 0), Down(100, 2), Move(200)}, 1);
    Play();
    EXPECT_EQ(Sent(), (std::vector<TSent>{{100, MoveTo56},
                                          {100, TIn::Press(Left)},
                                          {100, MoveTo56},
                                          {100, TIn::Press(Middle)},
                                          {200, TIn::Move(10, 20)},
                                          {200, TIn::Release(Left)},
                                          {200, TIn::Release(Middle)}}));
    Form.reset();
  }
  {
    // Stopped between a press and its release.
    CreateWith({Down(100, 1), Up(1000, 1)}, 0);
    At(500, [&] { Fake.Hotkeys.Fire(StopHotkeyId); });
    Play();
    EXPECT_EQ(Sent(), (std::vector<TSent>{
                          {100, MoveTo56}, {100, TIn::Press(Right)}, {500, TIn::Release(Right)}}));
  }
}

TEST_F(TPlaybackTest, ABalancedMacroSendsNoExtraRelease) {
  CreateWith({Down(100), Up(200)}, 2);
  Play();
  EXPECT_EQ(Sent().size(), 8u);
}

TEST_F(TPlaybackTest, DelaysDoNotAddUpAndALongBlockDoesNotCauseABurst) {
  const struct {
    std::uint32_t BlockMs;
    std::vector<std::int64_t> Expected;
  } Cases[] = {
      // A handler that blocks past one due time: that event is late, the next
      // one keeps its own time.
      {80, {100, 230, 300, 400}},
      // Far behind, the schedule starts again from now.
      {2000, {100, 2150, 2250, 2350}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.BlockMs);
    CreateWith({Move(100, 1), Move(200, 2), Move(300, 3), Move(400, 4)}, 1);
    At(150, [&] { Fake.Clock.Block(Case.BlockMs); });
    Play();
    EXPECT_EQ(SentTimes(), Case.Expected);
    Form.reset();
  }
}

TEST_F(TPlaybackTest, RemoveAndRenameWaitUntilTheSessionEnds) {
  TFrmMain& F = CreateWith({Move(100, 1), Move(200, 2)}, 1);
  At(150, [&] {
    Fake.Dialogs.Answers.push_back(TModalResult::mrYes);
    Fake.Dialogs.InputAnswers.push_back({true, "Renamed"});
    Control<QPushButton>("bRemove").click();
    Control<QPushButton>("bRename").click();
  });
  Play();
  EXPECT_TRUE(Fake.Dialogs.Shown.empty());
  EXPECT_TRUE(Fake.Dialogs.InputPrompts.isEmpty());
  EXPECT_EQ(SentTimes(), (std::vector<std::int64_t>{100, 200}));
  ASSERT_EQ(F.Macros().size(), 1u);
  EXPECT_EQ(F.Macros()[0]->Name(), "M");
  EXPECT_EQ(MacroFiles(), QStringList{"m.kivomac"});
  // Afterwards they act again.
  Control<QPushButton>("bRemove").click();
  EXPECT_TRUE(F.Macros().empty());
}

TEST_F(TPlaybackTest, ASelectionLostDuringTheStartDelayEndsTheSession) {
  TFrmMain& F = CreateWith({Move(100)}, 1);
  Control<TSpinEdit>("seStartDelaySS").SetValue(1);
  At(500, [&] { Control<QListWidget>("lbMacroses").setCurrentRow(-1); });
  ControlOf<QPushButton>(F, "btnStart").click();
  EXPECT_TRUE(F.IsRunning());
  Fake.Clock.Advance(1000);
  EXPECT_FALSE(F.IsRunning());
  EXPECT_EQ(Status(), "No macro selected.");
  EXPECT_TRUE(Fake.Input.Log.empty());
}

TEST_F(TPlaybackTest, AWindowBroughtBackDuringTheDelayIsHiddenAgainBeforePlaying) {
  TFrmMain& F = CreateWith({Move(100)}, 1);
  ControlOf<QCheckBox>(F, "chkMinimizeToTrayOnStart").click();
  Control<TSpinEdit>("seStartDelaySS").SetValue(1);
  F.show();
  ControlOf<QPushButton>(F, "btnStart").click();
  // Hidden to the tray, or minimised where there is none.
  EXPECT_TRUE(!F.isVisible() || F.isMinimized());
  At(500, [&] { F.showNormal(); });
  bool OutOfTheWayWhilePlaying = false;
  bool ReachableWhilePlaying = false;
  At(1300, [&] {
    OutOfTheWayWhilePlaying = !F.isVisible() || F.isMinimized();
    // Without a notification area a hidden window could not be brought back.
    ReachableWhilePlaying = QSystemTrayIcon::isSystemTrayAvailable() || F.isVisible();
  });
  Fake.Clock.Advance(2000);
  EXPECT_TRUE(OutOfTheWayWhilePlaying);
  EXPECT_TRUE(ReachableWhilePlaying);
  // The window had 250 ms to go before the first event.
  EXPECT_EQ(SentTimes(), std::vector<std::int64_t>{1350});
  EXPECT_EQ(Status(), "Completed macro repeat count. Runs done: 1");
  EXPECT_TRUE(F.isVisible());
}

TEST_F(TPlaybackTest, AWindowAlreadyOutOfTheWayIsNotWaitedFor) {
  TFrmMain& F = CreateWith({Move(100)}, 1);
  ControlOf<QCheckBox>(F, "chkMinimizeToTrayOnStart").click();
  F.show();
  Play();
  EXPECT_EQ(SentTimes(), std::vector<std::int64_t>{100});
}

}  // namespace
