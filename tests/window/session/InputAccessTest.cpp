// A session on input the desktop must allow first: the start waits for the
// answer and says so, a refusal starts nothing, and input lost while
// clicking stops the session with a line that says why.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "i18n/Translation.h"
#include "platform/TInputAccess.h"
#include "support/EventWait.h"
#include "support/WindowTest.h"
#include "widgets/TSpinEdit.h"
#include "window/MainForm.h"

namespace {

// The fake sink that waits for the test's answer to Prepare.
class TConsentSink : public TFakeInputSink, public TInputAccess {
 public:
  using TFakeInputSink::TFakeInputSink;
  // Only queues the callback, so the window stays in its waiting state until the test calls
  // Answer.
  void Prepare(TPrepared ADone) override {
    ++Asked;
    FPending.push_back(std::move(ADone));
  }
  // Counted, and the waiting answers kept: the window must ignore them
  // itself when the sink cannot withdraw them.
  void CancelPrepare() override { ++Cancelled; }
  bool IsReady() const override { return FReady; }
  // Readiness is set before the callbacks run, so a start made from one of them already sees it.
  // The list is moved out first, because a callback may call Prepare again and add to it during
  // the loop. With nothing waiting, only the readiness changes.
  void Answer(bool AOk, const QString& AReason = QString()) {
    FReady = AOk;
    std::vector<TPrepared> Pending = std::move(FPending);
    FPending.clear();
    for (auto& Done : Pending) Done(AOk, AReason);
  }
  void Lose(TInputFailure AFailure) {
    // A refused position leaves the input usable, so the sink stays ready; after the other
    // failures the next start has to ask again.
    FReady = AFailure == TInputFailure::ifPositionRefused;
    // The text is deliberately unlike the expected status lines, which shows that the window picks
    // its own words by the kind of failure.
    OnFailure(AFailure, QStringLiteral("the sink's own words"));
  }
  int Asked = 0;
  int Cancelled = 0;

 private:
  bool FReady = false;
  std::vector<TPrepared> FPending;
};

class TInputAccessTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    Sink = std::make_unique<TConsentSink>(Fake.Clock);
    const TPlatform P = Fake.Platform();
    // Filled by position, so the order must match the members of TPlatform. Everything but the
    // sink comes from the fake platform, and Access points to the same sink object, so the input
    // and the permission for it stay together.
    TPlatform WithConsent{*Sink,       P.Pointer,   P.Screens, P.Hotkeys, P.KeyNames,
                          P.Clock,     P.Placement, P.UserStore, P.Dialogs, P.Shell,
                          P.MouseHook};
    WithConsent.Access = Sink.get();
    Form = std::make_unique<TFrmMain>(WithConsent);
    Form->show();
    // A tick every 10 ms, which the counts in the tests rely on.
    Control<TSpinEdit>("seMillis").SetValue(10);
  }
  void TearDown() override {
    TWindowTest::TearDown();
    // Released last, because the window was handed this very object and may use it until the base
    // has torn down.
    Sink.reset();
  }
  QString Status() const { return Control<QLabel>("Label1").text(); }
  // Counts left presses only, so one single click adds one however many moves and releases go with
  // it.
  std::size_t Presses() const {
    std::size_t N = 0;
    for (const TSentInput& I : Sink->Inputs())
      if (I == TSentInput::Press(TMouseButton::mbLeft)) ++N;
    return N;
  }
  std::unique_ptr<TConsentSink> Sink;
};

TEST_F(TInputAccessTest, TheStartWaitsForTheDesktopThenRunsAsUsual) {
  Control<QPushButton>("btnStart").click();
  EXPECT_EQ(Status(), "Waiting for the desktop to allow input...");
  EXPECT_FALSE(Form->IsRunning());
  // A second start while the desktop asks asks nothing more.
  Control<QPushButton>("btnStart").click();
  EXPECT_EQ(Sink->Asked, 1);
  Fake.Clock.Advance(100);
  // Ten intervals have passed, yet nothing may be sent before the answer.
  EXPECT_EQ(Presses(), 0u);
  Sink->Answer(true);
  EXPECT_TRUE(Form->IsRunning());
  EXPECT_TRUE(Form->IsCompactUiActive());
  Fake.Clock.Advance(35);
  // Ticks at 10, 20 and 30 ms after the answer make three presses in 35 ms; the time spent waiting
  // doesn't count.
  EXPECT_EQ(Presses(), 3u);
  // Once allowed, a later start asks no more.
  Control<QPushButton>("btnStop").click();
  Control<QPushButton>("btnStart").click();
  EXPECT_TRUE(Form->IsRunning());
  EXPECT_EQ(Sink->Asked, 1);
}

TEST_F(TInputAccessTest, ARefusalStartsNothingAndTheNextStartAsksAgain) {
  Control<QPushButton>("btnStart").click();
  Sink->Answer(false, QStringLiteral("Input was not allowed on this desktop."));
  EXPECT_EQ(Status(), "Input not allowed: Input was not allowed on this desktop.");
  EXPECT_FALSE(Form->IsRunning());
  EXPECT_TRUE(Control<QPushButton>("btnStart").isEnabled());
  Fake.Clock.Advance(100);
  EXPECT_TRUE(Sink->Inputs().empty());
  Control<QPushButton>("btnStart").click();
  // A refusal leaves the sink not ready, so this start has to go through Prepare again.
  EXPECT_EQ(Sink->Asked, 2);
}

TEST_F(TInputAccessTest, StopWhileTheDesktopAsksCancelsTheStartEvenIfAnAnswerStillComes) {
  Control<QPushButton>("btnStart").click();
  EXPECT_FALSE(Control<QPushButton>("btnStart").isEnabled());
  ASSERT_TRUE(Control<QPushButton>("btnStop").isEnabled());
  Control<QPushButton>("btnStop").click();
  EXPECT_EQ(Status(), "Start cancelled.");
  EXPECT_EQ(Sink->Cancelled, 1);
  // The waiting state must end with the stop itself, not with the answer, which may never come.
  EXPECT_FALSE(Form->IsWaitingForInput());
  EXPECT_TRUE(Control<QPushButton>("btnStart").isEnabled());
  EXPECT_FALSE(Control<QPushButton>("btnStop").isEnabled());
  // The desktop's yes arrives after all: it starts nothing.
  Sink->Answer(true);
  // Ten intervals, enough to reveal a session started by the late answer.
  Fake.Clock.Advance(100);
  EXPECT_FALSE(Form->IsRunning());
  EXPECT_EQ(Presses(), 0u);
  EXPECT_EQ(Status(), "Start cancelled.");
  EXPECT_FALSE(Form->IsCompactUiActive());
  // A stop with nothing waiting cancels nothing.
  Control<QPushButton>("btnStop").click();
  // The stop button is disabled by now and a click on a disabled button does nothing, so the count
  // stays at 1.
  EXPECT_EQ(Sink->Cancelled, 1);
}

TEST_F(TInputAccessTest, TheCancelledStartIsToldInEveryLanguage) {
  QFile File(QStringLiteral(KIVO_SOURCE_DIR "/data/transl.dt"));
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  LoadTranslationText(File.readAll());
  ASSERT_EQ(TranslationTable.size(), 16u);
  const qsizetype Row = TranslationTable[0].indexOf(QStringLiteral("Start cancelled."));
  // Each entry of the table is one language, with its code at index 1, so a text has to stand
  // after that. A missing text gives -1 and fails here as well.
  ASSERT_GT(Row, 1);
  QStringList Shown;
  for (std::int32_t Language = 0; Language < 16; ++Language) {
    CurrentLanguageIndex = Language;
    const QString Code = TranslationTable[std::size_t(Language)][1];
    SCOPED_TRACE(Code.toStdString());
    Control<QPushButton>("btnStart").click();
    ASSERT_TRUE(Form->IsWaitingForInput());
    // Stopped by hotkey this time, and no start is ever answered, so each round begins with
    // nothing running.
    Fake.Hotkeys.Fire(StopHotkeyId);
    EXPECT_EQ(Status().toStdString(), TranslationTable[std::size_t(Language)][Row].toStdString());
    EXPECT_FALSE(Status().isEmpty());
    Shown << Status();
  }
  // A text repeated between two languages, such as one left in English, would make the list
  // shorter than 16.
  Shown.removeDuplicates();
  ASSERT_EQ(Shown.size(), 16);  // a text of its own in each language
  EXPECT_EQ(Shown[1].toStdString(), "Start abgebrochen.");
  EXPECT_FALSE(Form->IsRunning());
}

TEST_F(TInputAccessTest, InputLostWhileClickingStopsTheSessionWithItsReason) {
  const struct {
    TInputFailure Failure;
    const char* Status;
  } Cases[] = {
      {TInputFailure::ifSessionClosed, "Stopped: the desktop ended the input session."},
      {TInputFailure::ifConnectionLost, "Stopped: the connection to the desktop's input was lost."},
      {TInputFailure::ifPositionRefused,
       "Stopped: the target lies on no screen the desktop shares."},
  };
  // The refused position comes last, as it alone leaves the sink ready; after the other two, the
  // next start waits for Answer again.
  for (const auto& Case : Cases) {
    Control<QPushButton>("btnStart").click();
    Sink->Answer(true);
    ASSERT_TRUE(Form->IsRunning());
    // Past the first tick at 10 ms and before the second at 20, so the input is lost in the middle
    // of a session.
    Fake.Clock.Advance(15);
    Sink->Lose(Case.Failure);
    // The stop may come through the event loop and not within Lose, so the test lets events run
    // until it does.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !Form->IsRunning(); }));
    EXPECT_EQ(Status().toStdString(), Case.Status);
    EXPECT_TRUE(Control<QPushButton>("btnStart").isEnabled());
    EXPECT_FALSE(Form->IsCompactUiActive());
    const std::size_t Sent = Sink->Inputs().size();
    // Time for ten more ticks, none of which may send anything.
    Fake.Clock.Advance(100);
    EXPECT_EQ(Sink->Inputs().size(), Sent);
  }
}

}  // namespace
