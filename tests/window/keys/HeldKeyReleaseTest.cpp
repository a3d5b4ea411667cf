// No key stays down: a key held by a macro's playback, or by a session that
// holds a key as its click, is let go on every way the window ends it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <functional>

#include "macros/RecordedMacro.h"
#include "platform/keycodes/KeyPlaces.h"
#include "support/WindowTest.h"
#include "widgets/TSpinEdit.h"
#include "window/MainForm.h"
#include "window/THotkeyField.h"

namespace {

constexpr TKeyCode KeyCodeA = 30;

struct TEndCase {
  const char* Name;
  std::function<void(TFakePlatform&, std::unique_ptr<TFrmMain>&)> End;
};

void PrintTo(const TEndCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

const TEndCase EndCases[] = {
    {"StopButton",
     [](TFakePlatform&, std::unique_ptr<TFrmMain>& F) {
       ControlOf<QPushButton>(*F, "btnStop").click();
     }},
    {"StopHotkey",
     [](TFakePlatform& P, std::unique_ptr<TFrmMain>&) { P.Hotkeys.Fire(StopHotkeyId); }},
    {"RemoteStop", [](TFakePlatform&,
                      std::unique_ptr<TFrmMain>& F) { F->RemoteCommand(TRemoteCommand::rcStop); }},
    // The close box, and the way a termination signal goes.
    {"Close", [](TFakePlatform&, std::unique_ptr<TFrmMain>& F) { F->close(); }},
    {"Destroyed", [](TFakePlatform&, std::unique_ptr<TFrmMain>& F) { F.reset(); }},
};

class THeldKeyReleaseTest : public TWindowTest, public testing::WithParamInterface<TEndCase> {
 protected:
  std::size_t IndexOf(const TSentInput& AInput, std::size_t AFrom = 0) const {
    const std::vector<TSentInput> Sent = Fake.Input.Inputs();
    const auto Found = std::find(Sent.begin() + std::ptrdiff_t(AFrom), Sent.end(), AInput);
    return Found == Sent.end() ? std::string::npos : std::size_t(Found - Sent.begin());
  }
  // Ends as the case says; the key pressed before must be let go after.
  void ExpectReleasedByTheEnd(TKeyCode AKey) {
    const std::size_t Pressed = IndexOf(TSentInput::PressKey(AKey));
    ASSERT_NE(Pressed, std::string::npos) << "no key was pressed";
    ASSERT_EQ(IndexOf(TSentInput::ReleaseKey(AKey)), std::string::npos)
        << "let go before the end";
    GetParam().End(Fake, Form);
    EXPECT_NE(IndexOf(TSentInput::ReleaseKey(AKey), Pressed), std::string::npos);
    if (Form) {
      EXPECT_FALSE(Form->IsRunning());
      EXPECT_FALSE(Form->Player().IsPlaying());
    }
    // Nothing more comes once it has ended.
    const std::size_t Count = Fake.Input.Log.size();
    Fake.Clock.Advance(10'000);
    EXPECT_EQ(Fake.Input.Log.size(), Count);
  }
};

TEST_P(THeldKeyReleaseTest, AKeyHeldByPlaybackIsLetGo) {
  TRecordedMacro Macro;
  Macro.SetName(QStringLiteral("Holds A"));
  // The key goes down at once and would come up only after a minute.
  Macro.Events() = {{0, mekMove, 10, 10, -1},
                    {10, mekKeyDown, 10, 10, KeyCodeA},
                    {60'000, mekKeyUp, 10, 10, KeyCodeA}};
  Macro.SetDurationMs(60'000);
  AppData.Write(QStringLiteral("Macros/hold.kivomac"), Macro.SaveToBytes());
  TFrmMain& F = Create();
  F.show();
  ControlOf<QRadioButton>(F, "rbMacros").click();
  Control<QListWidget>("lbMacroses").setCurrentRow(0);
  ControlOf<QPushButton>(F, "btnStart").click();
  ASSERT_TRUE(F.IsRunning());
  Fake.Clock.Advance(100);
  ExpectReleasedByTheEnd(KeyCodeA);
}

TEST_P(THeldKeyReleaseTest, AKeyHeldAsTheClickIsLetGo) {
  AppData.Write("settings.ini",
                "[Click]\ntype=2\nholdMs=60000\n[Keyboard]\nclickKey=1\nvk=65\nmod=0\n");
  TFrmMain& F = Create();
  F.show();
  ControlOf<QPushButton>(F, "btnStart").click();
  ASSERT_TRUE(F.IsRunning());
  Fake.Clock.Advance(200);
  ExpectReleasedByTheEnd(KeyCodeFromKey(TKey::keyA));
}

INSTANTIATE_TEST_SUITE_P(Cases, THeldKeyReleaseTest, testing::ValuesIn(EndCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
