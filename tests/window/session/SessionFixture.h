#pragma once
// A shown main window on the fake platform and its virtual clock, with
// helpers to set the session's options as a user would and to read back the
// input it sent.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <string>
#include <vector>

#include "macros/RecordedMacro.h"
#include "support/WindowTest.h"
#include "widgets/TSpinEdit.h"
#include "window/MainForm.h"

class TSessionTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    Create().show();
  }

  void SetInterval(int AHours, int AMinutes, int ASeconds, int AMillis) {
    Control<TSpinEdit>("seHours").SetValue(AHours);
    Control<TSpinEdit>("seMinutes").SetValue(AMinutes);
    Control<TSpinEdit>("seSeconds").SetValue(ASeconds);
    Control<TSpinEdit>("seMillis").SetValue(AMillis);
  }
  void SetRepeat(int ACount) {
    Control<QRadioButton>("rbRepeatCount").click();
    Control<TSpinEdit>("seRepeat").SetValue(ACount);
  }
  // A macro file in the library, loaded and selected.
  void AddSelectedMacro() {
    TRecordedMacro Macro;
    Macro.SetName(QStringLiteral("Two clicks"));
    Macro.Events() = {{100, mekMove, 10, 10, -1}, {200, mekMove, 20, 20, -1}};
    Macro.SetDurationMs(200);
    AppData.Write(QStringLiteral("Macros/two.kivomac"), Macro.SaveToBytes());
    Form->LoadMacroList();
    Control<QListWidget>("lbMacroses").setCurrentRow(0);
  }

  QString Status() const { return Control<QLabel>("Label1").text(); }
  // Virtual times (ms) of the button presses sent so far.
  std::vector<std::int64_t> PressTimesMs() const {
    std::vector<std::int64_t> Times;
    for (const auto& Entry : Fake.Input.Log)
      if (Entry.Input.Kind == TSentInput::siPress) Times.push_back(Entry.AtUs / 1000);
    return Times;
  }
};
