#pragma once
// What the update check and the new-version dialog need from outside, handed
// in by main (or a test) instead of being reached through globals.
#include <QString>
#include <functional>
#include <memory>
#include <utility>

#include "platform/TDialogs.h"
#include "platform/THttpClient.h"
#include "platform/TShell.h"
#include "update/signature/TAuthenticode.h"
#include "vendorconfig/TVendorConfig.h"

// A new HTTP client for one operation: the check uses one for both of its
// documents, each download gets its own.
using THttpClientFactory = std::function<std::unique_ptr<THttpClient>()>;

// Checks the downloaded installer's code signature.
using TInstallerVerifier =
    std::function<TSignatureResult(const QString& AFile, const TSignaturePolicy& APolicy)>;

struct TUpdateServices {
  TUpdateServices(THttpClientFactory ACreateHttpClient, TShell& AShell, TDialogs& ADialogs,
                  TVendorConfig AVendor, TInstallerVerifier AVerify)
      : CreateHttpClient(std::move(ACreateHttpClient)),
        Shell(AShell),
        Dialogs(ADialogs),
        Vendor(std::move(AVendor)),
        Verify(std::move(AVerify)) {}

  THttpClientFactory CreateHttpClient;
  TShell& Shell;
  TDialogs& Dialogs;
  TVendorConfig Vendor;
  TInstallerVerifier Verify;  // empty: every installer is refused
  // Inactivity time-out of each request; tests shorten it.
  int ReadTimeoutMs = 10000;
  // Where the installer is saved; empty: the user's own temporary folder.
  QString TempFolder;
};
