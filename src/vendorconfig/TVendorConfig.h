#pragma once
#include <QString>
#include <QStringList>

// The vendor's addresses and the identity that signs its installers. The
// built-in defaults come from the build (CMake cache variables); an optional
// vendor.ini beside the executable or in the installed data folder overrides
// them. A missing or bad value keeps its default.
struct TVendorConfig {
  QString WebsiteUrl;           // full https URL of the web site
  QString UpdateServerUrl;      // scheme, host and optional port, no path: https://updates.example
  QString SignerIdentity;       // the subject the installer's signer must carry
  QString RootCertificatePath;  // PEM trust anchor for the signature; empty: the system store
};

TVendorConfig DefaultVendorConfig();
// Applies the [Vendor] values of an INI text over ADefaults.
TVendorConfig ApplyVendorIni(const QByteArray& AText, const TVendorConfig& ADefaults);
// Where vendor.ini is looked for; the first that exists wins.
QStringList VendorConfigCandidates();
// The defaults with the first vendor.ini found applied.
TVendorConfig LoadVendorConfig();
