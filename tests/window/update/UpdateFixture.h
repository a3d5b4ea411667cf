#pragma once
// The update check and dialog against a loopback HTTP server of the test,
// with the fake shell and dialogs, a fake signature check and a private
// temporary folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "i18n/Translation.h"
#include "platform/qt/TQtHttpClient.h"
#include "support/FakePlatform.h"
#include "support/QtApp.h"
#include "support/THttpTestServer.h"
#include "update/NewVersionCheck.h"
#include "update/TUpdateServices.h"

inline const QString TestWebsite = QStringLiteral("https://www.kivo.test/");
inline const QString TestSigner = QStringLiteral("CN=Kivo Test Signer");
inline const QByteArray VersionPath = VersionDocumentPath;
inline const QByteArray ChangesPath = ChangeListDocumentPath;
inline const QByteArray InstallerPath = InstallerDownloadPath;

// Shell and message boxes writing into one log, so a test sees their order.
class TLoggingShell : public TFakeShell {
 public:
  explicit TLoggingShell(QStringList& ALog) : FLog(ALog) {}
  void OpenUrl(const QString& AUrl) override {
    FLog << "open " + AUrl;
    TFakeShell::OpenUrl(AUrl);
  }
  bool LaunchFile(const QString& APath) override {
    FLog << "launch " + APath;
    return TFakeShell::LaunchFile(APath);
  }

 private:
  QStringList& FLog;
};

class TLoggingDialogs : public TFakeDialogs {
 public:
  explicit TLoggingDialogs(QStringList& ALog) : FLog(ALog) {}
  TModalResult MessageDlg(const QString& AText, TMsgDlgType AType,
                          TMsgDlgButtons AButtons) override {
    FLog << "box " + AText;
    if (OnBox) OnBox();
    return TFakeDialogs::MessageDlg(AText, AType, AButtons);
  }
  std::function<void()> OnBox;

 private:
  QStringList& FLog;
};

class TUpdateTest : public ::testing::Test {
 public:
  void SetUp() override {
    EnsureQtApp();
    ASSERT_TRUE(Server.IsListening());
    ASSERT_TRUE(Temp.isValid());
    NewVersionMessage.clear();
    MustExit = false;
    DownloadCancelled = false;
    ServerUrl = Server.Url();
  }
  void TearDown() override {
    CurrentLanguageIndex = 0;
    TranslationTable.clear();
  }

  TUpdateServices Services() {
    TUpdateServices Result(
        [this] {
          ++ClientsMade;
          return std::unique_ptr<THttpClient>(std::make_unique<TQtHttpClient>());
        },
        Shell, Dialogs, TVendorConfig{TestWebsite, ServerUrl, TestSigner, QString()},
        [this](const QString& AFile, const TSignaturePolicy& APolicy) {
          Verified << AFile;
          Policies.push_back(APolicy);
          Log << "verify " + AFile;
          return SignatureResult;
        });
    Result.ReadTimeoutMs = ReadTimeoutMs;
    Result.TempFolder = Temp.path();
    return Result;
  }

  void ServeDocuments(const QByteArray& AVersion, const QByteArray& AChanges) {
    Server.SetReply(VersionPath, THttpTestReply::Text(AVersion));
    Server.SetReply(ChangesPath, THttpTestReply::Text(AChanges));
  }

  // German for the update texts, in the translation file's own format.
  static void LoadGerman();

  // Before the server: its sockets need the application's event dispatcher.
  QApplication& App = EnsureQtApp();
  THttpTestServer Server;
  QString ServerUrl;
  QTemporaryDir Temp;
  QStringList Log;
  TLoggingShell Shell{Log};
  TLoggingDialogs Dialogs{Log};
  QStringList Verified;
  std::vector<TSignaturePolicy> Policies;
  TSignatureResult SignatureResult{TSignatureStatus::ssOk, QString()};
  int ClientsMade = 0;
  int ReadTimeoutMs = 400;
};
