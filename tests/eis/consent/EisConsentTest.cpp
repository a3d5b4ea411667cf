// The portal's side of Prepare: consent, restore tokens, what is sent and
// whom the answers are taken from.
#include <gtest/gtest.h>

#include "eis/TEisHarness.h"

namespace {

std::vector<TPortalCall> CallsOf(TEisHarness& AH, const QString& AMethod) {
  std::vector<TPortalCall> Calls;
  for (const TPortalCall& C : AH.Desktop.Portal().Calls())
    if (C.Method == AMethod) Calls.push_back(C);
  return Calls;
}

TEST(EisConsent, FirstStartAsksOnceAndTheTokenLetsTheNextRunIn) {
  // Portals that answer before their method returns, and those that answer after.
  for (bool Early : {true, false}) {
    SCOPED_TRACE(Early ? "answer before the reply" : "answer after the reply");
    TFakePortalConfig Config;
    Config.RespondBeforeReply = Early;
    TEisHarness H(Config);
    ASSERT_TRUE(H.Prepare());
    EXPECT_EQ(H.Desktop.Portal().Dialogs(), 1);
    EXPECT_EQ(H.StoredToken(), "restore-1");

    const auto Create = CallsOf(H, "CreateSession");
    ASSERT_EQ(Create.size(), 1u);
    EXPECT_EQ(Create[0].OptionTypes.value("session_handle_token"), "s");
    const auto Select = CallsOf(H, "SelectDevices");
    ASSERT_EQ(Select.size(), 1u);
    EXPECT_EQ(Select[0].OptionTypes.value("types"), "u");
    EXPECT_EQ(Select[0].Options.value("types").toUInt(), 3u);  // keyboard | pointer
    EXPECT_EQ(Select[0].OptionTypes.value("persist_mode"), "u");
    EXPECT_EQ(Select[0].Options.value("persist_mode").toUInt(), 2u);
    EXPECT_FALSE(Select[0].Options.contains("restore_token"));

    // The program's next run: same store, new sink and session, no dialog.
    H.NewSink();
    ASSERT_TRUE(H.Prepare());
    EXPECT_EQ(H.Desktop.Portal().Dialogs(), 1);
    const auto Again = CallsOf(H, "SelectDevices");
    ASSERT_EQ(Again.size(), 2u);
    EXPECT_EQ(Again[1].OptionTypes.value("restore_token"), "s");
    EXPECT_EQ(Again[1].Options.value("restore_token").toString(), "restore-1");
    EXPECT_EQ(H.StoredToken(), "restore-2");
    H.Sink->MoveTo({1, 2});
    EXPECT_EQ(H.EventsAfter(3), (std::vector<std::string>{"start", "start", "abs 1,2"}));
  }
}

TEST(EisConsent, ARefusalAfterAStaleTokenAsksOnceAndTheNextPrepareAsksAfresh) {
  const struct TCase {
    const char* Name;
    TTokenRefusal Refusal;
    int Dialogs;       // shown by the refused Prepare
    const char* Kept;  // the stored token after it
  } Cases[] = {
      // The portal shows its usual dialog and the user says no: the token
      // was not turned down, the user was.
      {"the user cancels the desktop's dialog", TTokenRefusal::trAsks, 1, "stale"},
      {"the desktop refuses the token itself", TTokenRefusal::trFails, 0, ""},
      {"the desktop grants no device for it", TTokenRefusal::trNoDevices, 0, ""},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TFakePortalConfig Config;
    Config.TokenRefusal = C.Refusal;
    Config.Consent = TPortalConsent::pcRefuse;
    TEisHarness H(Config);
    H.Store.Values[QString(TEisInputSink::KeyPath) + "|" + TEisInputSink::TokenName] = "stale";
    EXPECT_FALSE(H.Prepare());
    // One Start, one dialog at most, and no second try behind the user's back.
    SpinFor(200);
    EXPECT_EQ(CallsOf(H, "Start").size(), 1u);
    EXPECT_EQ(CallsOf(H, "SelectDevices")[0].Options.value("restore_token").toString(), "stale");
    EXPECT_EQ(H.Desktop.Portal().Dialogs(), C.Dialogs);
    EXPECT_EQ(H.StoredToken(), C.Kept);
    EXPECT_EQ(H.Desktop.Portal().OpenSessions(), 0);  // the refused one was closed

    // The next Prepare asks once more and, granted, sends.
    Config.Consent = TPortalConsent::pcGrant;
    H.Desktop.Run([&] { H.Desktop.Portal().SetConfig(Config); });
    ASSERT_TRUE(H.Prepare());
    const auto Select = CallsOf(H, "SelectDevices");
    ASSERT_EQ(Select.size(), 2u);
    EXPECT_EQ(Select[1].Options.value("restore_token").toString(), C.Kept);
    EXPECT_EQ(CallsOf(H, "Start").size(), 2u);
    EXPECT_EQ(H.Desktop.Portal().Dialogs(), C.Dialogs + 1);
    EXPECT_EQ(H.StoredToken(), "restore-1");
    H.Sink->Press(TMouseButton::mbLeft);
    H.Sink->Release(TMouseButton::mbLeft);
    EXPECT_EQ(H.EventsAfter(3), (std::vector<std::string>{"start", "272 down", "272 up"}));
  }
}

TEST(EisConsent, ATokenSpentWithoutANewOneIsNotSentAgain) {
  // A token lets one session in: a portal that restores but hands out no
  // new token leaves nothing worth keeping.
  TEisHarness H;
  ASSERT_TRUE(H.Prepare());
  ASSERT_EQ(H.StoredToken(), "restore-1");
  TFakePortalConfig Config;
  Config.IssuesTokens = false;
  H.Desktop.Run([&] { H.Desktop.Portal().SetConfig(Config); });
  H.NewSink();
  ASSERT_TRUE(H.Prepare());
  EXPECT_EQ(H.Desktop.Portal().Dialogs(), 1);  // restored without asking
  EXPECT_EQ(H.StoredToken(), "");
}

TEST(EisConsent, RefusedConsentIsReportedAndTheNextPrepareAsksAgain) {
  TFakePortalConfig Config;
  Config.Consent = TPortalConsent::pcRefuse;
  TEisHarness H(Config);
  QString Reason;
  EXPECT_FALSE(H.Prepare(&Reason));
  EXPECT_EQ(Reason, "Input was not allowed on this desktop.");
  EXPECT_FALSE(H.Sink->IsReady());
  EXPECT_EQ(H.StoredToken(), "");
  EXPECT_EQ(H.Desktop.Server().ConnectedClients(), 0);
  H.Sink->Press(TMouseButton::mbLeft);

  Config.Consent = TPortalConsent::pcGrant;
  H.Desktop.Run([&] { H.Desktop.Portal().SetConfig(Config); });
  EXPECT_TRUE(H.Prepare());
  EXPECT_EQ(H.Desktop.Portal().Dialogs(), 2);
  EXPECT_EQ(H.EventsAfter(1), std::vector<std::string>{"start"});  // the early press sent nothing
}

TEST(EisConsent, AGrantFromAnotherPeerOnTheBusIsIgnored) {
  TFakePortalConfig Config;
  Config.Consent = TPortalConsent::pcRefuse;
  Config.ImpostorBeforeStart = true;
  TEisHarness H(Config);
  QString Reason;
  EXPECT_FALSE(H.Prepare(&Reason));
  EXPECT_EQ(Reason, "Input was not allowed on this desktop.");
  EXPECT_NE(H.StoredToken(), "impostor");
}

TEST(EisConsent, PreparesMeetInOneRequestAndAReadySinkAnswersAtOnce) {
  TEisHarness H;
  int Answers = 0;
  bool InsideCall = true;
  for (int I = 0; I < 2; ++I)
    H.Sink->Prepare([&](bool AOk, const QString&) {
      EXPECT_TRUE(AOk);
      EXPECT_FALSE(InsideCall);
      ++Answers;
    });
  InsideCall = false;
  ASSERT_TRUE(SpinUntil([&] { return Answers == 2; }));
  EXPECT_EQ(CallsOf(H, "CreateSession").size(), 1u);

  InsideCall = true;
  H.Sink->Prepare([&](bool AOk, const QString&) {
    EXPECT_TRUE(AOk);
    EXPECT_FALSE(InsideCall);
    ++Answers;
  });
  InsideCall = false;
  ASSERT_TRUE(SpinUntil([&] { return Answers == 3; }));
  EXPECT_EQ(CallsOf(H, "CreateSession").size(), 1u);
  EXPECT_EQ(H.Desktop.Portal().Dialogs(), 1);
}

TEST(EisConsent, PortalsThatCannotHandOverInputFailWithAReason) {
  struct TCase {
    const char* Name;
    bool Interface;
    uint Version;
    const char* Reason;
  } const Cases[] = {
      {"RemoteDesktop 1 has no ConnectToEIS", true, 1, "is too old"},
      {"no RemoteDesktop interface at all", false, 0, "has no remote desktop service"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TFakePortalConfig Config;
    Config.RemoteDesktop = C.Interface;
    Config.Version = C.Version;
    TEisHarness H(Config);
    QString Reason;
    EXPECT_FALSE(H.Prepare(&Reason));
    EXPECT_TRUE(Reason.contains(C.Reason)) << Reason.toStdString();
    EXPECT_TRUE(CallsOf(H, "CreateSession").empty());
  }
}

}  // namespace
