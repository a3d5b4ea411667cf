#pragma once
// The main window on real X11 key and button grabs (the private server of
// XcbApp), with the fake platform for every other service.
#include <gtest/gtest.h>

#include <memory>

#include "XcbApp.h"
#include "platform/x11/TX11Hotkeys.h"
#include "support/FakePlatform.h"
#include "support/TXvfb.h"
#include "support/TempAppData.h"
#include "window/MainForm.h"

class TX11HotkeysWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EnsureXcbApp()) << XcbAppServer().Error();
    QString Error;
    FHotkeys = std::make_unique<TX11Hotkeys>(XcbAppServer().DisplayName(), Error);
    ASSERT_TRUE(FHotkeys->IsOpen()) << Error.toStdString();
    TPlatform Platform{Fake.Input,     Fake.Pointer,   Fake.Screens,   *FHotkeys,
                       Fake.KeyNames,  Fake.Clock,     Fake.Placement, Fake.UserStore,
                       Fake.Dialogs,   Fake.Shell,     Fake.MouseHook};
    FForm = std::make_unique<TFrmMain>(Platform);
  }
  void TearDown() override {
    FForm.reset();
    FHotkeys.reset();
    PumpFor(20);
  }

  TTempAppData AppData;
  TFakePlatform Fake;
  std::unique_ptr<TX11Hotkeys> FHotkeys;
  std::unique_ptr<TFrmMain> FForm;
};
