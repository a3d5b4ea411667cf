// Recording on the virtual clock: the countdown, hook events and their
// times, the duplicate rule, the hook's failures and saving.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <ostream>

#include "TRecorderOnFakes.h"
#include "macros/TMacroRecorder.h"
#include "platform/EKivoError.h"
#include "support/FakePlatform.h"
#include "support/QtApp.h"
#include "support/TempAppData.h"

// Must stay in the global namespace: gtest finds PrintTo through the argument's own namespace, and
// QString lives in the global one.
inline void PrintTo(const QString& AText, std::ostream* AOut) {
  *AOut << '"' << AText.toStdString() << '"';
}

namespace {

// One call of OnCountdown together with the virtual time at which it came.
struct TStep {
  std::int64_t Ms;
  TCountdownStep Step;
  std::int32_t Value;
  // Lets EXPECT_EQ compare whole vectors of steps, times included.
  bool operator==(const TStep&) const = default;
};

void PrintTo(const TStep& AStep, std::ostream* AOut) {
  // Indexed by the enum's value, so the order must match TCountdownStep, and a new step there
  // needs a name here.
  static const char* const Names[] = {"first", "blank", "number"};
  *AOut << "{" << AStep.Ms << " ms " << Names[int(AStep.Step)] << " " << AStep.Value << "}";
}

using TEvents = std::vector<TMacroMouseEvent>;

constexpr TMouseEventKind Moved = TMouseEventKind::mkMove;
constexpr TMouseEventKind Pressed = TMouseEventKind::mkPress;
constexpr TMouseEventKind Released = TMouseEventKind::mkRelease;

// A fixed stamp, so the macro and file names can be compared as plain text.
const QDateTime When(QDate(2024, 5, 1), QTime(14, 3, 7));

// The recorder's three callbacks write to plain vectors with the virtual time, so a test can check
// afterwards what was reported, when, and that nothing else was.
class TMacroRecorderTest : public ::testing::Test, protected TRecorderOnFakes {
 protected:
  void SetUp() override {
    EnsureQtApp();
    // The default locale is shared by the whole process, so it is kept here for TearDown to put
    // back.
    FSavedLocale = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Library.Load(AppData.MacrosFolder());
    Recorder.OnCountdown = [this](TCountdownStep AStep, std::int32_t AValue) {
      Steps.push_back({Clock.NowMs(), AStep, AValue});
    };
    Recorder.OnRecordingBegun = [this] { BegunAt.push_back(Clock.NowMs()); };
    Recorder.OnHookFailed = [this] { HookFailedAt.push_back(Clock.NowMs()); };
  }
  // gtest runs this even after a failed ASSERT in the test body, so the locale does not reach the
  // next test.
  void TearDown() override { QLocale::setDefault(FSavedLocale); }

  // Begins at once, the cursor at (100, 200); events are timed from here.
  void Begin() {
    ASSERT_EQ(Recorder.BeginRecording(), TMacroRecorder::srStarted);
    // At and EmitTimed count from here, which lets a test begin several recordings on one clock
    // that only runs forward.
    FStartMs = Clock.NowMs();
  }
  // Moves the clock to AMs after the start of the recording.
  void At(std::int64_t AMs) { Clock.Advance(FStartMs + AMs - Clock.NowMs()); }
  // An event that happened AMs after the start, whenever it is delivered.
  void EmitTimed(std::int64_t AMs, TMouseEventKind AKind, TPoint APoint,
                 TMouseButton AButton = TMouseButton::mbLeft) {
    // A time before the start works through wrapping: for AMs = -5 and a start at 0 the cast gives
    // 2^32 - 5, and adding TickBase lands five below it.
    Hook.Emit(TMouseEvent{AKind, AButton, APoint,
                          Clock.TickBase + static_cast<std::uint32_t>(FStartMs + AMs)});
  }
  // Records one move and stops.
  void RecordOneMove(TPoint APoint) {
    // APoint must differ from the cursor's position, or the move is dropped as a duplicate. The
    // clock does not run in between, so the one event has the offset 0.
    Begin();
    Hook.Emit(Moved, APoint);
    Recorder.EndRecording();
  }
  // Hidden files are listed too, so a leftover of that kind would show in a comparison. Sorting by
  // name makes the order fixed.
  QStringList Files() const {
    return QDir(AppData.MacrosFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  std::vector<TStep> Steps;
  std::vector<std::int64_t> BegunAt;
  std::vector<std::int64_t> HookFailedAt;

 private:
  QLocale FSavedLocale;
  std::int64_t FStartMs = 0;
};

TEST_F(TMacroRecorderTest, CountdownShowsTenTwiceThenBeginsOnTheEleventhTick) {
  EXPECT_EQ(Recorder.StartCountdown(), TMacroRecorder::srStarted);
  EXPECT_EQ(Recorder.State(), TRecorderState::rsCountdown);
  // The hook was only tried, not kept.
  EXPECT_EQ(Hook.Installs, 1);
  EXPECT_FALSE(Hook.Installed());
  EXPECT_EQ(Recorder.StartCountdown(), TMacroRecorder::srBusy);
  // Ten ticks have passed and the last number was shown at 10,100; the eleventh tick is still 500
  // ms away.
  Clock.Advance(10'500);
  EXPECT_EQ(Recorder.State(), TRecorderState::rsCountdown);
  EXPECT_TRUE(BegunAt.empty());

  std::vector<TStep> Expected{{0, TCountdownStep::csFirst, 10}};
  for (std::int32_t N = 10; N >= 1; --N) {
    // N = 10 gives 1000 and N = 1 gives 10,000. With the first step at 0 showing 10 as well, the
    // list holds 21 steps.
    const std::int64_t Tick = (11 - N) * 1000;
    Expected.push_back({Tick, TCountdownStep::csBlank, N});
    Expected.push_back({Tick + 100, TCountdownStep::csNumber, N});
  }
  EXPECT_EQ(Steps, Expected);

  Clock.Advance(500);
  // The eleventh tick begins the recording and shows no step of its own.
  EXPECT_EQ(BegunAt, std::vector<std::int64_t>{11'000});
  EXPECT_EQ(Recorder.State(), TRecorderState::rsRecording);
  EXPECT_TRUE(Hook.Installed());
  // The countdown is over: nothing more is shown.
  Clock.Advance(5000);
  EXPECT_EQ(Steps.size(), Expected.size());
}

TEST_F(TMacroRecorderTest, BeginningDuringTheCountdownCutsItShort) {
  // At 1050 the number of the first step is still to come; it must not show
  // over the recording.
  for (std::int64_t CutAt : {2500, 1050}) {
    SCOPED_TRACE(CutAt);
    // Each case has its own clock, hook and recorder, so CutAt counts from 0 and the installs from
    // none.
    TFakeClock CaseClock;
    TFakeMouseHook CaseHook(CaseClock);
    // Declared after the clock and hook it refers to, so that it is destroyed before them.
    TMacroRecorder CaseRecorder(CaseHook, Pointer, CaseClock, Library);
    std::size_t StepsAtBegin = 0;
    std::size_t StepsShown = 0;
    CaseRecorder.OnCountdown = [&](TCountdownStep, std::int32_t) { ++StepsShown; };
    ASSERT_EQ(CaseRecorder.StartCountdown(), TMacroRecorder::srStarted);
    CaseClock.Advance(CutAt);
    // At 2500 five steps have been shown (0, 1000, 1100, 2000, 2100); at 1050 two, with the number
    // due at 1100 still pending.
    StepsAtBegin = StepsShown;
    EXPECT_EQ(CaseRecorder.BeginRecording(), TMacroRecorder::srStarted);
    EXPECT_EQ(CaseRecorder.State(), TRecorderState::rsRecording);
    EXPECT_EQ(CaseRecorder.StartCountdown(), TMacroRecorder::srBusy);
    EXPECT_EQ(CaseRecorder.BeginRecording(), TMacroRecorder::srBusy);
    // Runs well past 11,000, where the countdown would have ended. A timer left alive would show
    // as another step or a third install.
    CaseClock.Advance(20'000);
    EXPECT_EQ(StepsShown, StepsAtBegin);
    EXPECT_EQ(CaseHook.Installs, 2);  // the try, then the recording's own
    EXPECT_EQ(CaseRecorder.State(), TRecorderState::rsRecording);
  }
}

TEST_F(TMacroRecorderTest, ACancelledCountdownEndsWithoutARecording) {
  ASSERT_EQ(Recorder.StartCountdown(), TMacroRecorder::srStarted);
  // Again between a blank at 3000 and its number at 3100, so the pending number has to be
  // cancelled along with the ticks.
  Clock.Advance(3050);
  const std::size_t Shown = Steps.size();
  Recorder.CancelCountdown();
  Clock.Advance(20'000);
  EXPECT_EQ(Steps.size(), Shown);
  EXPECT_EQ(Recorder.State(), TRecorderState::rsIdle);
  EXPECT_TRUE(BegunAt.empty());
  EXPECT_FALSE(Hook.Installed());
  // A new countdown starts from 10 again.
  Steps.clear();
  EXPECT_EQ(Recorder.StartCountdown(), TMacroRecorder::srStarted);
  Clock.Advance(1100);
  // At 1100 the number of the first tick has just been shown; a countdown that went on from the
  // old one would be below 10.
  EXPECT_EQ(Steps.back().Value, 10);
}

TEST_F(TMacroRecorderTest, AHookThatCannotBeHadStartsNoCountdown) {
  Hook.InstallFails = true;
  EXPECT_EQ(Recorder.StartCountdown(), TMacroRecorder::srHookFailed);
  Clock.Advance(20'000);
  EXPECT_TRUE(Steps.empty());
  // The caller already has srHookFailed as the result, so the callback must not report the same
  // failure again.
  EXPECT_TRUE(HookFailedAt.empty());
  EXPECT_EQ(Recorder.State(), TRecorderState::rsIdle);
  EXPECT_EQ(Recorder.BeginRecording(), TMacroRecorder::srHookFailed);
  EXPECT_EQ(Recorder.State(), TRecorderState::rsIdle);
  EXPECT_TRUE(BegunAt.empty());
}

TEST_F(TMacroRecorderTest, AHookLostDuringTheCountdownIsReportedAtItsEnd) {
  ASSERT_EQ(Recorder.StartCountdown(), TMacroRecorder::srStarted);
  // The trial install has succeeded by now; the failure meets the real one at the eleventh tick.
  // No caller is waiting for a result then, so OnHookFailed has to carry the news.
  Hook.InstallFails = true;
  Clock.Advance(11'000);
  EXPECT_EQ(HookFailedAt, std::vector<std::int64_t>{11'000});
  EXPECT_TRUE(BegunAt.empty());
  EXPECT_EQ(Recorder.State(), TRecorderState::rsIdle);
  EXPECT_FALSE(Hook.Installed());
  // Idle for good: no further step, and a new countdown may be tried.
  const std::size_t Shown = Steps.size();
  Clock.Advance(5000);
  EXPECT_EQ(Steps.size(), Shown);
  Hook.InstallFails = false;
  EXPECT_EQ(Recorder.StartCountdown(), TMacroRecorder::srStarted);
}

TEST_F(TMacroRecorderTest, ARecordingThatCannotBeginKeepsTheLastOnesEvents) {
  RecordOneMove({1, 1});
  Hook.InstallFails = true;
  // The old events may be cleared only once the hook is in; clearing them first would lose them
  // here.
  EXPECT_EQ(Recorder.BeginRecording(), TMacroRecorder::srHookFailed);
  // Its save may have failed; it can still be saved.
  EXPECT_EQ(Recorder.Events(), (TEvents{{0, mekMove, 1, 1, -1}}));
}

TEST_F(TMacroRecorderTest, HookEventsBecomeMovesPressesAndReleasesWithoutDuplicateMoves) {
  // Set before Begin, because the recorder reads the cursor when it begins and measures the first
  // move against it.
  Pointer.Position = {100, 200};
  Begin();
  EXPECT_TRUE(Recorder.Events().empty());  // nothing for the starting position
  At(10);
  Hook.Emit(Moved, {100, 200});  // the starting position: dropped
  At(20);
  Hook.Emit(Pressed, {100, 200});  // the press only
  At(30);
  Hook.Emit(Released, {100, 200});
  At(40);
  Hook.Emit(Moved, {101, 200});
  // Same place as the event before it, so it adds nothing.
  Hook.Emit(Moved, {101, 200});
  At(50);
  Hook.Emit(Pressed, {150, 250}, TMouseButton::mbRight);  // a move comes first
  Hook.Emit(Released, {150, 250}, TMouseButton::mbRight);
  // Negative coordinates are ordinary positions and are kept as they are. The pointer jumped here
  // from (150, 250), so this press also gets a move first, with the press's own offset of 50.
  Hook.Emit(Pressed, {-5, -6}, TMouseButton::mbMiddle);
  At(60);
  Hook.Emit(Released, {-5, -6}, TMouseButton::mbMiddle);
  At(2380);
  Hook.Emit(Moved, {7, 8});
  At(9000);
  Recorder.EndRecording();

  EXPECT_EQ(Recorder.State(), TRecorderState::rsIdle);
  EXPECT_FALSE(Hook.Installed());
  // For presses and releases the last value is the button: 0 left, 1 right, 2 middle. Moves have
  // -1.
  EXPECT_EQ(Recorder.Events(), (TEvents{{20, mekDown, 100, 200, 0},
                                        {30, mekUp, 100, 200, 0},
                                        {40, mekMove, 101, 200, -1},
                                        {50, mekMove, 150, 250, -1},
                                        {50, mekDown, 150, 250, 1},
                                        {50, mekUp, 150, 250, 1},
                                        {50, mekMove, -5, -6, -1},
                                        {50, mekDown, -5, -6, 2},
                                        {60, mekUp, -5, -6, 2},
                                        {2380, mekMove, 7, 8, -1}}));
  // The last event's offset, however long after it the recording ended.
  EXPECT_EQ(Recorder.DurationMs(), 2380u);
}

TEST_F(TMacroRecorderTest, WithoutACursorPositionTheFirstMoveIsKept) {
  Pointer.Fails = true;
  // The position is filled in although reading it fails, so a recorder that used it regardless
  // would drop the move below.
  Pointer.Position = {100, 200};
  Begin();
  Hook.Emit(Moved, {100, 200});
  EXPECT_EQ(Recorder.Events().size(), 1u);
}

TEST_F(TMacroRecorderTest, EventsKeepTheirOwnSourceTimes) {
  const struct {
    const char* What;
    std::vector<std::int64_t> EventMs;  // source times, after the start
    std::vector<std::uint32_t> Expected;
  } Cases[] = {
      // Read together at 500, they keep their spacing.
      {"a late batch", {100, 250, 260}, {100, 250, 260}},
      {"before the start", {-5, 40}, {0, 40}},
      // A source out of order never makes an offset go back.
      {"out of order", {300, 200, 400}, {300, 300, 400}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    Begin();
    // All events are delivered at 500, so offsets taken from the time of delivery would come out
    // equal.
    At(500);
    std::int32_t X = 0;
    // X grows with each event so that none is dropped as a duplicate move.
    for (std::int64_t Ms : Case.EventMs) EmitTimed(Ms, Moved, {++X, 0});
    std::vector<std::uint32_t> Got;
    for (const auto& Event : Recorder.Events()) Got.push_back(Event.DeltaMs);
    EXPECT_EQ(Got, Case.Expected);
    Recorder.EndRecording();
  }
}

TEST_F(TMacroRecorderTest, OffsetsStayInOrderAcrossATickCountWrap) {
  const struct {
    // With 0xFFFFFFFF - 50 the event at 100 has the tick count 49, and only a 32-bit difference
    // gives 100 back. With 3 the event at -10 has 2^32 - 7; its difference must be read as the
    // signed -10 and raised to 0, not taken as a huge offset.
    std::uint32_t TickBase;
    std::vector<std::int64_t> EventMs;
    std::vector<std::uint32_t> Expected;
  } Cases[] = {
      // The count wraps between the two events.
      {0xFFFFFFFFu - 50, {30, 100}, {30, 100}},
      // The start is just after a wrap, the first event just before it.
      {3, {-10, 20}, {0, 20}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.TickBase);
    TFakeClock CaseClock;
    // Set before the recorder begins, as the start's tick count is what later events are measured
    // from.
    CaseClock.TickBase = Case.TickBase;
    TFakeMouseHook CaseHook(CaseClock);
    TMacroRecorder CaseRecorder(CaseHook, Pointer, CaseClock, Library);
    ASSERT_EQ(CaseRecorder.BeginRecording(), TMacroRecorder::srStarted);
    CaseClock.Advance(200);
    std::int32_t X = 0;
    for (std::int64_t Ms : Case.EventMs)
      CaseHook.Emit(TMouseEvent{
          Moved, TMouseButton::mbLeft, {++X, 0}, Case.TickBase + static_cast<std::uint32_t>(Ms)});
    std::vector<std::uint32_t> Got;
    for (const auto& Event : CaseRecorder.Events()) Got.push_back(Event.DeltaMs);
    EXPECT_EQ(Got, Case.Expected);
  }
}

// A backend that has read a batch hands all of it over, even when the
// recording ends in the middle of it.
TEST_F(TMacroRecorderTest, NothingIsRecordedOnceTheRecordingHasEnded) {
  // A hook that can still call the recorder after its removal, like a backend in the middle of a
  // batch.
  class TBatchHook : public TMouseHook {
   public:
    bool Install(THookProc AProc) override {
      Proc = std::move(AProc);
      return true;
    }
    // Proc is kept on purpose, so the test can deliver one more event after the stop.
    void Remove() override { ++Removes; }
    THookProc Proc;
    int Removes = 0;
  };
  TBatchHook BatchHook;
  TMacroRecorder BatchRecorder(BatchHook, Pointer, Clock, Library);
  ASSERT_EQ(BatchRecorder.BeginRecording(), TMacroRecorder::srStarted);
  BatchHook.Proc(TMouseEvent{Moved, TMouseButton::mbLeft, {1, 1}, Clock.GetTickCount()});
  BatchRecorder.EndRecording();
  EXPECT_EQ(BatchHook.Removes, 1);
  // The recorder itself has to refuse this one; the hook does not hold it back.
  BatchHook.Proc(TMouseEvent{Pressed, TMouseButton::mbLeft, {2, 2}, Clock.GetTickCount()});
  EXPECT_EQ(BatchRecorder.Events(), (TEvents{{0, mekMove, 1, 1, -1}}));
  // Ending again removes nothing.
  BatchRecorder.EndRecording();
  EXPECT_EQ(BatchHook.Removes, 1);
}

TEST_F(TMacroRecorderTest, TheHookGoesWithTheRecorderOnlyWhenItHoldsIt) {
  for (bool Recording : {true, false}) {
    SCOPED_TRACE(Recording);
    TFakeMouseHook CaseHook(Clock);
    {
      TMacroRecorder CaseRecorder(CaseHook, Pointer, Clock, Library);
      ASSERT_EQ(CaseRecorder.BeginRecording(), TMacroRecorder::srStarted);
      // Here EndRecording has removed the hook already, and the destructor must not remove it a
      // second time. In the other case the destructor is the one to do it.
      if (!Recording) CaseRecorder.EndRecording();
    }
    EXPECT_FALSE(CaseHook.Installed());
    // The inner scope has ended the recorder while the hook still lives, so its count can be read.
    EXPECT_EQ(CaseHook.Removes, 1);
  }
}

TEST_F(TMacroRecorderTest, ANewRecordingStartsFromNothing) {
  Pointer.Position = {1, 1};
  Begin();
  Hook.Emit(Moved, {5, 5});
  Recorder.EndRecording();
  // (5, 5) is no duplicate of the last recording's move.
  Begin();
  // Beginning clears the old events at once, not when the first new one arrives.
  EXPECT_TRUE(Recorder.Events().empty());
  EXPECT_EQ(Recorder.DurationMs(), 0u);
  Hook.Emit(Moved, {5, 5});
  EXPECT_EQ(Recorder.Events().size(), 1u);
}

TEST_F(TMacroRecorderTest, SavingNamesAndFilesTheMacroByItsStampAndAddsIt) {
  Begin();
  At(2380);
  // Away from the starting cursor, so it records a move and a press, both at 2380.
  Hook.Emit(Pressed, {7, 8});
  Recorder.EndRecording();
  // A copy, taken first because a successful save empties the recorder's list.
  const TEvents Events = Recorder.Events();
  TRecordedMacro& Macro = Recorder.SaveRecording(When);
  // 2380 ms is rounded to 2.4 s. The file name has an underscore for the space and leaves the
  // length out.
  EXPECT_EQ(Macro.Name(), "2024-05-01 14.03.07 (2.4s)");
  EXPECT_EQ(Macro.DurationMs(), 2380u);
  EXPECT_EQ(Macro.Events(), Events);
  EXPECT_EQ(Macro.FileName(), AppData.MacrosFolder() + "/2024-05-01_14.03.07.kivomac");
  ASSERT_EQ(Library.Count(), 1u);
  // The library holds the very object returned, so the reference is good only as long as the macro
  // stays there.
  EXPECT_EQ(Library.At(0), &Macro);
  auto Back = TRecordedMacro::LoadFromFile(Macro.FileName());
  EXPECT_EQ(Back->Name(), Macro.Name());
  EXPECT_EQ(Back->Events(), Events);
  // Saved once: the events are gone.
  EXPECT_TRUE(Recorder.Events().empty());
}

TEST_F(TMacroRecorderTest, ARecordingSavedInTheSameSecondKeepsTheEarlierFiles) {
  // Written after SetUp loaded the library, so this name is taken on disk but unknown to the
  // library. The first save therefore becomes "_2".
  AppData.Write("Macros/2024-05-01_14.03.07.kivomac", "Name=earlier\r\n");
  RecordOneMove({1, 1});
  Recorder.SaveRecording(When);
  // A macro whose file vanished still holds "_2".
  ASSERT_TRUE(QFile::remove(Library.At(0)->FileName()));
  RecordOneMove({2, 2});
  // "_2" is now free on disk but held by a macro in the library, so a name must be free in both
  // places. That leaves "_3".
  TRecordedMacro& Third = Recorder.SaveRecording(When);
  EXPECT_EQ(QFileInfo(Library.At(0)->FileName()).fileName(), "2024-05-01_14.03.07_2.kivomac");
  EXPECT_EQ(QFileInfo(Third.FileName()).fileName(), "2024-05-01_14.03.07_3.kivomac");
  EXPECT_EQ(AppData.Read("Macros/2024-05-01_14.03.07.kivomac"), "Name=earlier\r\n");
  EXPECT_EQ(Files(), (QStringList{"2024-05-01_14.03.07.kivomac", "2024-05-01_14.03.07_3.kivomac"}));
  // The earlier file was never loaded, so the library counts just the two saved macros.
  EXPECT_EQ(Library.Count(), 2u);
}

TEST_F(TMacroRecorderTest, AFailedSaveAddsNothingAndKeepsTheEvents) {
  RecordOneMove({1, 1});
  // The macro folder cannot be made again where a file stands.
  ASSERT_TRUE(QDir(AppData.MacrosFolder()).removeRecursively());
  // A plain file at the folder's path makes creating the folder fail.
  AppData.Write("Macros", "not a folder");
  EXPECT_THROW(Recorder.SaveRecording(When), EKivoError);
  EXPECT_EQ(Library.Count(), 0u);
  // The events may be let go only after the file is written and the macro added, or a failed save
  // would lose the recording.
  EXPECT_EQ(Recorder.Events(), (TEvents{{0, mekMove, 1, 1, -1}}));
  // Once the folder can be had again, the same events save.
  ASSERT_TRUE(QFile::remove(AppData.MacrosFolder()));
  EXPECT_EQ(Recorder.SaveRecording(When).Events(), (TEvents{{0, mekMove, 1, 1, -1}}));
  // No suffix: the failed attempt left neither a file nor a library entry that holds the name.
  EXPECT_EQ(Files(), QStringList{"2024-05-01_14.03.07.kivomac"});
}

TEST_F(TMacroRecorderTest, OnlyAFinishedRecordingWithEventsCanBeSaved) {
  // Idle, but with nothing recorded yet. Misuse throws std::logic_error, unlike the EKivoError of
  // a failed write.
  EXPECT_THROW(Recorder.SaveRecording(When), std::logic_error);
  Begin();
  Hook.Emit(Moved, {1, 1});
  // There is an event now, but the recording still runs, and its list may still grow.
  EXPECT_THROW(Recorder.SaveRecording(When), std::logic_error);
  EXPECT_EQ(Library.Count(), 0u);
  EXPECT_TRUE(Files().isEmpty());
}

}  // namespace
