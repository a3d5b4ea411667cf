#include "update/TInstallerFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace {

QString SystemError(int AErrno) { return QString::fromLocal8Bit(std::strerror(AErrno)); }

}  // namespace

bool IsPrivateFolder(const QString& APath, QString& AError) {
  struct stat Info {};
  if (lstat(QFile::encodeName(APath).constData(), &Info) != 0) {
    const int Error = errno;
    AError =
        QStringLiteral("Cannot use the temporary folder \"%1\". %2").arg(APath, SystemError(Error));
    return false;
  }
  if (!S_ISDIR(Info.st_mode)) {
    AError = QStringLiteral("The temporary folder \"%1\" is not a folder.").arg(APath);
    return false;
  }
  if (Info.st_uid != geteuid() || (Info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    AError = QStringLiteral("The temporary folder \"%1\" is not private to this user.").arg(APath);
    return false;
  }
  return true;
}

QString UserTempFolder(QString& AError) {
  const QString Runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  QString Ignored;
  if (!Runtime.isEmpty() && IsPrivateFolder(Runtime, Ignored)) return Runtime;

  const QString Folder =
      QDir(QDir::tempPath()).filePath(QStringLiteral("kivo-autoclicker-%1").arg(geteuid()));
  // An existing folder is only taken when it is ours and private: someone
  // else may have made it first to catch the download.
  if (mkdir(QFile::encodeName(Folder).constData(), 0700) != 0 && errno != EEXIST) {
    AError = QStringLiteral("Cannot create the temporary folder \"%1\". %2")
                 .arg(Folder, SystemError(errno));
    return QString();
  }
  if (!IsPrivateFolder(Folder, AError)) return QString();
  return Folder;
}

TInstallerFile::~TInstallerFile() {
  QString Ignored;
  Close(Ignored);
}

bool TInstallerFile::Create(const QString& APath, QString& AError) {
  QString Ignored;
  Close(Ignored);
  const QByteArray Name = QFile::encodeName(APath);
  if (unlink(Name.constData()) != 0 && errno != ENOENT) {
    AError = QStringLiteral("Cannot create file \"%1\". %2").arg(APath, SystemError(errno));
    return false;
  }
  // O_EXCL with O_NOFOLLOW: anything that appeared at the name since the
  // unlink makes this fail instead of being written through.
  do {
    FFd = open(Name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  } while (FFd < 0 && errno == EINTR);
  if (FFd < 0) {
    AError = QStringLiteral("Cannot create file \"%1\". %2").arg(APath, SystemError(errno));
    return false;
  }
  FPath = APath;
  return true;
}

bool TInstallerFile::Write(const QByteArray& AData, QString& AError) {
  if (FFd < 0) {
    AError = QStringLiteral("The file is not open.");
    return false;
  }
  const char* Data = AData.constData();
  qsizetype Left = AData.size();
  while (Left > 0) {
    const ssize_t Written = write(FFd, Data, static_cast<size_t>(Left));
    if (Written < 0) {
      if (errno == EINTR) continue;
      AError = QStringLiteral("Cannot write to file \"%1\". %2").arg(FPath, SystemError(errno));
      return false;
    }
    Data += Written;
    Left -= Written;
  }
  return true;
}

bool TInstallerFile::Close(QString& AError) {
  if (FFd < 0) return true;
  const int Fd = FFd;
  FFd = -1;
  // close() is not retried on EINTR: on Linux the descriptor is gone anyway.
  if (close(Fd) != 0) {
    AError = QStringLiteral("Cannot write to file \"%1\". %2").arg(FPath, SystemError(errno));
    return false;
  }
  return true;
}
