#pragma once
// A main window on the fake platform with macro files in a temporary data
// folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <memory>
#include <ostream>
#include <vector>

#include "app/MainForm.h"
#include "macros/RecordedMacro.h"
#include "support/FakePlatform.h"
#include "support/QtApp.h"
#include "support/TempAppData.h"

// Readable failure messages.
inline void PrintTo(const QString& AText, std::ostream* AOut) {
  *AOut << '"' << AText.toStdString() << '"';
}

class TMacroWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    FSavedLocale = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  void TearDown() override {
    Form.reset();
    QLocale::setDefault(FSavedLocale);
  }

  TFrmMain& Create() {
    Form = std::make_unique<TFrmMain>(Fake.Platform());
    return *Form;
  }

  // Writes Macros/<AFile> with a name and events.
  void WriteMacro(const QString& AFile, const QString& AName,
                  const std::vector<TMacroMouseEvent>& AEvents = {}) {
    TRecordedMacro Macro;
    Macro.SetName(AName);
    Macro.Events() = AEvents;
    if (!AEvents.empty()) Macro.SetDurationMs(AEvents.back().DeltaMs);
    AppData.Write("Macros/" + AFile, Macro.SaveToBytes());
  }

  QStringList ListNames() const;
  QStringList MacroFiles() const {
    return QDir(AppData.MacrosFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }
  int SelectedRow() const;
  QString Status() const;

  TTempAppData AppData;
  TFakePlatform Fake;
  std::unique_ptr<TFrmMain> Form;

 private:
  QLocale FSavedLocale;
};
