#pragma once
// A main window on the fake platform over a temporary data folder. Every test
// starts from English with no translation table and a left-to-right
// application, whatever the test before it switched to.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

#include "i18n/Translation.h"
#include "support/Controls.h"
#include "support/FakePlatform.h"
#include "support/QtApp.h"
#include "support/TempAppData.h"
#include "window/MainForm.h"

class TWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    ResetTranslation();
  }
  void TearDown() override {
    Form.reset();
    ResetTranslation();
  }
  static void ResetTranslation() {
    CurrentLanguageCode = QStringLiteral("en");
    CurrentLanguageIndex = 0;
    TranslationTable.clear();
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  }

  TFrmMain& Create() {
    Form = std::make_unique<TFrmMain>(Fake.Platform());
    return *Form;
  }

  // A control of the window by its object name, wherever in the window's
  // parts it lives; a missing one fails the test.
  template <class T>
  T& Control(const char* AName) const {
    return ControlOf<T>(*Form, AName);
  }

  TTempAppData AppData;
  TFakePlatform Fake;
  std::unique_ptr<TFrmMain> Form;
};
