// Closing the window: a running session or recording is stopped, the close
// always goes ahead, and the settings are written when the window goes.
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "support/WindowTest.h"
#include "widgets/TSpinEdit.h"

namespace {

using TLifecycleTest = TWindowTest;

TEST_F(TLifecycleTest, ClosingDuringASessionSaysClosingAndSavesTheSettings) {
  TFrmMain& F = Create();
  F.show();
  // 250 differs from the start value 100, so finding it in the file later proves that the value
  // came from the control.
  Control<TSpinEdit>("seMillis").SetValue(250);
  ControlOf<QPushButton>(F, "btnStart").click();
  ASSERT_TRUE(F.IsRunning());
  Fake.Clock.Advance(1000);
  EXPECT_TRUE(F.close());
  EXPECT_FALSE(F.IsRunning());
  EXPECT_TRUE(ControlOf<QLabel>(F, "Label1").text().startsWith("Closing"))
      << ControlOf<QLabel>(F, "Label1").text().toStdString();
  EXPECT_FALSE(F.IsCompactUiActive());
  // Closing hides the window and ends the session but writes nothing yet. The file appears when
  // the form is destroyed, which is why it is read after the reset.
  EXPECT_FALSE(QFileInfo::exists(AppData.SettingsFile()));
  Form.reset();
  const QByteArray Settings = AppData.Read("settings.ini");
  EXPECT_TRUE(Settings.contains("ms=250")) << Settings.toStdString();
}

TEST_F(TLifecycleTest, ClosingWhenIdleChangesNothing) {
  TFrmMain& F = Create();
  F.show();
  EXPECT_TRUE(F.close());
  EXPECT_EQ(ControlOf<QLabel>(F, "Label1").text(), "Ready");
  EXPECT_TRUE(Fake.Dialogs.Errors.isEmpty());
}

TEST_F(TLifecycleTest, ClosingDuringARecordingSavesItBeforeTheSettings) {
  TFrmMain& F = Create();
  F.show();
  ControlOf<QRadioButton>(F, "rbMacros").click();
  ControlOf<QPushButton>(F, "btnCreateMacros").click();
  ASSERT_TRUE(F.IsWaitingForRecordStart());
  // The hotkey ends the wait and begins the recording at once, so no countdown has to run through.
  Fake.Hotkeys.Fire(StartMacrosHotkeyId);
  ASSERT_TRUE(F.IsRecording());
  Fake.Clock.Advance(100);
  Fake.MouseHook.Emit(TMouseEventKind::mkMove, {10, 20});
  Fake.Clock.Advance(100);
  // The press has no release, so the window closes while the button is still held down. The
  // recording must still end up as one macro, in memory and on disk.
  Fake.MouseHook.Emit(TMouseEventKind::mkPress, {10, 20}, TMouseButton::mbLeft);
  EXPECT_TRUE(F.close());
  EXPECT_FALSE(F.IsRecording());
  EXPECT_FALSE(Fake.MouseHook.Installed());
  ASSERT_EQ(F.Macros().size(), 1u);
  EXPECT_FALSE(F.IsCompactUiActive());
  EXPECT_EQ(QDir(AppData.MacrosFolder()).entryList({"*.kivomac"}, QDir::Files).size(), 1);
  Form.reset();
  EXPECT_TRUE(AppData.Read("settings.ini").contains("mode=2"));
}

TEST_F(TLifecycleTest, ClosingDuringTheCountdownBeginsNoRecording) {
  TFrmMain& F = Create();
  F.show();
  ControlOf<QRadioButton>(F, "rbMacros").click();
  ControlOf<QPushButton>(F, "btnCreateMacros").click();
  ASSERT_TRUE(F.IsWaitingForRecordStart());
  // Taken before closing, so that the last check also catches a hook that was installed and
  // removed again in between.
  const int Installs = Fake.MouseHook.Installs;
  EXPECT_TRUE(F.close());
  // The form still exists after close(), so a late timer tick or the hotkey could reach it. Both
  // are tried, and neither may begin a recording.
  Fake.Clock.Advance(20'000);
  Fake.Hotkeys.Fire(StartMacrosHotkeyId);
  EXPECT_FALSE(F.IsRecording());
  EXPECT_FALSE(Fake.MouseHook.Installed());
  EXPECT_EQ(Fake.MouseHook.Installs, Installs);
}

// A failure while stopping does not keep the window open; it is shown.
TEST_F(TLifecycleTest, ASettingsFileThatCannotBeWrittenIsReportedAtDestruction) {
  // The window is created first, so the folder affects the writing at the end and not the start.
  Create();
  // A folder in the place of the file: the write is refused.
  QDir().mkpath(AppData.SettingsFile());
  Form.reset();
  // Has to hold before the first entry is read on the next line.
  ASSERT_EQ(Fake.Dialogs.Errors.size(), 1);
  EXPECT_TRUE(Fake.Dialogs.Errors[0].startsWith("Unable to write to"))
      << Fake.Dialogs.Errors[0].toStdString();
}

}  // namespace
