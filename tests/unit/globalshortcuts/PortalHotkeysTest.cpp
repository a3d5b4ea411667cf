// The portal hotkey backend against a fake portal on a private bus: what it
// asks for, what it makes of the answers, and which signals it believes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/globalshortcuts/GlobalShortcutsProbe.h"
#include "platform/globalshortcuts/TPortalHotkeys.h"
#include "support/EventWait.h"
#include "support/QtApp.h"
#include "support/TFakePortal.h"
#include "support/TPrivateBus.h"

namespace {

// Runs TPortalHotkeys against a TFakePortal over a private bus, so requests, answers and signals
// travel as real D-Bus messages. A test creates the portal first and then usually calls Bound(),
// which builds the backend, registers three hotkeys and pumps events until the desktop's answer is
// in. The callbacks collect into FFired and FChanges, which the tests read next to the portal's
// own record of calls. Answers arrive only while events are processed, so expectations wait with
// ProcessEventsUntil, and tests for surplus signals keep pumping a little longer.
constexpr int StartId = 1001;
constexpr int StopId = 1002;
constexpr int RecordId = 1003;

// Register and the callbacks use the numbers, the portal uses the strings, and the backend must
// translate both ways. The order matters too: the bind test compares what the portal received with
// this table index by index.
const std::vector<TDesktopShortcut> Shortcuts{{StartId, "start", "Start clicking"},
                                              {StopId, "stop", "Stop clicking"},
                                              {RecordId, "record", "Record at once"}};

class TPortalHotkeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    ASSERT_TRUE(FBus.IsRunning()) << FBus.Error();
  }
  TFakePortal& Portal(bool AServeShortcuts = true) {
    // The new portal is built before the old one is destroyed, so a test that needs a second one
    // resets FPortal first.
    FPortal = std::make_unique<TFakePortal>(FBus.Connect(), AServeShortcuts);
    EXPECT_TRUE(FPortal->IsServing());
    // "record" gets no trigger by default. Tests that change Assigned or the answer codes do so on
    // the returned portal before the backend starts asking.
    FPortal->Assigned = {{"start", "Ctrl+Shift+S"}, {"stop", "Ctrl+Shift+X"}};
    return *FPortal;
  }
  TPortalHotkeys& Hotkeys() {
    FHotkeys = std::make_unique<TPortalHotkeys>(FBus.Connect(), Shortcuts);
    FHotkeys->OnHotkey = [this](int AId) { FFired.push_back(AId); };
    FHotkeys->OnHotkeyStatusChanged = [this] { ++FChanges; };
    return *FHotkeys;
  }
  // The three hotkeys as the window registers them.
  void RegisterAll() {
    // True means only that the hotkey was accepted; the desktop's answer comes later, through the
    // event loop.
    ASSERT_TRUE(FHotkeys->Register(StartId, {TKey::keyS, kmControl | kmShift}));
    ASSERT_TRUE(FHotkeys->Register(StopId, {TKey::keyX, kmControl | kmShift}));
    ASSERT_TRUE(FHotkeys->Register(RecordId, {TKey::keyF9, kmAlt}));
  }
  // Ends on any final state, refused and unavailable included, so the caller still has to check
  // which one it got.
  bool Settled() {
    return ProcessEventsUntil([this] { return FHotkeys->HotkeyState() != THotkeyStatus::hsPending; });
  }
  void Bound() {
    Hotkeys();
    RegisterAll();
    ASSERT_TRUE(Settled());
    ASSERT_EQ(FHotkeys->HotkeyState(), THotkeyStatus::hsBound) << FPortal->Errors.join('\n').toStdString();
    // hsBound alone is not enough, because the triggers may follow in a separate ListShortcuts
    // answer. The wait needs a trigger for "start", so a test that replaces Assigned must keep
    // that entry.
    ASSERT_TRUE(ProcessEventsUntil([this] { return !FHotkeys->AssignedTrigger(StartId).isEmpty(); }));
  }

  // Declared before the portal and the backend, so it is destroyed after both and their bus
  // outlives them.
  TPrivateBus FBus;
  std::unique_ptr<TFakePortal> FPortal;
  std::unique_ptr<TPortalHotkeys> FHotkeys;
  std::vector<int> FFired;
  int FChanges = 0;
};

TEST_F(TPortalHotkeysTest, OneSessionThenOneBindWithThePreferredTriggers) {
  Portal();
  Bound();
  QStringList Methods;
  for (const auto& Call : FPortal->Calls) Methods << Call.Method;
  // The registrations of one pass, the defaults and then the stored ones in
  // the window, make a single bind.
  EXPECT_EQ(Methods, QStringList({"CreateSession", "BindShortcuts"}));
  EXPECT_EQ(FPortal->Calls[0].OptionTypes,
            QStringList({"handle_token:s", "session_handle_token:s"}));
  EXPECT_EQ(FPortal->Calls[0].Signature, "a{sv}");
  EXPECT_EQ(FPortal->Calls[1].OptionTypes, QStringList({"handle_token:s"}));
  // In D-Bus types: the session's object path, an array of shortcuts as id and options, a string,
  // and the options of the call.
  EXPECT_EQ(FPortal->Calls[1].Signature, "oa(sa{sv})sa{sv}");
  ASSERT_EQ(FPortal->Bound.size(), 3);
  struct TExpected {
    const char* Id;
    const char* Description;
    const char* Trigger;
  } Expected[] = {{"start", "Start clicking", "CTRL+SHIFT+s"},
                  {"stop", "Stop clicking", "CTRL+SHIFT+x"},
                  {"record", "Record at once", "ALT+F9"}};
  for (int I = 0; I < 3; ++I) {
    const TFakePortalShortcut& Shortcut = FPortal->Bound[I];
    EXPECT_EQ(Shortcut.Id, Expected[I].Id);
    EXPECT_EQ(Shortcut.Options.value("description").toString(), Expected[I].Description);
    // toString() would also convert other types, so the type sent over the bus is checked
    // separately.
    EXPECT_EQ(Shortcut.Options.value("preferred_trigger").metaType(), QMetaType::fromType<QString>());
    EXPECT_EQ(Shortcut.Options.value("preferred_trigger").toString(), Expected[I].Trigger);
  }
  EXPECT_TRUE(FPortal->Errors.isEmpty()) << FPortal->Errors.join('\n').toStdString();
}

TEST_F(TPortalHotkeysTest, TheAssignedTriggersAreTheDesktops) {
  Portal().Assigned = {{"start", "Meta+F6"}, {"record", "Meta+F8"}};
  Bound();
  EXPECT_EQ(FHotkeys->AssignedTrigger(StartId), "Meta+F6");
  // Ctrl+Shift+X was asked for, but the desktop assigned nothing to "stop", and the preferred
  // trigger must not be shown in its place.
  EXPECT_EQ(FHotkeys->AssignedTrigger(StopId), "");
  EXPECT_EQ(FHotkeys->AssignedTrigger(RecordId), "Meta+F8");
  EXPECT_GE(FChanges, 1);
}

TEST_F(TPortalHotkeysTest, ABindAnswerWithoutShortcutsIsFollowedByAList) {
  Portal().BindAnswersShortcuts = false;
  Bound();
  EXPECT_EQ(FPortal->Calls.back().Method, "ListShortcuts");
  EXPECT_EQ(FHotkeys->AssignedTrigger(StopId), "Ctrl+Shift+X");
}

TEST_F(TPortalHotkeysTest, ChangedShortcutsReplaceTheTriggers) {
  Portal();
  Bound();
  const int Before = FChanges;
  FPortal->EmitShortcutsChanged({{"start", "Alt+S"}});
  ASSERT_TRUE(ProcessEventsUntil([&] { return FHotkeys->AssignedTrigger(StartId) == "Alt+S"; }));
  // The signal carries the complete set, not a difference: "stop" is missing from it and so loses
  // its earlier Ctrl+Shift+X.
  EXPECT_EQ(FHotkeys->AssignedTrigger(StopId), "");
  EXPECT_GT(FChanges, Before);
}

TEST_F(TPortalHotkeysTest, EachActivationFiresItsHotkeyOnce) {
  Portal();
  Bound();
  FPortal->EmitActivated("stop");
  FPortal->EmitDeactivated("stop");
  FPortal->EmitActivated("start");
  FPortal->EmitDeactivated("start");
  FPortal->EmitActivated("record");
  ASSERT_TRUE(ProcessEventsUntil([&] { return FFired.size() >= 3; }));
  // The wait above ends at the third activation; the extra time lets a duplicate or a release
  // wrongly counted as a press show up.
  ProcessEventsFor(100);
  EXPECT_EQ(FFired, (std::vector<int>{StopId, StartId, RecordId}));
}

TEST_F(TPortalHotkeysTest, DeactivatedReportsTheRelease) {
  Portal();
  Bound();
  EXPECT_TRUE(FHotkeys->ReportsReleases());
  std::vector<int> Released;
  FHotkeys->OnHotkeyReleased = [&](int AId) { Released.push_back(AId); };
  FPortal->EmitActivated("start");
  FPortal->EmitDeactivated("start");
  // "record" was never activated here, yet its release is still reported: releases are not paired
  // with presses.
  FPortal->EmitDeactivated("record");
  ASSERT_TRUE(ProcessEventsUntil([&] { return Released.size() >= 2; }));
  ProcessEventsFor(100);
  EXPECT_EQ(Released, (std::vector<int>{StartId, RecordId}));
}

TEST_F(TPortalHotkeysTest, OnlyThePortalsOwnSignalsForThisSessionCount) {
  Portal();
  Bound();
  ASSERT_TRUE(FHotkeys->Unregister(RecordId));
  QDBusConnection Impostor = FBus.Connect();
  // Another client on the bus sends the very signal the portal would.
  Impostor.send(FPortal->ActivatedSignal("start"));
  FPortal->EmitActivated("start", FPortal->SessionPath + "_other");
  FPortal->EmitActivated("unknown");
  FPortal->EmitActivated("record");  // no longer registered
  // The last one counts: everything before it has been seen by then.
  FPortal->EmitActivated("stop");
  ASSERT_TRUE(ProcessEventsUntil([&] { return !FFired.empty(); }));
  ProcessEventsFor(100);
  EXPECT_EQ(FFired, std::vector<int>{StopId});
}

TEST_F(TPortalHotkeysTest, ARefusalFallsBack) {
  struct TCase {
    uint CreateCode;
    uint BindCode;
  } Cases[] = {{0, 1}, {0, 2}, {1, 0}, {2, 0}};
  for (const TCase& Case : Cases) {
    Portal().CreateSessionCode = Case.CreateCode;
    FPortal->BindCode = Case.BindCode;
    Hotkeys();
    RegisterAll();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(FHotkeys->HotkeyState(), THotkeyStatus::hsRefused)
        << Case.CreateCode << " " << Case.BindCode;
    EXPECT_EQ(FChanges, 1);
    EXPECT_EQ(FHotkeys->AssignedTrigger(StartId), "");
    // Nothing more to register once the desktop has said no.
    EXPECT_FALSE(FHotkeys->Register(StartId, {TKey::keyS, kmControl}));
    FHotkeys.reset();
    FPortal.reset();
    // All cases share one fixture, so the count starts again for the next one.
    FChanges = 0;
  }
}

TEST_F(TPortalHotkeysTest, AMissingPortalFallsBack) {
  // The first pass has no portal on the bus at all, the second has one that does not serve
  // shortcuts; both must end the same way.
  for (const bool NameOnly : {false, true}) {
    if (NameOnly) Portal(false);  // a portal without global shortcuts
    Hotkeys();
    RegisterAll();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(FHotkeys->HotkeyState(), THotkeyStatus::hsUnavailable) << NameOnly;
    EXPECT_EQ(FChanges, 1);
    FHotkeys.reset();
    FPortal.reset();
    FChanges = 0;
  }
}

TEST_F(TPortalHotkeysTest, OnlyTheHotkeysOfTheTableRegister) {
  Portal();
  Hotkeys();
  EXPECT_FALSE(FHotkeys->Register(4242, {TKey::keyA, kmControl}));
  // The id is in the table but not registered yet, so there is nothing to remove.
  EXPECT_FALSE(FHotkeys->Unregister(StartId));
  EXPECT_TRUE(FHotkeys->Register(StartId, {TKey::keyA, kmControl}));
  EXPECT_TRUE(FHotkeys->Unregister(StartId));
}

TEST_F(TPortalHotkeysTest, TheProbeAsksForTheShortcutsInterface) {
  EXPECT_FALSE(PortalShortcutsAvailable(FBus.Connect()));
  Portal(false);
  EXPECT_FALSE(PortalShortcutsAvailable(FBus.Connect()));
  FPortal.reset();
  Portal(true);
  EXPECT_TRUE(PortalShortcutsAvailable(FBus.Connect()));
  // This connection never reaches a bus, and the probe must answer false for it as well.
  const QDBusConnection Dead =
      QDBusConnection::connectToBus(QString::fromStdString(FBus.DeadAddress()), "kivo-dead-probe");
  EXPECT_FALSE(PortalShortcutsAvailable(Dead));
  QDBusConnection::disconnectFromBus("kivo-dead-probe");
}

}  // namespace
