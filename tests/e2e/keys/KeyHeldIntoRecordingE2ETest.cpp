// A key the user still holds when a keyboard recording begins (the record
// command given while B is down, as a hotkey held a little long), with the
// server's auto-repeat on: its repeats are not typing, so the saved macro
// holds only what was typed after, and the stop hotkey not at all.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <chrono>
#include <thread>

#include "TKeysDesktop.h"
#include "support/TXTopLevels.h"

namespace {

void Sleep(int AMs) { std::this_thread::sleep_for(std::chrono::milliseconds(AMs)); }

TEST(KeyHeldIntoRecordingE2E, ItsRepeatsAreNotRecorded) {
  TKeysDesktop Desktop;
  ASSERT_NO_FATAL_FAILURE(Desktop.Begin());
  Desktop.WriteSettings(QStringLiteral("[Target]\r\nmode=2\r\n[Keyboard]\r\nrecord=1\r\n"));
  ASSERT_NO_FATAL_FAILURE(Desktop.StartProgram(true));
  TXKeyboard& Keyboard = Desktop.Keyboard();
  Keyboard.SetAutoRepeat(true);
  ASSERT_TRUE(Keyboard.AutoRepeatOn());

  ASSERT_TRUE(Keyboard.Press("b"));
  Keyboard.Sync();
  ASSERT_TRUE(Desktop.SendCommand("--record"));
  ASSERT_TRUE(WaitForTitle(Desktop.Server().Display(), Desktop.Program().Pid(), "Recording...",
                           TKeysDesktop::StartTimeoutMs))
      << Desktop.Output();
  // Past the server's repeat delay: a dozen repeats come while it is held.
  Sleep(1200);
  ASSERT_TRUE(Keyboard.Release("b"));
  Sleep(50);
  ASSERT_TRUE(Keyboard.Tap("a"));
  Sleep(50);
  ASSERT_TRUE(Keyboard.Tap("x", {"Control_L", "Shift_L"}));

  const QDir Folder(Desktop.AppData().MacrosFolder());
  QStringList Files;
  for (int Waited = 0; Waited < 10000 && Files.isEmpty(); Waited += 20) {
    Files = Folder.entryList({QStringLiteral("*.kivomac")}, QDir::Files);
    if (Files.isEmpty()) Sleep(20);
  }
  ASSERT_EQ(Files.size(), 1) << Desktop.Output();
  QFile File(Folder.filePath(Files.front()));
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  const QString Content = QString::fromUtf8(File.readAll());
  QStringList Keys;
  for (const QString& Line : Content.split(QRegularExpression("\r\n|\n"), Qt::SkipEmptyParts)) {
    if (!Line.startsWith(QLatin1String("E="))) continue;
    const QStringList Pieces = Line.mid(2).split('|');
    if (Pieces.size() >= 5 && (Pieces[1] == "3" || Pieces[1] == "4"))
      Keys << Pieces[1] + ":" + Pieces[4];
  }
  const QString A = QString::number(Keyboard.KeycodeOf("a") - 8);
  EXPECT_EQ(Keys.join(' ').toStdString(), ("3:" + A + " 4:" + A).toStdString())
      << Content.toStdString();
  Keyboard.SetAutoRepeat(false);
  Desktop.EndProgram();
}

}  // namespace
