// The folder the installer goes to: the runtime folder when it is private,
// else a per-user folder under the system temporary folder, refused when
// someone else could reach it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "update/TInstallerFile.h"

namespace {

// Sets or removes an environment variable for the life of the object.
class TEnvironmentVariable {
 public:
  // Keeps the pointer AName, not a copy, so the name must outlive the object, as a literal does.
  // No value removes the variable, while an empty string sets it to empty.
  TEnvironmentVariable(const char* AName, std::optional<QString> AValue) : FName(AName) {
    // qgetenv gives an empty array for an unset variable as well as for an empty one; leaving FOld
    // without a value lets the destructor tell them apart.
    if (qEnvironmentVariableIsSet(AName)) FOld = qgetenv(AName);
    if (AValue)
      qputenv(AName, QFile::encodeName(*AValue));
    else
      qunsetenv(AName);
  }
  ~TEnvironmentVariable() {
    if (FOld)
      qputenv(FName, *FOld);
    else
      qunsetenv(FName);
  }

 private:
  const char* FName;
  std::optional<QByteArray> FOld;
};

class TTempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Root.isValid());
    ASSERT_TRUE(QDir(Root.path()).mkpath("tmp"));
    ASSERT_TRUE(QDir(Root.path()).mkpath("runtime"));
    // Set outright, since the mode mkpath gives depends on the umask.
    ASSERT_EQ(chmod(QFile::encodeName(Runtime()).constData(), 0700), 0);
  }
  QString SystemTemp() const { return Root.path() + "/tmp"; }
  QString Runtime() const { return Root.path() + "/runtime"; }
  // Must match the name UserTempFolder builds, effective user id included.
  QString Fallback() const {
    return SystemTemp() + QStringLiteral("/kivo-autoclicker-%1").arg(geteuid());
  }
  // Permission bits of the path itself: lstat does not follow a link, and the mask drops the file
  // type but keeps the set-id and sticky bits. Info starts zeroed, so a path that cannot be read
  // gives 0.
  static mode_t Mode(const QString& APath) {
    struct stat Info {};
    lstat(QFile::encodeName(APath).constData(), &Info);
    return Info.st_mode & 07777;
  }

  QTemporaryDir Root;
  // Declared after Root because it needs Root's path. Members are destroyed in reverse, so TMPDIR
  // is restored before the folder it names is removed.
  TEnvironmentVariable FTmpDir{"TMPDIR", Root.path() + "/tmp"};
};

TEST_F(TTempFolderTest, PrivateRuntimeFolderIsUsed) {
  TEnvironmentVariable Xdg("XDG_RUNTIME_DIR", Runtime());
  QString Error;
  EXPECT_EQ(UserTempFolder(Error), Runtime());
  EXPECT_FALSE(QFileInfo::exists(Fallback()));
}

TEST_F(TTempFolderTest, OtherwiseAPerUserFolderIsMadePrivate) {
  // Unset, empty, missing, and a marker that the loop turns into a real folder which others can
  // read.
  const std::optional<QString> Runtimes[] = {std::nullopt, QString(), QString("/nonexistent"),
                                             QString("open")};
  for (const std::optional<QString>& Value : Runtimes) {
    SCOPED_TRACE(Value.value_or("(unset)").toStdString());
    // Without this, the later rounds would find the folder of the first and not test that it is
    // made.
    QDir(Fallback()).removeRecursively();
    std::optional<QString> Path = Value;
    if (Value == QString("open")) {
      Path = Root.path() + "/open";
      QDir().mkpath(*Path);
      chmod(QFile::encodeName(*Path).constData(), 0755);
    }
    // Lives for one round, so the next starts from the variable's original state.
    TEnvironmentVariable Xdg("XDG_RUNTIME_DIR", Path);
    QString Error;
    EXPECT_EQ(UserTempFolder(Error), Fallback()) << Error.toStdString();
    EXPECT_EQ(Mode(Fallback()), 0700u);
  }
}

TEST_F(TTempFolderTest, AnExistingPerUserFolderMustBeOursAndPrivate) {
  TEnvironmentVariable Xdg("XDG_RUNTIME_DIR", std::nullopt);
  ASSERT_TRUE(QDir().mkpath(Fallback()));
  ASSERT_EQ(chmod(QFile::encodeName(Fallback()).constData(), 0700), 0);
  QString Error;
  EXPECT_EQ(UserTempFolder(Error), Fallback());

  // The same folder was accepted just above; only its mode has changed.
  ASSERT_EQ(chmod(QFile::encodeName(Fallback()).constData(), 0777), 0);
  EXPECT_TRUE(UserTempFolder(Error).isEmpty());
  EXPECT_TRUE(Error.contains("not private")) << Error.toStdString();

  // A link to a private folder is not taken either: it may point anywhere.
  ASSERT_TRUE(QDir(Fallback()).removeRecursively());
  // The target is ours and has mode 0700, so a check that followed the link would accept it.
  ASSERT_EQ(
      symlink(QFile::encodeName(Runtime()).constData(), QFile::encodeName(Fallback()).constData()),
      0);
  // Emptied so that the text checked below comes from this call and not from the refusal before.
  Error.clear();
  EXPECT_TRUE(UserTempFolder(Error).isEmpty());
  EXPECT_FALSE(Error.isEmpty());

  // A plain file in its place.
  ASSERT_TRUE(QFile::remove(Fallback()));
  QFile File(Fallback());
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  File.close();
  Error.clear();
  EXPECT_TRUE(UserTempFolder(Error).isEmpty());
  EXPECT_FALSE(Error.isEmpty());
}

TEST_F(TTempFolderTest, AFolderOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
  TEnvironmentVariable Xdg("XDG_RUNTIME_DIR", std::nullopt);
  ASSERT_TRUE(QDir().mkpath(Fallback()));
  ASSERT_EQ(chmod(QFile::encodeName(Fallback()).constData(), 0700), 0);
  // The mode stays 0700, so the owner alone is the ground for refusal. Only root may change it,
  // hence the skip above.
  ASSERT_EQ(chown(QFile::encodeName(Fallback()).constData(), 4242, 4242), 0);
  QString Error;
  EXPECT_TRUE(UserTempFolder(Error).isEmpty());
  EXPECT_TRUE(Error.contains("not private")) << Error.toStdString();
}

TEST_F(TTempFolderTest, InstallerFileReplacesWhatIsAtTheName) {
  const QString Path = Runtime() + "/kivo_update.exe";
  ASSERT_TRUE(QDir().mkpath(Path));  // a folder at the name cannot be replaced
  // The same object is used again after the failed Create, which must leave it fit for another
  // try.
  TInstallerFile File;
  QString Error;
  EXPECT_FALSE(File.Create(Path, Error));
  EXPECT_TRUE(Error.startsWith("Cannot create file \"" + Path + "\".")) << Error.toStdString();
  ASSERT_TRUE(QDir(Path).removeRecursively());

  ASSERT_TRUE(File.Create(Path, Error)) << Error.toStdString();
  EXPECT_TRUE(File.Write("abc", Error));
  EXPECT_TRUE(File.Close(Error));
  // Writing after Close must fail, and the content read below shows that nothing was added.
  EXPECT_FALSE(File.Write("more", Error));
  QFile Written(Path);
  ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
  EXPECT_EQ(Written.readAll(), "abc");
}

}  // namespace
