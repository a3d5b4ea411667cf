#pragma once
// A main window on the fake platform in a temporary data folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "app/MainForm.h"
#include "support/FakePlatform.h"
#include "support/QtApp.h"
#include "support/TempAppData.h"

class TWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureQtApp(); }
  void TearDown() override { Form.reset(); }

  TFrmMain& Create() {
    Form = std::make_unique<TFrmMain>(Fake.Platform());
    return *Form;
  }

  TTempAppData AppData;
  TFakePlatform Fake;
  std::unique_ptr<TFrmMain> Form;
};
