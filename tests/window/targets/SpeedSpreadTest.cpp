// The speed box and the spread as the user meets them: stored values, typed
// values, and what playback and coordinate clicks send with them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "macros/RecordedMacro.h"
#include "support/WindowTest.h"
#include "widgets/TSpinEdit.h"
#include "window/TPlaybackSpeedBox.h"

namespace {

// Starts the main window on a written settings file and one stored macro, then compares its speed
// box, spread controls and sent inputs with what those files ask for. CreateWith writes both files
// before it makes the form, so the values reach the controls through the program's own loading.
// Play presses the start button and moves the fake clock on one millisecond at a time until the
// session ends. StartMs is taken just before the press, so sent inputs can be compared by their
// offset from the start.
class TSpeedSpreadTest : public TWindowTest {
 protected:
  TFrmMain& CreateWith(const QByteArray& ASettings,
                       const std::vector<TMacroMouseEvent>& AEvents = {}) {
    // An empty ASettings leaves the settings file unwritten, so the form starts without one. The
    // macro is written in either case.
    if (!ASettings.isEmpty()) AppData.Write("settings.ini", ASettings);
    TRecordedMacro Macro;
    Macro.SetName(QStringLiteral("M"));
    Macro.Events() = AEvents;
    AppData.Write("Macros/m.kivomac", Macro.SaveToBytes());
    return Create();
  }
  // Starts as the button does and lets time run until the session ends.
  void Play(std::int64_t ALimitMs = 100'000) {
    // Drops inputs of earlier steps, so a test counts only those of this session.
    Fake.Input.Clear();
    StartMs = Fake.Clock.NowMs();
    Control<QPushButton>("btnStart").click();
    Fake.Clock.Advance(0);
    // The limit also ends the loop, so a session that never stops makes the checks fail instead of
    // hanging the test.
    for (std::int64_t I = 0; I < ALimitMs && Form->IsRunning(); ++I) Fake.Clock.Advance(1);
  }
  std::int64_t StartMs = 0;
};

// Stored speeds count from 10 to 1000, both ends included. Anything else becomes 100, not the
// nearest limit: 9 shows 100%, not 10%.
TEST_F(TSpeedSpreadTest, AStoredSpeedIsShownAndAnOddOneIsTheNormalSpeed) {
  const struct {
    const char* Stored;
    const char* Shown;
  } Cases[] = {
      {"400", "400%"}, {"25", "25%"}, {"137", "137%"}, {"10", "10%"},   {"1000", "1000%"},
      {"9", "100%"},   {"1001", "100%"}, {"-50", "100%"}, {"fast", "100%"}, {"", "100%"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Stored);
    TFrmMain& F = CreateWith(QByteArray("[Playback]\nspeedPercent=") + Case.Stored + "\n");
    EXPECT_EQ(ControlOf<TPlaybackSpeedBox>(F, "cbSpeed").currentText(),
              QString::fromLatin1(Case.Shown));
    // Ends this case's form before the next case writes its own settings file.
    Form.reset();
  }
}

// A typed number is moved to the nearest limit, unlike a stored one: 5 becomes 10 and 9999 becomes
// 1000. Only an empty text falls back to 100.
TEST_F(TSpeedSpreadTest, ATypedSpeedIsTakenAndKeptInItsRange) {
  TFrmMain& F = CreateWith("[Target]\nmode=2\n");
  auto& Speed = ControlOf<TPlaybackSpeedBox>(F, "cbSpeed");
  const struct {
    const char* Typed;
    std::int32_t Percent;
    const char* Shown;
  } Cases[] = {
      {"250", 250, "250%"}, {" 75 %", 75, "75%"}, {"5", 10, "10%"},
      {"9999", 1000, "1000%"}, {"", 100, "100%"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Typed);
    Speed.lineEdit()->setText(QString::fromLatin1(Case.Typed));
    // Percent() already gives the corrected value while the edit still holds the raw text; the
    // text itself is put right on editingFinished.
    EXPECT_EQ(Speed.Percent(), Case.Percent);
    // setText does not raise this signal, which Qt sends on Enter or loss of focus, so it is
    // raised by hand.
    emit Speed.lineEdit()->editingFinished();
    EXPECT_EQ(Speed.currentText(), QString::fromLatin1(Case.Shown));
  }
  // The list offers the usual choices.
  QStringList Items;
  // Typed values such as 75 and 250 must not have joined the list.
  for (int I = 0; I < Speed.count(); ++I) Items << Speed.itemText(I);
  EXPECT_EQ(Items, (QStringList{"25%", "50%", "100%", "200%", "400%"}));
}

TEST_F(TSpeedSpreadTest, APlaybackAtAnotherSpeedAndItsNextStartSaved) {
  TFrmMain& F = CreateWith("[Target]\nmode=2\n[Repeat]\nuntilStopped=0\ncount=2\n",
                           {{1000, mekMove, 1, 2, -1}, {1600, mekDown, 3, 4, 0}});
  Control<QListWidget>("lbMacroses").setCurrentRow(0);
  ControlOf<TPlaybackSpeedBox>(F, "cbSpeed")
      .setCurrentIndex(ControlOf<TPlaybackSpeedBox>(F, "cbSpeed").findText("400%"));
  Play();
  // At 400% the recorded times are divided by four: 1000 gives 250 and 1600 gives 400. The second
  // round starts where the first ended, so its times are 400 + 250 = 650 and 400 + 400 = 800. The
  // macro has no release of its own; the one at 800 comes with the end of the session.
  std::vector<TSentAt> Expected = {{250, TSentInput::Move(1, 2)},
                                   {400, TSentInput::Move(3, 4)},
                                   {400, TSentInput::Press(TMouseButton::mbLeft)},
                                   {650, TSentInput::Move(1, 2)},
                                   {800, TSentInput::Move(3, 4)},
                                   {800, TSentInput::Press(TMouseButton::mbLeft)},
                                   {800, TSentInput::Release(TMouseButton::mbLeft)}};
  EXPECT_EQ(Fake.Input.SentSince(StartMs), Expected);
  EXPECT_EQ(F.ClicksDone(), 2u);
  Form.reset();
  EXPECT_TRUE(AppData.Read("settings.ini").contains("[Playback]\nspeedPercent=400\n"));
}

TEST_F(TSpeedSpreadTest, CoordinateClicksAreSpreadOnTheDesktop) {
  TFrmMain& F = CreateWith("[Target]\nmode=1\n[Coords]\nx=3\ny=500\n[Spread]\npx=10\n"
                           "[Repeat]\nuntilStopped=0\ncount=50\n");
  EXPECT_EQ(ControlOf<TSpinEdit>(F, "seSpread").Value(), 10);
  EXPECT_TRUE(ControlOf<TSpinEdit>(F, "seSpread").isEnabled());
  EXPECT_FALSE(ControlOf<QCheckBox>(F, "chkSpreadMoves").isEnabled());
  Play();
  int Moves = 0;
  for (const TSentInput& Input : Fake.Input.Inputs()) {
    if (Input.Kind != TSentInput::siMove) continue;
    ++Moves;
    const std::int64_t Dx = Input.Point.X - 3, Dy = Input.Point.Y - 500;
    // A radius of 10 means a squared distance of at most 100: an offset of (7, 7) gives 98 and
    // passes, (8, 7) gives 113 and fails.
    EXPECT_LE(Dx * Dx + Dy * Dy, 100);
    // With x=3 the spread alone could reach -7, so this shows that points are kept on the desktop.
    EXPECT_GE(Input.Point.X, 0);  // the desktop's left edge
  }
  EXPECT_EQ(Moves, 50);
}

TEST_F(TSpeedSpreadTest, TheControlsFollowTheTarget) {
  TFrmMain& F = CreateWith({});
  const struct {
    const char* Target;
    bool Spread, MovesToo, Speed;
  } Cases[] = {
      {"rbCurrentCursorPosition", false, false, false},
      {"rbCoordinates", true, false, false},
      {"rbMacros", true, true, true},
  };
  // One form goes through all three targets, so each step starts from the state the one before it
  // left.
  for (const auto& Case : Cases) {
    ControlOf<QRadioButton>(F, Case.Target).click();
    SCOPED_TRACE(ControlOf<QRadioButton>(F, Case.Target).objectName().toStdString());
    EXPECT_EQ(ControlOf<TSpinEdit>(F, "seSpread").isEnabled(), Case.Spread);
    EXPECT_EQ(ControlOf<QLabel>(F, "lblSpread").isEnabled(), Case.Spread);
    EXPECT_EQ(ControlOf<QCheckBox>(F, "chkSpreadMoves").isEnabled(), Case.MovesToo);
    EXPECT_EQ(ControlOf<TPlaybackSpeedBox>(F, "cbSpeed").isEnabled(), Case.Speed);
  }
}

}  // namespace
