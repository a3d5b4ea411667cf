// A user's recording with the built program: a click into the test client,
// "Hi" typed with Shift, the wheel turned up and down, the stop hotkey. The
// compact window says when keys are recorded; the saved file holds the wheel
// always and the keys only when "Record keyboard" is on, never the stop
// hotkey's keys, and is the owner's alone when it holds keys; played back
// into the same client it gives the same keys and buttons in the same order
// and leaves nothing held.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <chrono>
#include <thread>

#include "TKeysDesktop.h"
#include "support/TXTopLevels.h"

namespace {

// Where the user clicks into the client's field.
constexpr int FieldX = 310;
constexpr int FieldY = 240;

void Sleep(int AMs) { std::this_thread::sleep_for(std::chrono::milliseconds(AMs)); }

// The five leading pieces of an event line that is not a move.
struct TLine {
  int Kind;
  int Code;  // button, key code or wheel amount
  bool operator==(const TLine&) const = default;
};

void PrintTo(const TLine& ALine, std::ostream* AOut) {
  *AOut << "{kind " << ALine.Kind << ", " << ALine.Code << "}";
}

struct TRecordCase {
  const char* Name;
  bool RecordKeys;
};

void PrintTo(const TRecordCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class TKeyRecordingE2E : public ::testing::TestWithParam<TRecordCase> {
 protected:
  void SetUp() override {
    // The usual mode of a new file is then 0644, unlike the owner's 0600.
    umask(022);
    ASSERT_NO_FATAL_FAILURE(FDesktop.Begin());
    FDesktop.WriteSettings(QStringLiteral("[Target]\r\nmode=2\r\n"
                                          "[Repeat]\r\nuntilStopped=0\r\ncount=1\r\n"
                                          "[Keyboard]\r\nrecord=%1\r\n")
                               .arg(GetParam().RecordKeys ? 1 : 0));
    ASSERT_NO_FATAL_FAILURE(FDesktop.StartProgram(true));
  }

  // X keycode less 8: the key code a macro file holds.
  int FileCode(const char* AKey) { return FDesktop.Keyboard().KeycodeOf(AKey) - 8; }

  // The one macro file of the library, once it is there.
  QString WaitForMacroFile() {
    const QDir Folder(FDesktop.AppData().MacrosFolder());
    for (int Waited = 0; Waited < 10000; Waited += 20) {
      const QStringList Files = Folder.entryList({QStringLiteral("*.kivomac")}, QDir::Files);
      if (Files.size() == 1) return Folder.filePath(Files.front());
      Sleep(20);
    }
    return {};
  }

  TKeysDesktop FDesktop;
};

TEST_P(TKeyRecordingE2E, TheFileHoldsWhatWasAskedForAndPlaysItBackExactly) {
  TXKeyboard& Keyboard = FDesktop.Keyboard();
  TXMouse& Mouse = FDesktop.Mouse();
  Mouse.MoveTo(100, 100);
  ASSERT_TRUE(FDesktop.SendCommand("--record"));
  ASSERT_TRUE(WaitForTitle(FDesktop.Server().Display(), FDesktop.Program().Pid(), "Recording...",
                           TKeysDesktop::StartTimeoutMs))
      << FDesktop.Output();
  // The compact window tells whether keys go into the recording.
  std::string Title;
  for (const TXTopLevel& Window : TopLevelWindows(FDesktop.Server().Display()))
    if (Window.Pid == FDesktop.Program().Pid() && Window.Viewable) Title += Window.Title + "\n";
  EXPECT_EQ(Title.find("Keys are recorded.") != std::string::npos, GetParam().RecordKeys) << Title;
  // The hook is installed before the title says so; the pause keeps the
  // first event clear of the start.
  Sleep(200);

  Mouse.MoveTo(FieldX, FieldY);
  Sleep(30);
  Mouse.Click(1);
  Sleep(30);
  ASSERT_TRUE(Keyboard.Tap("h", {"Shift_L"}));
  Sleep(30);
  ASSERT_TRUE(Keyboard.Tap("i"));
  Sleep(30);
  Mouse.Click(4);
  Sleep(30);
  Mouse.Click(5);
  Sleep(30);
  // The stop hotkey as a user presses it, its Shift the one typed with.
  ASSERT_TRUE(Keyboard.Tap("x", {"Control_L", "Shift_L"}));

  const QString Path = WaitForMacroFile();
  ASSERT_FALSE(Path.isEmpty()) << "no macro saved\n" << FDesktop.Output();
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  const QString Content = QString::fromUtf8(File.readAll());
  std::vector<TLine> Lines;
  for (const QString& Line : Content.split(QRegularExpression("\r\n|\n"), Qt::SkipEmptyParts)) {
    if (!Line.startsWith(QLatin1String("E="))) continue;
    const QStringList Pieces = Line.mid(2).split('|');
    ASSERT_GE(Pieces.size(), 5) << Line.toStdString();
    const int Kind = Pieces[1].toInt();
    if (Kind != 0) {
      Lines.push_back({Kind, Pieces[4].toInt()});
      // Every event but the moves lies where the user clicked.
      EXPECT_EQ(Pieces[2].toInt(), FieldX) << Line.toStdString();
      EXPECT_EQ(Pieces[3].toInt(), FieldY) << Line.toStdString();
    }
  }
  const int Shift = FileCode("Shift_L"), H = FileCode("h"), I = FileCode("i");
  std::vector<TLine> Expected = {{1, 0}, {2, 0}};
  if (GetParam().RecordKeys)
    Expected.insert(Expected.end(), {{3, Shift}, {3, H}, {4, H}, {4, Shift}, {3, I}, {4, I}});
  Expected.insert(Expected.end(), {{5, 120}, {5, -120}});
  EXPECT_EQ(Lines, Expected) << Content.toStdString();
  for (const TLine& Line : Lines)
    EXPECT_FALSE((Line.Kind == 3 || Line.Kind == 4) &&
                 (Line.Code == FileCode("Control_L") || Line.Code == FileCode("x")))
        << "the stop hotkey was recorded:\n"
        << Content.toStdString();
  struct stat Info {};
  ASSERT_EQ(stat(QFile::encodeName(Path).constData(), &Info), 0);
  EXPECT_EQ(Info.st_mode & 0777, GetParam().RecordKeys ? 0600u : 0644u);

  // Played as a user does: the new macro is the selected one, the start
  // hotkey plays it into a client that has the focus again.
  ASSERT_NO_FATAL_FAILURE(FDesktop.NewWatcher());
  Mouse.MoveTo(100, 100);
  ASSERT_TRUE(FDesktop.TapStartHotkey());
  const int XShift = Shift + 8, XH = H + 8, XI = I + 8;
  using enum TXEventKind;
  std::vector<TSeen> Played = {{xekPress, 1}, {xekRelease, 1}};
  if (GetParam().RecordKeys)
    Played.insert(Played.end(), {{xekKeyPress, XShift},
                                 {xekKeyPress, XH},
                                 {xekKeyRelease, XH},
                                 {xekKeyRelease, XShift},
                                 {xekKeyPress, XI},
                                 {xekKeyRelease, XI}});
  Played.insert(Played.end(), {{xekPress, 4}, {xekRelease, 4}, {xekPress, 5}, {xekRelease, 5}});
  FDesktop.WaitForSeen(Played.size(), 10000);
  // Anything more would show by now.
  FDesktop.Watcher().PumpFor(300);
  EXPECT_EQ(FDesktop.Seen(), Played) << FDesktop.Output();
  for (const TXPointerEvent& Event : FDesktop.Watcher().Events())
    if (Event.Kind == xekPress) {
      EXPECT_EQ(Event.RootX, FieldX);
      EXPECT_EQ(Event.RootY, FieldY);
    }
  std::vector<int> Keys;
  unsigned Buttons = 0;
  EXPECT_TRUE(FDesktop.WaitUntilNothingHeld(Keys, Buttons))
      << Keys.size() << " keys and buttons " << Buttons << " still down";
  FDesktop.EndProgram();
}

INSTANTIATE_TEST_SUITE_P(Keyboard, TKeyRecordingE2E,
                         ::testing::Values(TRecordCase{"KeysRecorded", true},
                                           TRecordCase{"KeysNotRecorded", false}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
