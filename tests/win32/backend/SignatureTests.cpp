// The installer signature check as the Windows build runs it: our check on
// the cross-built libcrypto, judging files signed on the build host by
// osslsigncode (tests/unit/signature/make-fixtures.sh, run by the driver).
#include <windows.h>
#include <wincrypt.h>

#include <QFile>
#include <QString>

#include "TTestRunner.h"
#include "TestEnvironment.h"
#include "platform/win32/TWin32RootStore.h"
#include "update/signature/TAuthenticode.h"

namespace {

// The ü lies outside ASCII, so the literal is decoded as UTF-8 explicitly and the signer check is
// tried on such a name too.
const QString Signer = QString::fromUtf8("CN=Kivo Test Signer,O=Kivo Prüfung,C=DE");

// For "good64.exe" this gives the work folder followed by \signature\good64.exe; the files must be
// there before the tests run.
QString Fixture(const char* AName) {
  return QString::fromStdWString(TestEnvironment().WorkFolder) + "\\signature\\" + AName;
}

// Each call builds a fresh policy, so a test can change its own copy without touching the others.
TSignaturePolicy VendorPolicy() {
  TSignaturePolicy Policy;
  Policy.SignerIdentity = Signer;
  Policy.RootCertificatePath = Fixture("root.pem");
  return Policy;
}

// The status value is the index, so the names must stand in the order of TSignatureStatus, and a
// new status needs its name at the same position.
const char* StatusName(TSignatureStatus AStatus) {
  static const char* const Names[] = {"ok",          "not-pe",    "unsigned",
                                      "malformed",   "bad-digest", "bad-signature",
                                      "untrusted",   "wrong-usage", "wrong-signer",
                                      "expired"};
  return Names[int(AStatus)];
}

// A file that cannot be opened gives an empty array, not an error; callers have to notice that
// themselves.
QByteArray ReadAll(const QString& APath) {
  QFile File(APath);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

}  // namespace

KIVO_TEST(signature, SignedFilesAgainstTheVendorRoot) {
  struct TCase {
    const char* File;
    TSignatureStatus Expected;
  };
  // Each refusal has its own expected status, so a file turned down for another reason fails the
  // test as well.
  const TCase Cases[] = {
      {"good64.exe", TSignatureStatus::ssOk},
      {"plain64.exe", TSignatureStatus::ssUnsigned},
      {"stranger.exe", TSignatureStatus::ssUntrustedChain},
      {"othername.exe", TSignatureStatus::ssWrongSigner},
      {"sha1.exe", TSignatureStatus::ssBadDigest},
  };
  for (const TCase& Case : Cases) {
    const TSignatureResult Result = VerifyAuthenticode(Fixture(Case.File), VendorPolicy());
    KIVO_CHECK_EQ(std::string(StatusName(Result.Status)), std::string(StatusName(Case.Expected)),
                  Case.File << ": " << Result.Detail.toStdString());
  }
}

KIVO_TEST(signature, ChangedCodeIsRefused) {
  QByteArray Image = ReadAll(Fixture("good64.exe"));
  // Stops an unreadable or short file here, before the byte at 0x800 is touched.
  KIVO_REQUIRE(Image.size() > 0x1000);
  // A byte of the program's code, well inside the digested part.
  Image[0x800] = char(Image[0x800] ^ 0x01);
  // Judged from memory, so the fixture on disk stays as it was for the other tests.
  const TSignatureResult Result = VerifyAuthenticodeBytes(Image, VendorPolicy());
  KIVO_CHECK_EQ(std::string(StatusName(Result.Status)), std::string("bad-digest"),
                Result.Detail.toStdString());
}

// Without a vendor root, the roots Windows trusts decide.
KIVO_TEST(signature, WindowsRootStoreDecidesWithoutAVendorRoot) {
  TSignaturePolicy Policy = VendorPolicy();
  // The signer's identity stays in the policy: only the source of trusted roots changes.
  Policy.RootCertificatePath.clear();
  Policy.ExtraTrustAnchors = TWin32RootStore::ReadCertificates();
  TSignatureResult Result = VerifyAuthenticode(Fixture("good64.exe"), Policy);
  // Without this step the final "ok" would prove nothing about the added root. The test does not
  // take the root out again, so it needs a store that lacks it at the start.
  KIVO_CHECK_EQ(std::string(StatusName(Result.Status)), std::string("untrusted"),
                "the test root is not trusted yet");

  // The test root added to this (private) prefix's user root store.
  const QByteArray Pem = ReadAll(Fixture("root.pem"));
  DWORD DerSize = 0;
  // With no buffer the call only reports the size of the decoded certificate; the second call
  // fills an array of that size.
  KIVO_REQUIRE(CryptStringToBinaryA(Pem.constData(), DWORD(Pem.size()), CRYPT_STRING_BASE64HEADER,
                                    nullptr, &DerSize, nullptr, nullptr));
  QByteArray Der(int(DerSize), '\0');
  KIVO_REQUIRE(CryptStringToBinaryA(Pem.constData(), DWORD(Pem.size()), CRYPT_STRING_BASE64HEADER,
                                    reinterpret_cast<BYTE*>(Der.data()), &DerSize, nullptr,
                                    nullptr));
  HCERTSTORE Store = CertOpenSystemStoreW(0, L"ROOT");
  KIVO_REQUIRE(Store != nullptr);
  // Replacing an existing entry keeps a certificate already in the store from making the call
  // fail.
  const BOOL Added = CertAddEncodedCertificateToStore(
      Store, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(Der.constData()), DerSize,
      CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
  // Closed before the result is checked, so the store is released on failure too.
  CertCloseStore(Store, 0);
  KIVO_REQUIRE(Added, "error " << GetLastError());

  // The policy holds the list read earlier, so the store must be read again for the new root to
  // count.
  Policy.ExtraTrustAnchors = TWin32RootStore::ReadCertificates();
  KIVO_CHECK(Policy.ExtraTrustAnchors.contains(Der), "the store does not list the added root");
  Result = VerifyAuthenticode(Fixture("good64.exe"), Policy);
  KIVO_CHECK_EQ(std::string(StatusName(Result.Status)), std::string("ok"),
                Result.Detail.toStdString());
}
