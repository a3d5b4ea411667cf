#include "vendorconfig/TVendorConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/files/WholeFile.h"
#include "settings/TIniFile.h"

#ifndef KIVO_WEBSITE_URL
#define KIVO_WEBSITE_URL "https://www.kivo-autoclicker.example"
#endif
#ifndef KIVO_UPDATE_SERVER_URL
#define KIVO_UPDATE_SERVER_URL "https://updates.kivo-autoclicker.example"
#endif
#ifndef KIVO_SIGNER_IDENTITY
#define KIVO_SIGNER_IDENTITY "CN=Kivo Software Example Ltd"
#endif
#ifndef KIVO_ROOT_CERTIFICATE
#define KIVO_ROOT_CERTIFICATE ""
#endif

namespace {

const QString VendorFileName = QStringLiteral("vendor.ini");

// A web site: an https URL with a host and nothing a browser would refuse.
bool IsWebsiteUrl(const QString& AText) {
  const QUrl Url(AText, QUrl::StrictMode);
  return Url.isValid() && Url.scheme() == QLatin1String("https") && !Url.host().isEmpty() &&
         Url.userInfo().isEmpty();
}

// An update server: scheme, host and optional port only, so the request
// paths can be appended to it.
bool IsServerUrl(const QString& AText) {
  const QUrl Url(AText, QUrl::StrictMode);
  if (!Url.isValid() || Url.host().isEmpty() || !Url.userInfo().isEmpty()) return false;
  if (Url.scheme() != QLatin1String("https") && Url.scheme() != QLatin1String("http")) return false;
  return (Url.path().isEmpty() || Url.path() == QLatin1String("/")) && !Url.hasQuery() &&
         !Url.hasFragment();
}

QString WithoutTrailingSlash(QString AText) {
  while (AText.endsWith('/')) AText.chop(1);
  return AText;
}

// A line break or a control character in an identity would never match a
// certificate subject; such a value is a mistake in the file.
bool IsSignerIdentity(const QString& AText) {
  if (AText.trimmed().isEmpty()) return false;
  for (const QChar C : AText)
    if (C.category() == QChar::Other_Control) return false;
  return true;
}

QString ExecutableFolder() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

}  // namespace

TVendorConfig DefaultVendorConfig() {
  return TVendorConfig{QStringLiteral(KIVO_WEBSITE_URL), QStringLiteral(KIVO_UPDATE_SERVER_URL),
                       QStringLiteral(KIVO_SIGNER_IDENTITY), QStringLiteral(KIVO_ROOT_CERTIFICATE)};
}

TVendorConfig ApplyVendorIni(const QByteArray& AText, const TVendorConfig& ADefaults) {
  TVendorConfig Config = ADefaults;
  // An empty value counts as missing.
  auto Read = [&AText](const char* AKey) {
    return TIniFile::ReadFromText(AText, QStringLiteral("Vendor"), QLatin1String(AKey))
        .value_or(QString())
        .trimmed();
  };

  const QString Website = Read("WebsiteUrl");
  if (IsWebsiteUrl(Website)) Config.WebsiteUrl = Website;
  const QString Server = Read("UpdateServerUrl");
  if (IsServerUrl(Server)) Config.UpdateServerUrl = WithoutTrailingSlash(Server);
  const QString Signer = Read("SignerIdentity");
  if (IsSignerIdentity(Signer)) Config.SignerIdentity = Signer;
  // A relative trust anchor is taken from beside the vendor file that names
  // it (LoadVendorConfig).
  const QString Root = Read("RootCertificate");
  if (!Root.isEmpty() && !Root.contains(QChar(0))) Config.RootCertificatePath = Root;
  return Config;
}

QStringList VendorConfigCandidates() {
  const QDir Executable(ExecutableFolder());
  QStringList Candidates{Executable.filePath(VendorFileName)};
#ifdef KIVO_DATA_DIR_FROM_BIN
  Candidates << QDir::cleanPath(
      Executable.filePath(QStringLiteral(KIVO_DATA_DIR_FROM_BIN "/") + VendorFileName));
#endif
#ifdef KIVO_DATA_DIR
  Candidates << QDir(QStringLiteral(KIVO_DATA_DIR)).filePath(VendorFileName);
#endif
  return Candidates;
}

TVendorConfig LoadVendorConfig() {
  const TVendorConfig Defaults = DefaultVendorConfig();
  for (const QString& Candidate : VendorConfigCandidates()) {
    // A file that is there but unreadable (or a FIFO, device or socket,
    // never opened) is passed over like a missing one.
    QByteArray Text;
    QString Error;
    if (ReadWholeFile(Candidate, Text, Error) != TReadOutcome::roRead) continue;
    TVendorConfig Config = ApplyVendorIni(Text, Defaults);
    if (!Config.RootCertificatePath.isEmpty() && QFileInfo(Config.RootCertificatePath).isRelative())
      Config.RootCertificatePath =
          QFileInfo(Candidate).dir().absoluteFilePath(Config.RootCertificatePath);
    return Config;
  }
  return Defaults;
}
