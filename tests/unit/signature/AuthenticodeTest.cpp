// The installer signature check against images signed at test time by
// osslsigncode with certificates made by openssl (make-fixtures.sh).
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "MinimalPe.h"
#include "update/signature/TAuthenticode.h"

namespace {

using TStatus = TSignatureStatus;

// Compared in this order and with the ü as plain UTF-8: the cases with the order reversed or the
// bytes escaped expect ssWrongSigner.
const QString VendorIdentity = QString::fromUtf8("CN=Kivo Test Signer,O=Kivo Prüfung,C=DE");

// Lets unique_ptr release the structure with OpenSSL's own function. Pointers taken from inside
// it, such as the signer, are valid only as long as the owner lives.
struct TPkcs7Free {
  void operator()(PKCS7* AP7) const { PKCS7_free(AP7); }
};
using TPkcs7 = std::unique_ptr<PKCS7, TPkcs7Free>;

// Gives failures a readable name instead of a number. The switch has no default, so a compiler can
// warn when a status is added without a name here.
const char* StatusName(TStatus AStatus) {
  switch (AStatus) {
    case TStatus::ssOk:
      return "ssOk";
    case TStatus::ssNotPe:
      return "ssNotPe";
    case TStatus::ssUnsigned:
      return "ssUnsigned";
    case TStatus::ssBadDigest:
      return "ssBadDigest";
    case TStatus::ssBadSignature:
      return "ssBadSignature";
    case TStatus::ssUntrustedChain:
      return "ssUntrustedChain";
    case TStatus::ssWrongUsage:
      return "ssWrongUsage";
    case TStatus::ssWrongSigner:
      return "ssWrongSigner";
    case TStatus::ssExpired:
      return "ssExpired";
    case TStatus::ssMalformed:
      return "ssMalformed";
  }
  return "?";
}

// Makes and signs the images once for the whole suite, as running the script for each test would
// be slow. The tests share these files and change only copies in memory. The helpers take
// signatures out of an image, put changed ones back and compare the verdict with the expected one.
class AuthenticodeTest : public ::testing::Test {
 protected:
  // Order matters: the directory first, then the unsigned images, then the script that is given
  // the directory and the signing time.
  static void SetUpTestSuite() {
    FDir = new QTemporaryDir();
    ASSERT_TRUE(FDir->isValid());
    // Certificates are valid from the moment they are made; the files count
    // as signed, and are timestamped, a little later.
    FSignedAt = QDateTime::currentSecsSinceEpoch() + 120;
    // Written before the script starts. plain32.exe also serves by itself as the unsigned image.
    for (const bool Plus : {false, true}) {
      QFile File(Path(Plus ? "plain64.exe" : "plain32.exe"));
      ASSERT_TRUE(File.open(QIODevice::WriteOnly));
      File.write(MinimalPe(Plus));
    }
    QProcess Script;
    Script.start("bash", {KIVO_SOURCE_DIR "/tests/unit/signature/make-fixtures.sh", FDir->path(),
                          QString::number(FSignedAt)});
    // Allows two minutes, in milliseconds.
    ASSERT_TRUE(Script.waitForFinished(120000));
    // The script's log goes into the failure message, because the directory is deleted at the end.
    ASSERT_EQ(Script.exitCode(), 0) << Read("make-fixtures.log").toStdString();
    // The script leaves a file of this name when it could make no timestamps; the cases that need
    // them are then passed over.
    FHaveTsa = !QFile::exists(Path("no-tsa"));
  }
  // Deleting the object also removes the directory and all the files in it.
  static void TearDownTestSuite() {
    delete FDir;
    FDir = nullptr;
  }

  static QString Path(const QString& AName) { return FDir->filePath(AName); }
  // A file that cannot be read gives an empty array, which the verifier would report as ssNotPe.
  // Tests that expect another status can assert on the content first.
  static QByteArray Read(const QString& AName) {
    QFile File(Path(AName));
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
  }
  // The vendor's policy, judged ADays after the files were signed.
  static TSignaturePolicy Policy(double ADays = 0) {
    // The time of judgement is a fixed distance from FSignedAt, not the current time, so a slow
    // run does not change a verdict. Half a day is 43200 seconds, and negative days lie before the
    // signing.
    TSignaturePolicy Result;
    Result.SignerIdentity = VendorIdentity;
    Result.RootCertificatePath = Path("root.pem");
    Result.Now = QDateTime::fromSecsSinceEpoch(FSignedAt + static_cast<qint64>(ADays * 86400));
    return Result;
  }
  static void ExpectStatus(const QByteArray& AImage, const TSignaturePolicy& APolicy,
                           TStatus AExpected) {
    // Compares the names rather than the values so that a mismatch prints both. It also holds
    // every result to two rules: IsOk agrees with the status, and any status but ssOk comes with a
    // detail text.
    const TSignatureResult Result = VerifyAuthenticodeBytes(AImage, APolicy);
    EXPECT_STREQ(StatusName(Result.Status), StatusName(AExpected)) << Result.Detail.toStdString();
    EXPECT_EQ(Result.IsOk(), AExpected == TStatus::ssOk);
    if (AExpected != TStatus::ssOk) {
      EXPECT_FALSE(Result.Detail.isEmpty());
    }
  }

  // The signature's PKCS#7 as the file's certificate table holds it.
  static TPkcs7 SignatureOf(const QByteArray& AImage, bool APe32Plus = false) {
    // The directory entry holds a file offset here, not an address in the loaded image as other
    // entries do. The table starts with an eight-byte header, whose first field is the length of
    // the entry with that header included.
    const std::int64_t Table = ReadU32(AImage, PeCertDirEntryOffset(APe32Plus));
    const std::uint32_t Length = ReadU32(AImage, Table);
    const auto* Der = reinterpret_cast<const unsigned char*>(AImage.constData() + Table + 8);
    // d2i_PKCS7 moves the pointer it is given, hence the separate Der. It stops at the end of the
    // structure, so the zero padding behind it does no harm. Bytes that do not parse give a null
    // pointer, which callers check.
    return TPkcs7(d2i_PKCS7(nullptr, &Der, Length - 8));
  }
  // Returns the first signer, which still belongs to AP7 and must not be freed or used after it.
  static PKCS7_SIGNER_INFO* SignerOf(PKCS7* AP7) {
    return sk_PKCS7_SIGNER_INFO_value(PKCS7_get_signer_info(AP7), 0);
  }
  // Copies the bytes, so the result outlives the structure they came from.
  static QByteArray Bytes(const ASN1_STRING* AString) {
    return QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(AString)),
                      ASN1_STRING_length(AString));
  }
  // The same image with AP7 as its signature.
  static QByteArray WithSignature(const QByteArray& AImage, PKCS7* AP7) {
    // Handles PE32 images only, and expects the certificate table to be the last thing in the
    // file, since everything from Table on is replaced.
    const std::int64_t Table = ReadU32(AImage, PeCertDirEntryOffset(false));
    unsigned char* Der = nullptr;
    // With a null pointer passed in, OpenSSL allocates the buffer itself, so it has to be released
    // with OPENSSL_free.
    const int Length = i2d_PKCS7(AP7, &Der);
    QByteArray Entry(8, '\0');
    Entry.append(reinterpret_cast<const char*>(Der), Length);
    OPENSSL_free(Der);
    // Pads the entry to a multiple of eight: 1003 bytes need 8 - 3 = 5 more, and the outer
    // remainder turns 8 into 0 when the size already fits.
    Entry.append((8 - Entry.size() % 8) % 8, '\0');
    // The length counts the header and the padding, so it equals the table size written to the
    // directory below.
    WriteU32(Entry, 0, static_cast<std::uint32_t>(Entry.size()));
    // Revision and type of the entry. DamagedCertificateTable puts other values in these two
    // fields and expects ssMalformed.
    WriteU16(Entry, 4, 0x0200);
    WriteU16(Entry, 6, 0x0002);
    QByteArray Result = AImage.left(Table) + Entry;
    // Only the size changes, as the table starts where it did. The image digest leaves out this
    // directory entry, so the signed digest still matches.
    WriteU32(Result, PeCertDirEntryOffset(false) + 4, static_cast<std::uint32_t>(Entry.size()));
    return Result;
  }

  // AImage with an Authenticode countersignature by ACert (its .pem and .key)
  // dated ATime, over ACovered (by default the digest of the signature value).
  static QByteArray WithCountersignature(const QByteArray& AImage, const QString& ACert,
                                         qint64 ATime, QByteArray ACovered = {}) {
    // Works on a freshly parsed signature, so AImage stays as it was and can be reused for the
    // next case.
    const TPkcs7 P7 = SignatureOf(AImage);
    PKCS7_SIGNER_INFO* Signer = SignerOf(P7.get());
    // Covering the digest of the signature value ties the timestamp to this one signature. A case
    // can pass other bytes to break that tie; an empty array asks for the default.
    if (ACovered.isEmpty())
      ACovered = QCryptographicHash::hash(Bytes(Signer->enc_digest), QCryptographicHash::Sha256);
    BIO* CertFile = BIO_new_file(qPrintable(Path(ACert + ".pem")), "r");
    BIO* KeyFile = BIO_new_file(qPrintable(Path(ACert + ".key")), "r");
    X509* Cert = PEM_read_bio_X509(CertFile, nullptr, nullptr, nullptr);
    EVP_PKEY* Key = PEM_read_bio_PrivateKey(KeyFile, nullptr, nullptr, nullptr);
    PKCS7_SIGNER_INFO* Counter = PKCS7_SIGNER_INFO_new();
    // Non-fatal checks, because the fatal ones of GoogleTest work only in functions that return
    // void.
    EXPECT_EQ(PKCS7_SIGNER_INFO_set(Counter, Cert, Key, EVP_sha256()), 1);
    // The content type, the time and the digest are signed attributes. All three must be in place
    // before the signing call, which signs over them.
    PKCS7_add_signed_attribute(Counter, NID_pkcs9_contentType, V_ASN1_OBJECT,
                               OBJ_nid2obj(NID_pkcs7_data));
    PKCS7_add0_attrib_signing_time(Counter, ASN1_TIME_set(nullptr, static_cast<time_t>(ATime)));
    PKCS7_add1_attrib_digest(Counter, reinterpret_cast<const unsigned char*>(ACovered.constData()),
                             static_cast<int>(ACovered.size()));
    EXPECT_EQ(PKCS7_SIGNER_INFO_sign(Counter), 1);
    unsigned char* Der = nullptr;
    // The countersignature is a complete signer info stored as an attribute value, so it is
    // encoded first and then wrapped as an ASN.1 sequence.
    const int Length = i2d_PKCS7_SIGNER_INFO(Counter, &Der);
    ASN1_STRING* Sequence = ASN1_STRING_new();
    // Copies the bytes, so the buffer can be freed right after.
    ASN1_STRING_set(Sequence, Der, Length);
    OPENSSL_free(Der);
    // Goes into the unsigned attributes, which the file's own signature does not cover, so that
    // signature still holds. On success the attribute takes over Sequence, which is why it is not
    // freed here.
    EXPECT_EQ(PKCS7_add_attribute(Signer, NID_pkcs9_countersignature, V_ASN1_SEQUENCE, Sequence),
              1);
    // Adds the signer's certificate to the signature so that a verifier can find it there. The
    // structure keeps its own reference, so Cert can still be freed below.
    PKCS7_add_certificate(P7.get(), Cert);
    PKCS7_SIGNER_INFO_free(Counter);
    EVP_PKEY_free(Key);
    X509_free(Cert);
    BIO_free(KeyFile);
    BIO_free(CertFile);
    return WithSignature(AImage, P7.get());
  }

  // Marks the running test as skipped when the script could make no timestamps.
  static void SkipWithoutTimestamps() {
    if (!FHaveTsa) GTEST_SKIP() << "this osslsigncode has no built-in time-stamp authority";
  }

  // Set once in SetUpTestSuite and only read by the tests. They are static because GoogleTest
  // creates a new fixture object for each test.
  static QTemporaryDir* FDir;
  static qint64 FSignedAt;
  static bool FHaveTsa;
};

QTemporaryDir* AuthenticodeTest::FDir = nullptr;
qint64 AuthenticodeTest::FSignedAt = 0;
bool AuthenticodeTest::FHaveTsa = false;

TEST_F(AuthenticodeTest, SignedFilesAgainstThePolicy) {
  struct TCase {
    const char* What;
    const char* File;
    double Days;           // judged this long after signing
    const char* Root;      // trust anchor file; "" for the system store
    const char* Identity;  // nullptr: the vendor's
    TStatus Expected;
    bool NeedsTimestamps;
  };
  const TCase Cases[] = {
      {"PE32 signed by the vendor", "good32.exe", 0, "root.pem", nullptr, TStatus::ssOk, false},
      {"PE32+ signed by the vendor", "good64.exe", 0, "root.pem", nullptr, TStatus::ssOk, false},
      {"one-day certificate within its day", "short.exe", 0.5, "root.pem", nullptr, TStatus::ssOk,
       false},
      {"valid certificate with a timestamp", "good-ts.exe", 0, "root.pem", nullptr, TStatus::ssOk,
       true},
      {"image digest in SHA-1", "sha1.exe", 0, "root.pem", nullptr, TStatus::ssBadDigest, false},
      {"not signed at all", "plain32.exe", 0, "root.pem", nullptr, TStatus::ssUnsigned, false},
      {"leaf from another root", "stranger.exe", 0, "root.pem", nullptr, TStatus::ssUntrustedChain,
       false},
      {"the system store does not know the test root", "good32.exe", 0, "", nullptr,
       TStatus::ssUntrustedChain, false},
      {"trust anchor is another root", "good32.exe", 0, "other-root.pem", nullptr,
       TStatus::ssUntrustedChain, false},
      {"trust anchor file missing", "good32.exe", 0, "missing.pem", nullptr,
       TStatus::ssUntrustedChain, false},
      {"leaf for server authentication only", "server.exe", 0, "root.pem", nullptr,
       TStatus::ssWrongUsage, false},
      {"leaf without digital signature usage", "nodigsig.exe", 0, "root.pem", nullptr,
       TStatus::ssWrongUsage, false},
      {"signer with a nearly equal name", "othername.exe", 0, "root.pem", nullptr,
       TStatus::ssWrongSigner, false},
      {"identity in the other order", "good32.exe", 0, "root.pem",
       "C=DE,O=Kivo Prüfung,CN=Kivo Test Signer", TStatus::ssWrongSigner, false},
      {"identity with escaped UTF-8", "good32.exe", 0, "root.pem",
       "CN=Kivo Test Signer,O=Kivo Pr\\C3\\BCfung,C=DE", TStatus::ssWrongSigner, false},
      {"no identity configured", "good32.exe", 0, "root.pem", "", TStatus::ssWrongSigner, false},
      {"before the leaf was issued", "good32.exe", -2, "root.pem", nullptr, TStatus::ssExpired,
       false},
      {"expired leaf without a timestamp", "short.exe", 10, "root.pem", nullptr, TStatus::ssExpired,
       false},
      {"expired leaf with a valid timestamp", "short-ts.exe", 10, "root.pem", nullptr,
       TStatus::ssOk, true},
      {"expired leaf with a valid timestamp, PE32+", "short-ts64.exe", 10, "root.pem", nullptr,
       TStatus::ssOk, true},
      {"expired leaf, timestamp from an untrusted authority", "short-ts-stranger.exe", 10,
       "root.pem", nullptr, TStatus::ssExpired, true},
      {"expired leaf, timestamped after it expired", "short-ts-late.exe", 10, "root.pem", nullptr,
       TStatus::ssExpired, true},
      {"timestamped, but from an untrusted root", "short-ts.exe", 10, "other-root.pem", nullptr,
       TStatus::ssUntrustedChain, true},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    // Passes over single cases, so the others still run without a time-stamp authority.
    if (Case.NeedsTimestamps && !FHaveTsa) continue;
    TSignaturePolicy Current = Policy(Case.Days);
    // An empty name must stay an empty path, which selects the default store. Joined to the
    // directory it would name the directory itself.
    Current.RootCertificatePath = *Case.Root == '\0' ? QString() : Path(Case.Root);
    // A null pointer keeps the vendor's identity, while an empty string sets an empty one, which
    // must match no signer.
    if (Case.Identity != nullptr) Current.SignerIdentity = QString::fromUtf8(Case.Identity);
    const QByteArray Image = Read(Case.File);
    // Catches a file the script did not make, which would otherwise show up as a puzzling wrong
    // status.
    ASSERT_FALSE(Image.isEmpty());
    ExpectStatus(Image, Current, Case.Expected);
  }
  // Comes after the loop, so the cases without timestamps have already been judged and the report
  // still shows that some were left out.
  SkipWithoutTimestamps();
}

// Roots handed over as DER, as the Windows build takes them from the
// system's certificate store.
TEST_F(AuthenticodeTest, TrustAnchorsBesideTheDefaultStore) {
  // Turns a PEM file into DER through OpenSSL. A file that is missing or does not parse gives an
  // empty array; the free functions accept null, so that path needs no branches of its own.
  auto DerOf = [](const char* AName) {
    QByteArray Der;
    const QByteArray Pem = Read(AName);
    BIO* Bio = BIO_new_mem_buf(Pem.constData(), static_cast<int>(Pem.size()));
    X509* Certificate = PEM_read_bio_X509(Bio, nullptr, nullptr, nullptr);
    BIO_free(Bio);
    unsigned char* Bytes = nullptr;
    const int Length = Certificate ? i2d_X509(Certificate, &Bytes) : 0;
    if (Length > 0) Der = QByteArray(reinterpret_cast<const char*>(Bytes), Length);
    OPENSSL_free(Bytes);
    X509_free(Certificate);
    return Der;
  };
  const QByteArray Root = DerOf("root.pem");
  const QByteArray Other = DerOf("other-root.pem");
  // An empty root would make the cases below fail, or pass, for the wrong reason.
  ASSERT_FALSE(Root.isEmpty());
  ASSERT_FALSE(Other.isEmpty());
  struct TCase {
    const char* What;
    QList<QByteArray> Anchors;
    const char* RootFile;  // "" for the default store
    TStatus Expected;
  };
  // The same signed file throughout; only the anchors change. The cases show that one matching
  // anchor is enough, that an unreadable entry is passed over, and that a root file, when set, is
  // used instead of the list.
  const TCase Cases[] = {
      {"the vendor's root among them", {Other, Root}, "", TStatus::ssOk},
      {"only another root", {Other}, "", TStatus::ssUntrustedChain},
      {"an unreadable one does not spoil the rest", {QByteArray("\x30\x03junk"), Root}, "",
       TStatus::ssOk},
      {"a configured root file wins over them", {Root}, "other-root.pem",
       TStatus::ssUntrustedChain},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    TSignaturePolicy Current = Policy();
    Current.RootCertificatePath = *Case.RootFile == '\0' ? QString() : Path(Case.RootFile);
    Current.ExtraTrustAnchors = Case.Anchors;
    ExpectStatus(Read("good32.exe"), Current, Case.Expected);
  }
}

// The same check through a path. A file that does not exist has no status of its own and is
// reported as ssNotPe.
TEST_F(AuthenticodeTest, FileOnDisk) {
  EXPECT_TRUE(VerifyAuthenticode(Path("good32.exe"), Policy()).IsOk());
  EXPECT_EQ(VerifyAuthenticode(Path("no-such.exe"), Policy()).Status, TStatus::ssNotPe);
}

TEST_F(AuthenticodeTest, SignedDigestFollowsThePeRules) {
  // Our own reading of the rules: everything up to the certificate table but
  // the checksum and the certificate directory entry. The signer must have
  // signed exactly this, or the checks below test nothing.
  for (const bool Plus : {false, true}) {
    const QByteArray Image = Read(Plus ? "good64.exe" : "good32.exe");
    const std::int64_t Entry = PeCertDirEntryOffset(Plus);
    const std::int64_t Table = ReadU32(Image, Entry);
    QCryptographicHash Hash(QCryptographicHash::Sha256);
    // Three stretches are hashed. The gaps between them are the four bytes of the checksum and the
    // eight bytes of the directory entry, an offset and a size of four bytes each.
    Hash.addData(Image.left(PeCheckSumOffset));
    Hash.addData(Image.mid(PeCheckSumOffset + 4, Entry - PeCheckSumOffset - 4));
    Hash.addData(Image.mid(Entry + 8, Table - Entry - 8));
    // One comparison checks two things: indexOf gives -1 when the digest is not found, and a match
    // before Table would lie in the image and not in the signature.
    EXPECT_GE(Image.indexOf(Hash.result()), Table) << (Plus ? "PE32+" : "PE32");
  }
}

// Flips one bit at a time in a copy of a good file and expects the status that names the part it
// hit. The offsets inside the signature are found by searching, as they depend on the certificates
// made for this run.
TEST_F(AuthenticodeTest, ChangedBytes) {
  const QByteArray Good = Read("good32.exe");
  const TPkcs7 P7 = SignatureOf(Good);
  ASSERT_TRUE(P7);
  const QByteArray SignatureValue = Bytes(SignerOf(P7.get())->enc_digest);
  QCryptographicHash Hash(QCryptographicHash::Sha256);
  const std::int64_t Entry = PeCertDirEntryOffset(false);
  const std::int64_t Table = ReadU32(Good, Entry);
  Hash.addData(Good.left(PeCheckSumOffset));
  Hash.addData(Good.mid(PeCheckSumOffset + 4, Entry - PeCheckSumOffset - 4));
  Hash.addData(Good.mid(Entry + 8, Table - Entry - 8));
  const qsizetype SignedDigestAt = Good.indexOf(Hash.result());
  // The "<<<Obsolete>>>" link of the signed image description, in UTF-16.
  const qsizetype LinkAt = Good.indexOf(QByteArray("\0<\0<\0<", 6), Table);
  // Searches from the table on, so that a chance match in the image itself is not taken.
  const qsizetype ValueAt = Good.indexOf(SignatureValue, Table);
  // A search without a match gives -1, and the cases would then change some other byte.
  ASSERT_GT(SignedDigestAt, 0);
  ASSERT_GT(LinkAt, 0);
  ASSERT_GT(ValueAt, 0);

  struct TCase {
    const char* What;
    qsizetype Offset;
    TStatus Expected;
  };
  // Changing the signed digest also breaks the signature over it, yet ssBadDigest is expected: a
  // digest that does not match the image is what gets reported.
  const TCase Cases[] = {
      {"DOS stub", 0x10, TStatus::ssBadDigest},
      {"COFF time stamp", 0x48, TStatus::ssBadDigest},
      {"subsystem in the optional header", PeOptionalHeaderOffset + 68, TStatus::ssBadDigest},
      {"first byte of the section", PeSectionDataOffset, TStatus::ssBadDigest},
      {"last byte before the certificate table", static_cast<qsizetype>(Table - 1),
       TStatus::ssBadDigest},
      {"checksum, which the digest leaves out", PeCheckSumOffset, TStatus::ssOk},
      {"the signed image digest", SignedDigestAt + 5, TStatus::ssBadDigest},
      {"the signed image description", LinkAt + 1, TStatus::ssBadSignature},
      {"the signature value", ValueAt + SignatureValue.size() / 2, TStatus::ssBadSignature},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    QByteArray Image = Good;
    // Flipping the lowest bit always changes the byte but keeps the lengths around it, so the
    // signature still parses. In the image description, for example, < (0x3C) becomes = (0x3D).
    Image[Case.Offset] = static_cast<char>(Image[Case.Offset] ^ 0x01);
    ExpectStatus(Image, Policy(), Case.Expected);
  }
}

// Breaks the certificate table's structure: its place, its sizes, its header and its content.
// Every case but the cleared entry must give ssMalformed, so a damaged signature is told apart
// from none at all.
TEST_F(AuthenticodeTest, DamagedCertificateTable) {
  const QByteArray Good = Read("good32.exe");
  const std::int64_t Entry = PeCertDirEntryOffset(false);
  const std::uint32_t Table = ReadU32(Good, Entry);
  const std::uint32_t TableSize = ReadU32(Good, Entry + 4);
  // The damage functions hold references to Entry, Table and TableSize, so they must run while
  // these locals exist, as the loop below does.
  struct TCase {
    const char* What;
    std::function<void(QByteArray&)> Damage;
    TStatus Expected;
  };
  const TCase Cases[] = {
      {"file cut inside the table", [](QByteArray& A) { A.chop(100); }, TStatus::ssMalformed},
      {"file cut to the table's header",
       [&](QByteArray& A) { A.truncate(static_cast<qsizetype>(Table) + 8); }, TStatus::ssMalformed},
      {"table shorter than its entry",
       [&](QByteArray& A) {
         // Shortens the table and the file by the same 16 bytes. The table still ends where the
         // file does, and only the entry's own length disagrees.
         WriteU32(A, Entry + 4, TableSize - 16);
         A.chop(16);
       },
       TStatus::ssMalformed},
      {"entry longer than the table", [&](QByteArray& A) { WriteU32(A, Table, TableSize + 8); },
       TStatus::ssMalformed},
      {"entry cut inside the signature",
       [&](QByteArray& A) { WriteU32(A, Table, TableSize - 200); }, TStatus::ssMalformed},
      {"entry of only its header", [&](QByteArray& A) { WriteU32(A, Table, 8); },
       TStatus::ssMalformed},
      {"old revision", [&](QByteArray& A) { WriteU16(A, Table + 4, 0x0100); },
       TStatus::ssMalformed},
      {"X.509 entry instead of PKCS#7", [&](QByteArray& A) { WriteU16(A, Table + 6, 0x0001); },
       TStatus::ssMalformed},
      {"data after the table", [](QByteArray& A) { A.append(QByteArray(16, 'x')); },
       TStatus::ssMalformed},
      {"table over the headers", [&](QByteArray& A) { WriteU32(A, Entry, 0x100); },
       TStatus::ssMalformed},
      {"table offset wrapping 32 bits",
       [&](QByteArray& A) {
         // 0xfffffff0 + 0x20 is 0x100000010, which cut to 32 bits is 0x10 and would lie well
         // inside the file. The end has to be worked out in a wider type.
         WriteU32(A, Entry, 0xfffffff0u);
         WriteU32(A, Entry + 4, 0x20);
       },
       TStatus::ssMalformed},
      {"table size wrapping 32 bits", [&](QByteArray& A) { WriteU32(A, Entry + 4, 0xffffffffu); },
       TStatus::ssMalformed},
      {"directory entry cleared",
       [&](QByteArray& A) {
         // The signature's bytes are still at the end of the file, but with no entry pointing to
         // them the image counts as unsigned.
         WriteU32(A, Entry, 0);
         WriteU32(A, Entry + 4, 0);
       },
       TStatus::ssUnsigned},
      {"signature bytes replaced by garbage",
       [&](QByteArray& A) {
         // Starts after the eight header bytes, so the header still passes and it is the parsing
         // of the signature that fails.
         for (qsizetype I = Table + 8; I < A.size(); ++I) A[I] = static_cast<char>(I * 7);
       },
       TStatus::ssMalformed},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    QByteArray Image = Good;
    Case.Damage(Image);
    ExpectStatus(Image, Policy(), Case.Expected);
  }
}

// Damages the headers of an unsigned image. Left alone it would give ssUnsigned, so ssNotPe shows
// that the damage was noticed before the search for a signature.
TEST_F(AuthenticodeTest, NotAProgram) {
  const QByteArray Plain = MinimalPe(false);
  QByteArray Random(4096, '\0');
  // The fixed seed gives the same bytes in every run, so a failure can be repeated.
  QRandomGenerator Generator(5);
  for (char& Byte : Random) Byte = static_cast<char>(Generator.bounded(256));
  struct TCase {
    const char* What;
    std::function<void(QByteArray&)> Damage;
    TStatus Expected;
  };
  // The PE header starts at 0x40, which puts the section count at 0x46 and the optional header's
  // size at 0x54. In PE32 the number of directories stands at offset 92, so a header of 92 bytes
  // ends just before it. The certificate entry is the fifth directory: with a count of four the
  // image is well formed but has no signature.
  const TCase Cases[] = {
      {"empty", [](QByteArray& A) { A.clear(); }, TStatus::ssNotPe},
      {"just MZ", [](QByteArray& A) { A = "MZ"; }, TStatus::ssNotPe},
      {"random bytes", [&](QByteArray& A) { A = Random; }, TStatus::ssNotPe},
      {"random bytes after MZ", [&](QByteArray& A) { A = "MZ" + Random; }, TStatus::ssNotPe},
      {"PE header beyond the file", [](QByteArray& A) { WriteU32(A, 0x3c, 0xfffffffcu); },
       TStatus::ssNotPe},
      {"no PE signature", [](QByteArray& A) { A[0x41] = 'X'; }, TStatus::ssNotPe},
      {"unknown optional header", [](QByteArray& A) { WriteU16(A, PeOptionalHeaderOffset, 0x107); },
       TStatus::ssNotPe},
      {"optional header beyond the file", [](QByteArray& A) { WriteU16(A, 0x54, 0xffff); },
       TStatus::ssNotPe},
      {"optional header too short for its directories",
       [](QByteArray& A) { WriteU16(A, 0x54, 92); }, TStatus::ssNotPe},
      {"section table beyond the file", [](QByteArray& A) { WriteU16(A, 0x46, 0xffff); },
       TStatus::ssNotPe},
      {"section data beyond the file",
       [](QByteArray& A) { WriteU32(A, PeOptionalHeaderOffset + 224 + 20, 0xfffffe00u); },
       TStatus::ssMalformed},
      {"only four data directories",
       [](QByteArray& A) { WriteU32(A, PeOptionalHeaderOffset + 92, 4); }, TStatus::ssUnsigned},
      {"headers cut after the PE signature", [](QByteArray& A) { A.truncate(0x50); },
       TStatus::ssNotPe},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    QByteArray Image = Plain;
    Case.Damage(Image);
    ExpectStatus(Image, Policy(), Case.Expected);
  }
}

TEST_F(AuthenticodeTest, TimestampMustBeSoundAndCoverThisSignature) {
  SkipWithoutTimestamps();
  const QByteArray Stamped = Read("short-ts.exe");
  const QByteArray Unstamped = Read("short.exe");
  const TPkcs7 StampedP7 = SignatureOf(Stamped);
  ASSERT_TRUE(StampedP7);
  // Takes the signer's first unsigned attribute, which holds the timestamp. It belongs to
  // StampedP7, which must stay alive while it is used.
  X509_ATTRIBUTE* Timestamp = X509at_get_attr(SignerOf(StampedP7.get())->unauth_attr, 0);
  ASSERT_NE(Timestamp, nullptr);

  // The timestamp of one signing run moved onto another: it vouches for a
  // different signature value.
  const TPkcs7 Moved = SignatureOf(Unstamped);
  ASSERT_TRUE(Moved);
  // Adds a copy, so both structures can free their own. The address of the list is passed because
  // OpenSSL creates the list when the signer has none yet.
  ASSERT_TRUE(X509at_add1_attr(&SignerOf(Moved.get())->unauth_attr, Timestamp));
  const QByteArray Grafted = WithSignature(Unstamped, Moved.get());
  ExpectStatus(Grafted, Policy(0.5), TStatus::ssOk);  // still in time: the timestamp is not needed
  // The signature itself is still good, but the timestamp does not count for it, so after 10 days
  // only the expired certificate is left.
  ExpectStatus(Grafted, Policy(10), TStatus::ssExpired);

  // The time-stamp authority's own signature value, flipped.
  const ASN1_TYPE* Value = X509_ATTRIBUTE_get0_type(Timestamp, 0);
  // Checked before the union is read, as the sequence member is valid only for this type.
  ASSERT_EQ(Value->type, V_ASN1_SEQUENCE);
  const unsigned char* Der = Value->value.sequence->data;
  // The timestamp is a PKCS#7 structure of its own, whose signer is the time-stamp authority.
  const TPkcs7 Token(d2i_PKCS7(nullptr, &Der, Value->value.sequence->length));
  ASSERT_TRUE(Token);
  const QByteArray TsaSignature = Bytes(SignerOf(Token.get())->enc_digest);
  // The attribute is stored in the file as encoded, so the authority's signature value can be
  // found by its bytes.
  const qsizetype At = Stamped.indexOf(TsaSignature);
  ASSERT_GT(At, 0);
  QByteArray Forged = Stamped;
  Forged[At + TsaSignature.size() / 2] =
      static_cast<char>(Forged[At + TsaSignature.size() / 2] ^ 1);
  // The file's own signature does not cover the timestamp and still verifies, so the status is
  // ssExpired and not ssBadSignature. The unchanged file passing on the same day shows that the
  // flipped bit makes the difference.
  ExpectStatus(Forged, Policy(10), TStatus::ssExpired);
  ExpectStatus(Stamped, Policy(10), TStatus::ssOk);
}

TEST_F(AuthenticodeTest, AuthenticodeCountersignature) {
  // The older timestamp form, which osslsigncode only gets from a network
  // time-stamp server: made here with OpenSSL the way such a server signs.
  const QByteArray Short = Read("short.exe");
  struct TCase {
    const char* What;
    const char* Cert;
    double Days;  // signing time after the file's
    QByteArray Covered;
    TStatus Expected;
  };
  // The certificate lasts one day and each file is judged 10 days after signing, so only a
  // timestamp that counts can give ssOk. A date of 3 days is past the certificate's end, and one
  // of 20 days is later than the day of judgement.
  const TCase Cases[] = {
      {"by the trusted authority in time", "tsa", 0, {}, TStatus::ssOk},
      {"by an untrusted authority", "other-tsa", 0, {}, TStatus::ssExpired},
      {"by a code signing certificate, not a time-stamp authority",
       "leaf",
       0,
       {},
       TStatus::ssExpired},
      {"dated after the certificate expired", "tsa", 3, {}, TStatus::ssExpired},
      {"dated in the future", "tsa", 20, {}, TStatus::ssExpired},
      {"over another signature value", "tsa", 0, QByteArray(32, 'x'), TStatus::ssExpired},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    // Days become seconds after the signing time: 3 days are 259200. An empty Covered selects the
    // digest of this file's signature value.
    const QByteArray Image =
        WithCountersignature(Short, Case.Cert, FSignedAt + qint64(Case.Days * 86400), Case.Covered);
    ExpectStatus(Image, Policy(10), Case.Expected);
  }
  // A timestamp changes nothing while the certificate is valid.
  ExpectStatus(WithCountersignature(Short, "other-tsa", FSignedAt), Policy(0.5), TStatus::ssOk);
}

}  // namespace
