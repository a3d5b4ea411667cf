/*
 * Puts macro tests under a fixed US English locale and gives them a writer for macro files and
 * readers for the list, the folder and the status line. The playback tests write their files first
 * and then create the window, which lists them.
 */
#pragma once
// A main window on the fake platform with macro files in a temporary data
// folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <memory>
#include <ostream>
#include <vector>

#include "macros/RecordedMacro.h"
#include "support/WindowTest.h"
#include "window/MainForm.h"

// Readable failure messages.
inline void PrintTo(const QString& AText, std::ostream* AOut) {
  *AOut << '"' << AText.toStdString() << '"';
}

class TMacroWindowTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    FSavedLocale = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  void TearDown() override {
    TWindowTest::TearDown();
    // Restored after the base teardown, which therefore still runs under the English locale.
    QLocale::setDefault(FSavedLocale);
  }

  // Writes Macros/<AFile> with a name and events.
  void WriteMacro(const QString& AFile, const QString& AName,
                  const std::vector<TMacroMouseEvent>& AEvents = {}) {
    TRecordedMacro Macro;
    Macro.SetName(AName);
    Macro.Events() = AEvents;
    // The last offset is the length: events at 100 and 200 ms give 200. back() needs an element,
    // hence the check.
    if (!AEvents.empty()) Macro.SetDurationMs(AEvents.back().DeltaMs);
    AppData.Write("Macros/" + AFile, Macro.SaveToBytes());
  }

  QStringList ListNames() const;
  QStringList MacroFiles() const {
    return QDir(AppData.MacrosFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }
  int SelectedRow() const;
  QString Status() const;

 private:
  QLocale FSavedLocale;
};
