// Saving settings.ini when the window goes: what is written, what a
// hand-edited file keeps, and a refused write.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QRadioButton>

#include <sys/stat.h>

#include "support/SettingsFixture.h"
#include "macros/RecordedMacro.h"
#include "platform/files/TWriteFaults.h"
#include "support/Controls.h"
#include "widgets/TSpinEdit.h"
#include "window/SettingBindings.h"

namespace {

// Most tests here run the whole path from file to window to file: a settings.ini is put in place,
// creating the window loads it, and destroying the window saves it. DestroyAndRead does the last
// step and returns the file's bytes, so what a test wants to see in the controls must be checked
// before that call. Texts are compared in full, which makes order, spacing and line ends part of
// the expected result. Error boxes are collected in Fake.Dialogs.Errors. The last test needs no
// window and compares the table of bindings with the schema.
QByteArray StartSettingsFrom(const char* ASection) {
  const QByteArray All(StartSettings);
  // A section that is not in the text gives index -1, for which mid returns the whole text, so a
  // mistyped name makes the comparison fail.
  return All.mid(All.indexOf(ASection));
}

struct TKeepCase {
  // Becomes part of the gtest name, so it may hold only letters, digits and underscores, and must
  // differ from the other cases.
  const char* Name;
  QByteArray Before;
  QByteArray After;
};

// In the first case the section and key match in any letter case: the header stays as typed, while
// " MS = 0x1F " comes back as "ms=31". Missing keys are added at the end of their section, before
// the blank line, and missing sections after the last one. In the second case the added lines take
// over the file's CRLF. The replace of "mode=0" minds case, so it cannot touch a key such as
// startMode.
const TKeepCase KeepCases[] = {
    {"CommentsAndUnknownKeys",
     "; my settings\n[interval]\n MS = 0x1F \ncustom=keep\n\n[Unknown]\na=b\n",
     "; my settings\n[interval]\nms=31\ncustom=keep\nh=0\nm=0\ns=0\njitterEnabled=0\njitterMs=0\n"
     "\n[Unknown]\na=b\n[Target]\nmode=0\n" +
         StartSettingsFrom("[Repeat]")},
    {"ByteOrderMarkAndCrLf", "\xEF\xBB\xBF[Target]\r\nmode=1\r\n",
     "\xEF\xBB\xBF" + QByteArray(StartSettings).replace("mode=0", "mode=1").replace("\n", "\r\n")},
};

class TSaveKeepsContentTest : public TSettingsTest,
                              public testing::WithParamInterface<TKeepCase> {};

TEST_P(TSaveKeepsContentTest, HandEditedFileSurvivesSave) {
  CreateWith(GetParam().Before);
  EXPECT_EQ(DestroyAndRead().toStdString(), GetParam().After.toStdString());
  EXPECT_TRUE(Fake.Dialogs.Errors.isEmpty());
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(QDir(AppData.DataFolder()).entryList(QDir::Files | QDir::Hidden),
            QStringList{"settings.ini"});
}

INSTANTIATE_TEST_SUITE_P(Cases, TSaveKeepsContentTest, testing::ValuesIn(KeepCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TSettingsTest, ChangesInTheWindowReachTheNextStart) {
  TFrmMain& F = Create();
  Control<TSpinEdit>("seMillis").SetValue(250);
  Control<QCheckBox>("chkJitter").setChecked(true);
  Control<QRadioButton>("rbRepeatCount").setChecked(true);
  Control<QComboBox>("cbClickType").setCurrentIndex(2);
  ControlOf<QRadioButton>(F, "rbCoordinates").setChecked(true);
  // Called only for its effect: the window saves as it goes. F refers to a destroyed window from
  // here on.
  DestroyAndRead();

  TFrmMain& G = Create();
  EXPECT_EQ(Control<TSpinEdit>("seMillis").Value(), 250);
  EXPECT_TRUE(Control<QCheckBox>("chkJitter").isChecked());
  // The enabled checks show that loading also ran the rules that tie one control to another, and
  // did not merely set values.
  EXPECT_TRUE(Control<TSpinEdit>("seJitterMs").isEnabled());
  EXPECT_TRUE(Control<QRadioButton>("rbRepeatCount").isChecked());
  EXPECT_TRUE(Control<TSpinEdit>("seRepeat").isEnabled());
  EXPECT_EQ(Control<QComboBox>("cbClickType").currentIndex(), 2);
  EXPECT_TRUE(Control<TSpinEdit>("seHoldMs").isEnabled());
  EXPECT_TRUE(ControlOf<QRadioButton>(G, "rbCoordinates").isChecked());
  EXPECT_TRUE(ControlOf<TSpinEdit>(G, "edtCoordX").isEnabled());
}

// A refused or failed write reaches the error box with the file's full
// path, and the file stays as it was.
struct TRefusedCase {
  const char* Name;
  // The file itself stays writable in this case; what the folder refuses is a new file beside it,
  // which a save by rename needs.
  bool ReadOnlyFolder;
  bool ReadOnlyFile;
  int FailAtWrite;  // a full disk at that write call
  // Each write succeeds here and only the flush fails, so the save has to check that result as
  // well.
  bool FailAtFlush;
};

const TRefusedCase RefusedCases[] = {{"ReadOnlyFile", false, true, 0, false},
                                     {"ReadOnlyFolder", true, false, 0, false},
                                     {"FullDisk", false, false, 1, false},
                                     {"FullDiskAtTheFlush", false, false, 0, true}};

class TSaveRefusedTest : public TSettingsTest, public testing::WithParamInterface<TRefusedCase> {};

TEST_P(TSaveRefusedTest, ErrorReachesErrorBox) {
  // 250 differs from the start value of 100, so finding it in the window proves that the file was
  // read despite its rights.
  const QByteArray Before("[Interval]\nms=250\n");
  AppData.Write("settings.ini", Before);
  // The file and this folder have to exist before the rights are taken away, as a read-only folder
  // would refuse both.
  QDir().mkpath(AppData.MacrosFolder());
  const QFile::Permissions ReadOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
  const QString Target = GetParam().ReadOnlyFolder ? AppData.DataFolder() : AppData.SettingsFile();
  if (GetParam().ReadOnlyFolder || GetParam().ReadOnlyFile) {
    // A folder needs the execute right to be entered. Without it the load would fail too, and the
    // test would no longer be about saving.
    ASSERT_TRUE(QFile::setPermissions(
        Target, GetParam().ReadOnlyFolder ? ReadOnly | QFile::ExeOwner : ReadOnly));
  }
  // Has to live until the window is destroyed, because that is when the save meets the fault.
  TWriteFaults Faults;
  Faults.FailAtWrite = GetParam().FailAtWrite;
  Faults.FailAtFlush = GetParam().FailAtFlush;

  Create();
  EXPECT_EQ(Control<TSpinEdit>("seMillis").Value(), 250);
  const QByteArray After = DestroyAndRead();
  // A folder without the write right does not let its files be deleted, so the rights are given
  // back before the test ends. ExeOwner is there because Target may be the folder.
  if (GetParam().ReadOnlyFolder || GetParam().ReadOnlyFile)
    QFile::setPermissions(Target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  // Comparing the whole list also shows that the failure is reported once and not for each key.
  EXPECT_EQ(Fake.Dialogs.Errors, QStringList{"Unable to write to " +
                                             QFileInfo(AppData.SettingsFile()).absoluteFilePath()});
  EXPECT_EQ(After.toStdString(), Before.toStdString());
  EXPECT_EQ(QDir(AppData.DataFolder()).entryList(QDir::Files | QDir::Hidden),
            QStringList{"settings.ini"});
}

INSTANTIATE_TEST_SUITE_P(Cases, TSaveRefusedTest, testing::ValuesIn(RefusedCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TSettingsTest, EveryKeyIsSavedWithOneRename) {
  AppData.Write("settings.ini", "[Interval]\nms=250\n");
  Create();
  // No fault is set; the object only counts. It is made after the window has started, so the count
  // covers the save alone.
  TWriteFaults Seen;
  const QByteArray After = DestroyAndRead();
  EXPECT_EQ(Seen.Renames, 1);
  // The section was already there with one key, so the missing ones follow directly after ms.
  EXPECT_TRUE(After.startsWith("[Interval]\nms=250\nh=0\n"));
  EXPECT_TRUE(After.contains("\n[Target]\nmode=0\n"));
}

// A FIFO in the file's place: the start neither blocks nor reads it, the
// save at the end is refused like a read-only file, and the FIFO stays.
TEST_F(TSettingsTest, AFifoAsTheFileLoadsDefaultsAndGetsTheBoxAtTheEnd) {
  // mkfifo does not create missing parent folders.
  QDir().mkpath(AppData.DataFolder());
  // Mode 0600 lets the owner read and write, so the refusal comes from the kind of file and not
  // from its rights.
  ASSERT_EQ(::mkfifo(QFile::encodeName(AppData.SettingsFile()).constData(), 0600), 0);
  TFrmMain& F = Create();
  EXPECT_EQ(Control<TSpinEdit>("seMillis").Value(), 100);
  EXPECT_TRUE(ControlOf<QRadioButton>(F, "rbCurrentCursorPosition").isChecked());
  // DestroyAndRead cannot be used here: opening a FIFO to read blocks until somebody opens it to
  // write.
  Form.reset();
  EXPECT_EQ(Fake.Dialogs.Errors, QStringList{"Unable to write to " +
                                             QFileInfo(AppData.SettingsFile()).absoluteFilePath()});
  EXPECT_FALSE(QFileInfo(AppData.SettingsFile()).isFile());
  EXPECT_TRUE(QFileInfo::exists(AppData.SettingsFile()));
}

// Every key with a value other than its start value: loading and saving it
// again gives the same file, so every key is both read and written.
struct TRoundTripCase {
  const char* Name;
  // Both the input and the expected output. A key left out would be added by the save and fail the
  // comparison.
  QByteArray File;
};

// Between them the cases give every on/off key both values, such as jitterEnabled 1 and then 0, so
// a key that ignored the file would fail in one of them.
const TRoundTripCase RoundTripCases[] = {
    {"CoordinatesTopMost",
     "[Target]\nmode=1\n"
     "[Interval]\nh=1\nm=2\ns=3\nms=4\njitterEnabled=1\njitterMs=5\n"
     "[Repeat]\nuntilStopped=0\ncount=6\n"
     "[Click]\nbutton=2\ntype=2\nholdMs=7\n"
     "[UI]\ntopMost=1\nminimizeOnStart=0\n"
     "[Delay]\nstartDelayS=8\n"
     "[HotkeyStart]\nvk=65\nmod=1\n"
     "[HotkeyStop]\nvk=66\nmod=2\n"
     "[HotkeyStartMacros]\nvk=67\nmod=12\n"
     "[Coords]\nx=99999\ny=10\n"
     "[Macros]\nselected=1\n"
     "[Playback]\nspeedPercent=250\n"
     "[Spread]\npx=12\nmovesToo=1\n"
     "[Failsafe]\nmouseMoved=0\ncorner=4\ntimeLimit=1\ntimeLimitS=86399\n"
     "[Activation]\nstartMode=2\n"
     "[Keyboard]\nrecord=1\nclickKey=1\nvk=65\nmod=6\n"},
    {"MacrosMinimize",
     "[Target]\nmode=2\n"
     "[Interval]\nh=23\nm=59\ns=59\nms=999\njitterEnabled=0\njitterMs=999\n"
     "[Repeat]\nuntilStopped=1\ncount=65535\n"
     "[Click]\nbutton=1\ntype=1\nholdMs=10000\n"
     "[UI]\ntopMost=0\nminimizeOnStart=1\n"
     "[Delay]\nstartDelayS=65535\n"
     "[HotkeyStart]\nvk=112\nmod=8\n"
     "[HotkeyStop]\nvk=-1\nmod=0\n"
     "[HotkeyStartMacros]\nvk=0\nmod=0\n"
     "[Coords]\nx=100000\ny=100000\n"
     "[Macros]\nselected=2\n"
     "[Playback]\nspeedPercent=10\n"
     "[Spread]\npx=500\nmovesToo=0\n"
     "[Failsafe]\nmouseMoved=1\ncorner=1\ntimeLimit=0\ntimeLimitS=1\n"
     "[Activation]\nstartMode=1\n"
     "[Keyboard]\nrecord=0\nclickKey=0\nvk=112\nmod=0\n"},
};

class TRoundTripTest : public TSettingsTest, public testing::WithParamInterface<TRoundTripCase> {};

TEST_P(TRoundTripTest, EveryKeyLoadsAndSaves) {
  QDir().mkpath(AppData.MacrosFolder());
  // The cases store selected=1 and selected=2, so three macros have to be on disk before the
  // window starts, or the stored choice would have nothing to point at.
  for (int I = 0; I < 3; ++I) {
    TRecordedMacro Macro;
    Macro.SetName(QString("Macro %1").arg(I));
    Macro.Events().push_back(TMacroMouseEvent{0, mekMove, 1, 2, -1});
    Macro.SaveToFile(AppData.MacrosFolder() + QString("/m%1.kivomac").arg(I));
  }
  CreateWith(GetParam().File);
  EXPECT_EQ(DestroyAndRead().toStdString(), GetParam().File.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, TRoundTripTest, testing::ValuesIn(RoundTripCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace

namespace {

// Loading and saving walk the bindings; each schema row needs exactly one,
// in the schema's order, or a key would be skipped or written twice.
TEST(TSettingBindingsTest, OneBindingPerSchemaRowInItsOrder) {
  const auto Rows = TSettingsSchema::Settings();
  const auto Bindings = TSettingBindings::Bindings();
  // Stops the test on a mismatch, since the loop below indexes Bindings by the number of rows.
  ASSERT_EQ(Bindings.size(), Rows.size());
  for (std::size_t I = 0; I < Rows.size(); ++I)
    EXPECT_EQ(Bindings[I].Id, Rows[I].Id) << Rows[I].Section << "/" << Rows[I].Key;
}

}  // namespace
