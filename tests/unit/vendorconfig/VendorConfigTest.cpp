// The vendor configuration: defaults from the build, overridden value by
// value from vendor.ini, a bad value keeping its default.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "support/QtApp.h"
#include "vendorconfig/TVendorConfig.h"

namespace {

const TVendorConfig Defaults{"https://www.default.example", "https://updates.default.example",
                             "CN=Default Signer", ""};

TEST(TVendorConfigTest, BuiltInDefaultsAreValidValues) {
  const TVendorConfig Config = DefaultVendorConfig();
  EXPECT_TRUE(Config.WebsiteUrl.startsWith("https://"));
  EXPECT_FALSE(Config.SignerIdentity.isEmpty());
  // Written back through the file, each default survives the file's checks.
  const QByteArray Text = "[Vendor]\nWebsiteUrl=" + Config.WebsiteUrl.toUtf8() +
                          "\nUpdateServerUrl=" + Config.UpdateServerUrl.toUtf8() +
                          "\nSignerIdentity=" + Config.SignerIdentity.toUtf8() + "\n";
  const TVendorConfig Read = ApplyVendorIni(Text, Defaults);
  EXPECT_EQ(Read.WebsiteUrl, Config.WebsiteUrl);
  EXPECT_EQ(Read.UpdateServerUrl, Config.UpdateServerUrl);
  EXPECT_EQ(Read.SignerIdentity, Config.SignerIdentity);
}

TEST(TVendorConfigTest, EveryValueOfTheFileIsTaken) {
  const TVendorConfig Config = ApplyVendorIni(
      "; our own servers\n"
      "[Vendor]\n"
      "WebsiteUrl = https://kivo.example.org/download?lang=en\n"
      "UpdateServerUrl=http://10.0.0.5:8080/\n"
      "SignerIdentity=CN=Example Builds, O=Example\n"
      "RootCertificate=/etc/kivo/root.pem\n",
      Defaults);
  EXPECT_EQ(Config.WebsiteUrl, "https://kivo.example.org/download?lang=en");
  EXPECT_EQ(Config.UpdateServerUrl, "http://10.0.0.5:8080");  // paths are appended to it
  EXPECT_EQ(Config.SignerIdentity, "CN=Example Builds, O=Example");
  EXPECT_EQ(Config.RootCertificatePath, "/etc/kivo/root.pem");
}

TEST(TVendorConfigTest, NamesCompareWithoutCaseAndOtherSectionsAreIgnored) {
  const TVendorConfig Config = ApplyVendorIni(
      "WebsiteUrl=https://before-any-section.example\n"
      "[Other]\nWebsiteUrl=https://other.example\n"
      "[vendor]\nwebsiteurl=https://mine.example\n",
      Defaults);
  EXPECT_EQ(Config.WebsiteUrl, "https://mine.example");
  EXPECT_EQ(Config.UpdateServerUrl, Defaults.UpdateServerUrl);
}

struct TBadValueCase {
  const char* Key;
  const char* Value;
};

// Each of these keeps the default of its key.
const TBadValueCase BadValues[] = {
    {"WebsiteUrl", ""},
    {"WebsiteUrl", "   "},
    {"WebsiteUrl", "http://www.plain.example"},  // the site is always https
    {"WebsiteUrl", "ftp://www.example"},
    {"WebsiteUrl", "javascript:alert(1)"},
    {"WebsiteUrl", "file:///etc/passwd"},
    {"WebsiteUrl", "www.no-scheme.example"},
    {"WebsiteUrl", "https://"},
    {"WebsiteUrl", "https://user:secret@www.example"},
    {"WebsiteUrl", "https://bad host.example"},
    {"WebsiteUrl", "not a url at all"},
    {"UpdateServerUrl", ""},
    {"UpdateServerUrl", "ftp://updates.example"},
    {"UpdateServerUrl", "https://updates.example/version.txt"},  // no path
    {"UpdateServerUrl", "https://updates.example?x=1"},
    {"UpdateServerUrl", "https://updates.example#top"},
    {"UpdateServerUrl", "https://:8080"},
    {"UpdateServerUrl", "updates.example"},
    {"UpdateServerUrl", "https://updates.example:99999"},
    {"SignerIdentity", ""},
    {"SignerIdentity", "  "},
    {"SignerIdentity", "CN=Tab\tInside"},
    {"RootCertificate", ""},
};

TEST(TVendorConfigTest, BadValuesKeepTheirDefaults) {
  for (const TBadValueCase& Case : BadValues) {
    SCOPED_TRACE(std::string(Case.Key) + "=" + Case.Value);
    const QByteArray Text = QByteArray("[Vendor]\n") + Case.Key + "=" + Case.Value + "\n";
    const TVendorConfig Config = ApplyVendorIni(Text, Defaults);
    EXPECT_EQ(Config.WebsiteUrl, Defaults.WebsiteUrl);
    EXPECT_EQ(Config.UpdateServerUrl, Defaults.UpdateServerUrl);
    EXPECT_EQ(Config.SignerIdentity, Defaults.SignerIdentity);
    EXPECT_EQ(Config.RootCertificatePath, Defaults.RootCertificatePath);
  }
}

TEST(TVendorConfigTest, ABadValueLeavesTheGoodOnesOfTheSameFile) {
  const TVendorConfig Config = ApplyVendorIni(
      "[Vendor]\nWebsiteUrl=http://insecure.example\nUpdateServerUrl=https://u.example:444\n",
      Defaults);
  EXPECT_EQ(Config.WebsiteUrl, Defaults.WebsiteUrl);
  EXPECT_EQ(Config.UpdateServerUrl, "https://u.example:444");
}

TEST(TVendorConfigTest, GarbageIsReadWithoutHarm) {
  const QByteArray Texts[] = {
      QByteArray(),
      QByteArray("\xff\xfe\x00[\x00V\x00", 7),
      QByteArray("[Vendor\nWebsiteUrl=https://unclosed.example\n"),
      QByteArray("[Vendor]\nWebsiteUrl=https://\xc3\x28.example\n"),
      QByteArray(100000, '['),
  };
  for (const QByteArray& Text : Texts) {
    const TVendorConfig Config = ApplyVendorIni(Text, Defaults);
    EXPECT_TRUE(Config.WebsiteUrl.startsWith("https://"));
    EXPECT_TRUE(Config.UpdateServerUrl.startsWith("http"));
  }
}

TEST(TVendorConfigTest, TheFileBesideTheExecutableIsLookedForFirst) {
  EnsureQtApp();
  const QStringList Candidates = VendorConfigCandidates();
  ASSERT_GE(Candidates.size(), 2);
  EXPECT_EQ(Candidates.first(),
            QDir(QCoreApplication::applicationDirPath()).filePath("vendor.ini"));
  for (const QString& Candidate : Candidates) EXPECT_TRUE(Candidate.endsWith("/vendor.ini"));
  // An installed program finds its data folder from where it stands.
  EXPECT_TRUE(Candidates.contains(QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                  "/../share/kivo-autoclicker/vendor.ini")));
}

}  // namespace
