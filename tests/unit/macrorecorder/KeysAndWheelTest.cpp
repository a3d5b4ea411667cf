// The recorder's rules for the wheel and the keyboard: the wheel always,
// keys only when asked for, repeat folded, and neither the hotkey that
// started the recording nor the one that stopped it in the macro.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

#include "TRecorderOnFakes.h"
#include "macros/TMacroRecorder.h"
#include "support/FakePlatform.h"
#include "support/QtApp.h"
#include "support/TempAppData.h"

namespace {

using TEvents = std::vector<TMacroMouseEvent>;

constexpr TKeyCode Ctrl = 29;
constexpr TKeyCode A = 30;
constexpr TKeyCode F8 = 66;

// One hook event, AMs after the start of the recording.
struct THookStep {
  // Counted from the start of the recording, not from the clock's zero; Record turns it into a
  // tick count.
  std::int64_t Ms;
  TMouseEvent Event;
};

// The left button and the time 0 are fillers: Kind and Key describe a key event, and Record
// overwrites the time. The default point is the cursor's starting place.
THookStep KeyDown(std::int64_t AMs, TKeyCode ACode, TPoint APoint = {100, 200}) {
  TMouseEvent Event{TMouseEventKind::mkKeyDown, TMouseButton::mbLeft, APoint, 0};
  Event.Key = ACode;
  return {AMs, Event};
}
THookStep KeyUp(std::int64_t AMs, TKeyCode ACode, TPoint APoint = {100, 200}) {
  THookStep Step = KeyDown(AMs, ACode, APoint);
  Step.Event.Kind = TMouseEventKind::mkKeyUp;
  return Step;
}
THookStep Wheel(std::int64_t AMs, TScrollAxis AAxis, std::int32_t AAmount,
                TPoint APoint = {100, 200}) {
  TMouseEvent Event{TMouseEventKind::mkWheel, TMouseButton::mbLeft, APoint, 0};
  Event.Axis = AAxis;
  Event.Amount = AAmount;
  return {AMs, Event};
}
THookStep Move(std::int64_t AMs, TPoint APoint) {
  return {AMs, TMouseEvent{TMouseEventKind::mkMove, TMouseButton::mbLeft, APoint, 0}};
}

constexpr auto Vertical = TScrollAxis::saVertical;
constexpr auto Horizontal = TScrollAxis::saHorizontal;

// One recorder serves all rows of a table, so each row after the first also checks that held keys
// and the last position do not leak in from the recording before it.
class TRecorderKeysTest : public ::testing::Test, protected TRecorderOnFakes {
 protected:
  void SetUp() override {
    EnsureQtApp();
    Library.Load(AppData.MacrosFolder());
  }
  // Records ASteps (the cursor starting at (100, 200)) and stops.
  TEvents Record(const std::vector<THookStep>& ASteps) {
    // EXPECT rather than ASSERT: gtest's fatal macros return without a value, which a function
    // returning TEvents cannot do.
    EXPECT_EQ(Recorder.BeginRecording(), TMacroRecorder::srStarted);
    const std::int64_t StartMs = Clock.NowMs();
    for (const THookStep& Step : ASteps) {
      TMouseEvent Event = Step.Event;
      // The clock stands still while the steps are sent, so the expected offsets can come from
      // this stamp alone. The sum is taken in 32 bits and may wrap, as a tick count does.
      Event.TimeMs = Clock.TickBase + static_cast<std::uint32_t>(StartMs + Step.Ms);
      Hook.Emit(Event);
    }
    Recorder.EndRecording();
    // Read after the stop, because a key still down at that point must have lost its press by now.
    return Recorder.Events();
  }
};

// Folding a release and a press of one time needs three things. The key must have gone down
// earlier: down 10, up 700, down 700, up 800 leaves 10 and 800, while down, up, down, up all at 10
// stay four events. The two must share their time: up 500, down 510 is typing. And nothing may
// come between them: up A 900, down Ctrl 900, down A 900 keeps both.
TEST_F(TRecorderKeysTest, TheRules) {
  const struct {
    const char* Name;
    bool KeysRecorded;
    // Makes the fake hook deliver keys nobody asked for, so the recorder's own filter is tested
    // and not just its request to the hook.
    bool HookSendsKeysAnyway;
    // A key event carries its point but neither causes a move nor changes the remembered position.
    // In the stop row the pointer goes to (150, 250), A is typed at (100, 200), and the wheel at
    // (150, 250) still needs no move before it. A wheel turn of 0 leaves the position alone too:
    // after the one at (310, 400), the turn at (300, 400) adds no move.
    std::vector<THookStep> Steps;
    // Each event is offset, kind, x, y and a last value that depends on the kind: the key code,
    // the signed wheel amount, or -1 for a move. Codes 0 and 768 are dropped while 767 is kept,
    // which pins the upper end of the accepted range.
    TEvents Expected;
  } Cases[] = {
      {"keyboard off: no keys, the wheel all the same", false, false,
       {KeyDown(10, A), Wheel(20, Vertical, 120), KeyUp(30, A)},
       {{20, mekWheel, 100, 200, 120}}},
      {"keyboard off, keys from the hook unasked", false, true,
       {KeyDown(10, A), Wheel(20, Vertical, 120), KeyUp(30, A)},
       {{20, mekWheel, 100, 200, 120}}},
      {"a press and its release, at the pointer", true, false,
       {KeyDown(10, A, {5, 6}), KeyUp(30, A, {7, 8})},
       {{10, mekKeyDown, 5, 6, A}, {30, mekKeyUp, 7, 8, A}}},
      {"auto-repeat is one press", true, false,
       {KeyDown(10, A), KeyDown(40, A), KeyDown(70, A), KeyUp(90, A), KeyDown(120, A),
        KeyUp(130, A)},
       {{10, mekKeyDown, 100, 200, A}, {90, mekKeyUp, 100, 200, A},
        {120, mekKeyDown, 100, 200, A}, {130, mekKeyUp, 100, 200, A}}},
      {"a repeat as X11 gives it: a release and a press of one time", true, false,
       {KeyDown(10, A), KeyUp(700, A), KeyDown(700, A), KeyUp(740, A), KeyDown(740, A),
        KeyUp(800, A)},
       {{10, mekKeyDown, 100, 200, A}, {800, mekKeyUp, 100, 200, A}}},
      {"a key typed twice in one millisecond by a program", true, false,
       {KeyDown(10, A), KeyUp(10, A), KeyDown(10, A), KeyUp(10, A)},
       {{10, mekKeyDown, 100, 200, A}, {10, mekKeyUp, 100, 200, A},
        {10, mekKeyDown, 100, 200, A}, {10, mekKeyUp, 100, 200, A}}},
      {"a press after the release, later or after another event, is a press", true, false,
       {KeyDown(10, A), KeyUp(500, A), KeyDown(510, A), KeyUp(900, A), KeyDown(900, Ctrl),
        KeyDown(900, A), KeyUp(910, A), KeyUp(920, Ctrl)},
       {{10, mekKeyDown, 100, 200, A}, {500, mekKeyUp, 100, 200, A},
        {510, mekKeyDown, 100, 200, A}, {900, mekKeyUp, 100, 200, A},
        {900, mekKeyDown, 100, 200, Ctrl}, {900, mekKeyDown, 100, 200, A},
        {910, mekKeyUp, 100, 200, A}, {920, mekKeyUp, 100, 200, Ctrl}}},
      {"the start hotkey's release is left out", true, false,
       {KeyUp(5, F8), KeyUp(6, Ctrl), KeyDown(10, A), KeyUp(20, A)},
       {{10, mekKeyDown, 100, 200, A}, {20, mekKeyUp, 100, 200, A}}},
      // The record hotkey held a little long: X11 repeats its key as a
      // release and a press of one time; it is pressed anew later.
      {"a key held since before the start repeats without being recorded", true, false,
       {KeyUp(700, F8), KeyDown(700, F8), KeyUp(733, F8), KeyDown(733, F8), KeyUp(760, F8),
        KeyDown(800, A), KeyUp(810, A), KeyDown(900, F8), KeyUp(910, F8)},
       {{800, mekKeyDown, 100, 200, A}, {810, mekKeyUp, 100, 200, A},
        {900, mekKeyDown, 100, 200, F8}, {910, mekKeyUp, 100, 200, F8}}},
      // Ctrl+F8 stops it: both presses go, what came between them stays.
      {"the stop combination is left out", true, false,
       {KeyDown(10, Ctrl), Move(20, {150, 250}), KeyDown(30, A), KeyUp(40, A),
        Wheel(45, Vertical, -120, {150, 250}), KeyDown(50, F8), KeyDown(80, F8)},
       {{20, mekMove, 150, 250, -1}, {30, mekKeyDown, 100, 200, A},
        {40, mekKeyUp, 100, 200, A}, {45, mekWheel, 150, 250, -120}}},
      {"keys without a place are left out", true, false,
       {KeyDown(10, 0), KeyUp(20, 0), KeyDown(30, 768), KeyUp(40, 768), KeyDown(50, 767),
        KeyUp(60, 767)},
       {{50, mekKeyDown, 100, 200, 767}, {60, mekKeyUp, 100, 200, 767}}},
      {"the wheel elsewhere moves there first; no turn, no event", false, false,
       {Wheel(10, Vertical, -240, {300, 400}), Wheel(20, Horizontal, 60, {300, 400}),
        Wheel(30, Horizontal, 0, {310, 400}), Wheel(40, Horizontal, -1, {300, 400})},
       {{10, mekMove, 300, 400, -1}, {10, mekWheel, 300, 400, -240},
        {20, mekHWheel, 300, 400, 60}, {40, mekHWheel, 300, 400, -1}}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Hook.KeysAlways = Case.HookSendsKeysAnyway;
    // Set before Record, since the recorder tells the hook whether it wants keys when it begins.
    Recorder.SetKeysRecorded(Case.KeysRecorded);
    EXPECT_EQ(Record(Case.Steps), Case.Expected);
    // Asked of the hook before it was put in.
    EXPECT_EQ(Hook.KeysWanted(), Case.KeysRecorded);
    // The length follows the last event kept, not the last one delivered: the stop row sends F8 at
    // 80 but lasts 45 ms.
    EXPECT_EQ(Recorder.DurationMs(), Case.Expected.empty() ? 0 : Case.Expected.back().DeltaMs);
  }
}

// The stop hotkey Ctrl+Shift+X, tapped so quickly that the hook hands over
// its releases before the stop reaches the recorder.
TEST_F(TRecorderKeysTest, TheStopCombinationIsLeftOutWhenItsReleasesCameFirst) {
  constexpr TKeyCode Shift = 42, ShiftRight = 54, X = 45, Alt = 56;
  // No place is passed along with this, so the recorder has to look for keyX at its standard
  // place, 45.
  const TKeyCombination Stop{TKey::keyX, kmControl | kmShift};
  const struct {
    const char* Name;
    // The cut takes the last run of the combination, not every use of its keys: in the first row
    // Shift at 10 to 40 stays and 60 to 65 goes. Either Shift counts as kmShift, but an extra
    // modifier such as Alt makes it a different combination, so nothing is cut. Other events
    // inside or around the run, like A held from 10 to 30, keep their times.
    std::vector<THookStep> Steps;
    TEvents Expected;
  } Cases[] = {
      {"all of it released: gone, the typed Shift before it stays",
       {KeyDown(10, Shift), KeyDown(20, A), KeyUp(30, A), KeyUp(40, Shift),
        Wheel(50, Vertical, 120), KeyDown(60, Ctrl), KeyDown(61, Shift), KeyDown(62, X),
        KeyUp(63, X), KeyUp(64, Shift), KeyUp(65, Ctrl)},
       {{10, mekKeyDown, 100, 200, Shift}, {20, mekKeyDown, 100, 200, A},
        {30, mekKeyUp, 100, 200, A}, {40, mekKeyUp, 100, 200, Shift},
        {50, mekWheel, 100, 200, 120}}},
      {"the right-hand Shift, Ctrl still down: gone; a mouse event after it stays",
       {KeyDown(10, Ctrl), KeyDown(20, ShiftRight), KeyDown(30, X), KeyUp(31, X),
        Wheel(32, Vertical, -120), KeyUp(33, ShiftRight)},
       {{32, mekWheel, 100, 200, -120}}},
      {"x typed alone, or with another modifier too, is no stop",
       {KeyDown(10, X), KeyUp(20, X), KeyDown(30, Ctrl), KeyDown(31, Shift), KeyDown(32, Alt),
        KeyDown(33, X), KeyUp(34, X), KeyUp(35, Alt), KeyUp(36, Shift), KeyUp(37, Ctrl)},
       {{10, mekKeyDown, 100, 200, X}, {20, mekKeyUp, 100, 200, X},
        {30, mekKeyDown, 100, 200, Ctrl}, {31, mekKeyDown, 100, 200, Shift},
        {32, mekKeyDown, 100, 200, Alt}, {33, mekKeyDown, 100, 200, X},
        {34, mekKeyUp, 100, 200, X}, {35, mekKeyUp, 100, 200, Alt},
        {36, mekKeyUp, 100, 200, Shift}, {37, mekKeyUp, 100, 200, Ctrl}}},
      {"a key held through the stop stays",
       {KeyDown(10, A), KeyDown(20, Ctrl), KeyDown(21, Shift), KeyDown(22, X), KeyUp(23, X),
        KeyUp(24, Shift), KeyUp(25, Ctrl), KeyUp(30, A)},
       {{10, mekKeyDown, 100, 200, A}, {30, mekKeyUp, 100, 200, A}}},
  };
  Recorder.SetKeysRecorded(true);
  // Set once ahead of the loop; it has to hold for every recording that follows, not just the
  // next.
  Recorder.SetStopCombination(Stop);
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(Record(Case.Steps), Case.Expected);
  }
}

// On a German layout the stop hotkey Ctrl+Shift+Z is the key at the Y's
// place (21): that is the key left out; the key at Z's standard place (44),
// a Y there, is typing.
TEST_F(TRecorderKeysTest, TheStopCombinationIsFoundWhereTheLayoutHasItsKey) {
  constexpr TKeyCode Shift = 42, YPlace = 21, ZPlace = 44;
  Recorder.SetKeysRecorded(true);
  // The explicit place wins over the key's standard one: 21 with Ctrl and Shift at 30 to 35 is
  // cut, and 44 at 10 to 20 stays.
  Recorder.SetStopCombination({TKey::keyZ, kmControl | kmShift}, YPlace);
  EXPECT_EQ(Record({KeyDown(10, ZPlace), KeyUp(20, ZPlace), KeyDown(30, Ctrl), KeyDown(31, Shift),
                    KeyDown(32, YPlace), KeyUp(33, YPlace), KeyUp(34, Shift), KeyUp(35, Ctrl)}),
            (TEvents{{10, mekKeyDown, 100, 200, ZPlace}, {20, mekKeyUp, 100, 200, ZPlace}}));
}

TEST_F(TRecorderKeysTest, AKeyHeldIntoTheNextRecordingIsNotCarriedOver) {
  Recorder.SetKeysRecorded(true);
  // A is never released, so its press is taken out at the stop although this test sets no stop
  // combination.
  Record({KeyDown(10, A)});
  EXPECT_TRUE(Recorder.Events().empty());
  // Its release in the next one has no press there.
  EXPECT_EQ(Record({KeyUp(10, A), KeyDown(20, Ctrl), KeyUp(30, Ctrl)}),
            (TEvents{{20, mekKeyDown, 100, 200, Ctrl}, {30, mekKeyUp, 100, 200, Ctrl}}));
}

TEST_F(TRecorderKeysTest, ARecordingWithKeysIsSavedForItsOwnerOnly) {
  // The mask belongs to the whole process. Fixing it at 022 makes an ordinary new file 0644
  // whatever the environment, so 0600 can only come from the saving code.
  const mode_t SavedMask = ::umask(022);
  const QDateTime When(QDate(2024, 5, 1), QTime(14, 3, 7));
  const struct {
    bool Keys;
    unsigned Mode;
  } Cases[] = {{true, 0600}, {false, 0644}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Keys);
    Recorder.SetKeysRecorded(Case.Keys);
    // The wheel turn gives the row without keys something to save; a recording with no events is
    // refused.
    Record({KeyDown(10, A), KeyUp(20, A), Wheel(30, Vertical, 120)});
    // The path is taken from the macro because both rows save under the same stamp, and the second
    // file gets a suffix.
    const QString File = Recorder.SaveRecording(When).FileName();
    // The word struct is needed, as the function stat hides the type of that name.
    struct stat Info {};
    ASSERT_EQ(::stat(QFile::encodeName(File).constData(), &Info), 0);
    // Masks off the file type bits that st_mode also holds, leaving the permissions and the
    // special bits.
    EXPECT_EQ(Info.st_mode & 07777, Case.Mode);
  }
  ::umask(SavedMask);
}

}  // namespace
