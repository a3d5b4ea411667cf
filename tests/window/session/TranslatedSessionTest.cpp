// Session texts in another language: each text is translated when shown
// and the count is appended untranslated.
#include <QFile>

#include "SessionFixture.h"
#include "i18n/Translation.h"
#include "support/Controls.h"

namespace {

// Runs sessions with the German texts loaded and compares what the window shows: status, caption,
// dialog and hotkey line. The translation table and language index are globals, so SetUp loads
// them after the window exists and TearDown puts them back for the tests that follow.
class TTranslatedSession : public TSessionTest {
 protected:
  void SetUp() override {
    TSessionTest::SetUp();
    QFile File(QStringLiteral(KIVO_SOURCE_DIR "/data/transl.dt"));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    LoadTranslationText(File.readAll());
    CurrentLanguageIndex = 1;  // the second column: German
  }
  void TearDown() override {
    CurrentLanguageIndex = 0;
    TranslationTable.clear();
    TSessionTest::TearDown();
  }
};

TEST_F(TTranslatedSession, StatusCaptionAndDialogTextsAreTranslated) {
  SetRepeat(2);
  ControlOf<QPushButton>(*Form, "btnStart").click();
  EXPECT_EQ(Status(), QString::fromUtf8("Gestartet"));
  EXPECT_EQ(Form->windowTitle(), QString::fromUtf8("  Läuft... Zum Stoppen Shift+Ctrl+X drücken"));
  // With the default interval of 100 ms the two clicks are done by 200 ms.
  Fake.Clock.Advance(300);
  EXPECT_EQ(Status(), QString::fromUtf8("Wiederholungen abgeschlossen. Ausgeführte Klicks: 2"));

  ControlOf<QPushButton>(*Form, "btnStart").click();
  Fake.Hotkeys.Fire(StopHotkeyId);
  // No time passed between start and stop, hence the count of 0.
  EXPECT_EQ(Status(), QString::fromUtf8("Per Tastenkürzel gestoppt. Ausgeführte Klicks: 0"));

  ControlOf<QRadioButton>(*Form, "rbMacros").click();
  ControlOf<QPushButton>(*Form, "btnStart").click();
  // No macro is selected, so the start ends in a message.
  ASSERT_EQ(Fake.Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Fake.Dialogs.Shown[0].Text,
            QString::fromUtf8("Bitte ein Makro zum Abspielen auswählen."));

  EXPECT_EQ(Form->HotkeyLineText(),
            QString::fromUtf8("Tastenkürzel — Start: Shift+Ctrl+S  |  Stopp: Shift+Ctrl+X"));
}

}  // namespace
