#pragma once
// A main window on the fake platform over a temporary data folder. Every test
// starts from English with no translation table and a left-to-right
// application, whatever the test before it switched to.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

#include "app/MainForm.h"
#include "i18n/Translation.h"
#include "support/FakePlatform.h"
#include "support/QtApp.h"
#include "support/TempAppData.h"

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

  TTempAppData AppData;
  TFakePlatform Fake;
  std::unique_ptr<TFrmMain> Form;
};
