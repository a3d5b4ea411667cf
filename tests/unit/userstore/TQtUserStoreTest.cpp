// The per-user string store on its INI file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/qt/TQtUserStore.h"

namespace {

const QString KeyPath = QStringLiteral("\\Software\\Kivo Auto Clicker");
const QString Name = QStringLiteral("CurrentLanguage");

// Gives each test its own temporary folder, removed with the fixture. The config folder inside it
// is not made here, so a first write has to create the whole path.
class TQtUserStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(FDir.isValid()); }
  QString StorePath() const {
    return FDir.filePath(QStringLiteral("config/Kivo Auto Clicker/registry.ini"));
  }
  static QByteArray ReadAll(const QString& APath) {
    QFile File(APath);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
  }
  static ino_t Inode(const QString& APath) {
    struct stat Info {};
    return ::stat(QFile::encodeName(APath).constData(), &Info) == 0 ? Info.st_ino : 0;
  }
  QTemporaryDir FDir;
};

TEST_F(TQtUserStoreTest, ReadingAMissingStoreCreatesNothing) {
  TQtUserStore Store(StorePath());
  QString Value = QStringLiteral("untouched");
  EXPECT_FALSE(Store.ReadString(KeyPath, Name, Value));
  EXPECT_EQ(Value, "untouched");
  // The folder is checked, not just the file: a read must not create even the path.
  EXPECT_FALSE(QFileInfo::exists(FDir.filePath(QStringLiteral("config"))));
}

TEST_F(TQtUserStoreTest, WrittenValueIsReadBackByAnotherInstance) {
  // The writing store is a temporary, gone before the next statement, so the value has to come
  // back through another object.
  ASSERT_EQ(TQtUserStore(StorePath()).WriteString(KeyPath, Name, QStringLiteral("de")),
            TStoreResult::srOk);
  TQtUserStore Store(StorePath());
  QString Value;
  ASSERT_TRUE(Store.ReadString(KeyPath, Name, Value));
  EXPECT_EQ(Value, "de");
  // Both separators and stray ones name the same key.
  ASSERT_TRUE(Store.ReadString(QStringLiteral("Software/Kivo Auto Clicker/"), Name, Value));
  EXPECT_EQ(Value, "de");
  // Another key or value name is not there, and reading it adds nothing.
  const QByteArray Before = ReadAll(StorePath());
  EXPECT_FALSE(Store.ReadString(QStringLiteral("\\Software\\Other"), Name, Value));
  EXPECT_FALSE(Store.ReadString(KeyPath, QStringLiteral("Other"), Value));
  EXPECT_EQ(ReadAll(StorePath()), Before);
}

TEST_F(TQtUserStoreTest, ValuesKeepTheirTextExactly) {
  // Texts that an INI file can easily lose or change: blanks at the ends, a comma that Qt reads as
  // a list separator, = and ;, non-ASCII letters, a section bracket, the @Variant mark. The empty
  // one must read back as present, since ReadString has to return true for it.
  const QString Texts[] = {QStringLiteral(""),
                           QStringLiteral("  de  "),
                           QStringLiteral("a, b"),
                           QStringLiteral("x=y;z"),
                           QString::fromUtf8("\u00e4\u4e2d"),
                           QStringLiteral("[de]"),
                           QStringLiteral("@Variant(abc)")};
  TQtUserStore Store(StorePath());
  for (const QString& Text : Texts) {
    ASSERT_EQ(Store.WriteString(KeyPath, Name, Text), TStoreResult::srOk);
    QString Value;
    ASSERT_TRUE(TQtUserStore(StorePath()).ReadString(KeyPath, Name, Value)) << Text.toStdString();
    EXPECT_EQ(Value, Text);
  }
}

TEST_F(TQtUserStoreTest, WriteReplacesTheFileWholeAndKeepsOtherValues) {
  TQtUserStore Store(StorePath());
  ASSERT_EQ(Store.WriteString(KeyPath, QStringLiteral("Other"), QStringLiteral("kept")),
            TStoreResult::srOk);
  // The new file exists beside the old one until the rename, so it cannot share the old inode;
  // rewriting in place would keep the number.
  const ino_t First = Inode(StorePath());
  ASSERT_EQ(Store.WriteString(KeyPath, Name, QStringLiteral("de")), TStoreResult::srOk);
  // A new inode: written to a temporary file and renamed over the old one.
  EXPECT_NE(Inode(StorePath()), First);
  QString Value;
  ASSERT_TRUE(Store.ReadString(KeyPath, QStringLiteral("Other"), Value));
  EXPECT_EQ(Value, "kept");
  // No temporary or lock file may stay behind in the folder.
  EXPECT_EQ(QDir(QFileInfo(StorePath()).path()).entryList(QDir::Files),
            QStringList{QStringLiteral("registry.ini")});
}

TEST_F(TQtUserStoreTest, AValueThatIsNotOneStringCountsAsAbsent) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(StorePath()).path()));
  QFile File(StorePath());
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  // Qt reads the unquoted comma as a list of two and @Variant(...) as a serialised value. In key
  // names %20 stands for a blank, and the backslash separates levels under the section.
  File.write(
      "[Software]\nKivo%20Auto%20Clicker\\CurrentLanguage=de, en\n"
      "Kivo%20Auto%20Clicker\\Number=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n");
  // Close before the store reads, or the text could still sit in QFile's buffer.
  File.close();
  TQtUserStore Store(StorePath());
  QString Value;
  EXPECT_FALSE(Store.ReadString(KeyPath, Name, Value));
  EXPECT_FALSE(Store.ReadString(KeyPath, QStringLiteral("Number"), Value));
  // Writing over it works and gives a plain string.
  ASSERT_EQ(Store.WriteString(KeyPath, Name, QStringLiteral("de")), TStoreResult::srOk);
  ASSERT_TRUE(Store.ReadString(KeyPath, Name, Value));
  EXPECT_EQ(Value, "de");
}

TEST_F(TQtUserStoreTest, AStoreThatCannotBeCreatedFailsToOpen) {
  // A plain file where the folder should be, and a folder where the file should be.
  QFile Blocker(FDir.filePath(QStringLiteral("blocker")));
  ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
  Blocker.close();
  ASSERT_TRUE(QDir(FDir.path()).mkdir(QStringLiteral("folder.ini")));
  const QString Paths[] = {FDir.filePath(QStringLiteral("blocker/registry.ini")),
                           FDir.filePath(QStringLiteral("folder.ini"))};
  // Both cases fail on the kind of file found at the path, not on permissions, so they hold for
  // root too. Reading must fail as well, not only writing.
  for (const QString& Path : Paths) {
    TQtUserStore Store(Path);
    EXPECT_EQ(Store.WriteString(KeyPath, Name, QStringLiteral("de")), TStoreResult::srOpenFailed)
        << Path.toStdString();
    QString Value;
    EXPECT_FALSE(Store.ReadString(KeyPath, Name, Value));
  }
}

TEST_F(TQtUserStoreTest, AValueThatCannotBeWrittenFailsAndKeepsTheOldFile) {
  TQtUserStore Store(StorePath());
  ASSERT_EQ(Store.WriteString(KeyPath, Name, QStringLiteral("de")), TStoreResult::srOk);
  const QByteArray Before = ReadAll(StorePath());
  // The file opens, but the new contents cannot be written: a file size
  // limit stands in for a full disk (and holds for root as well).
  struct rlimit Old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Old), 0);
  // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error the store
  // can report.
  const auto OldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit Small = Old;
  // Only the soft limit drops, so it can be raised again without privileges. The old size plus 16
  // bytes leaves no room for the 4096 characters written next.
  Small.rlim_cur = static_cast<rlim_t>(Before.size() + 16);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
  const TStoreResult Result = Store.WriteString(KeyPath, Name, QString(4096, QLatin1Char('x')));
  // Limit and handler go back before the checks, so a failed check cannot leave the rest of the
  // test run under them.
  setrlimit(RLIMIT_FSIZE, &Old);
  signal(SIGXFSZ, OldHandler);
  EXPECT_EQ(Result, TStoreResult::srWriteFailed);
  EXPECT_EQ(ReadAll(StorePath()), Before);
  // Nothing of the failed value lingers in this process either: not for a
  // reader, and not for the next successful write.
  QString Value;
  ASSERT_TRUE(TQtUserStore(StorePath()).ReadString(KeyPath, Name, Value));
  EXPECT_EQ(Value, "de");
  ASSERT_EQ(Store.WriteString(KeyPath, QStringLiteral("Other"), QStringLiteral("1")),
            TStoreResult::srOk);
  // A leftover of the failed value would be saved along with the new one and show up here.
  EXPECT_FALSE(ReadAll(StorePath()).contains("xxxx"));
}

TEST_F(TQtUserStoreTest, DefaultFileLivesUnderTheXdgConfigHome) {
  const QByteArray Old = qgetenv("XDG_CONFIG_HOME");
  // qgetenv gives an empty array for an unset variable as well as for an empty one, so this flag
  // decides between setting it back and unsetting it.
  const bool Had = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(FDir.path()));
  const QString Path = TQtUserStore::DefaultFilePath();
  if (Had)
    qputenv("XDG_CONFIG_HOME", Old);
  else
    qunsetenv("XDG_CONFIG_HOME");
  // Compared only after the environment is restored, so the other tests in this process see the
  // old value whatever the result.
  EXPECT_EQ(Path, FDir.filePath(QStringLiteral("Kivo Auto Clicker/registry.ini")));
}

}  // namespace
