#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "platform/files/FileCalls.h"

namespace {

QString LastError() { return qt_error_string(errno); }

}  // namespace

TPathKind KindOfPath(const QString& APath) {
  struct stat Info {};
  if (::stat(QFile::encodeName(APath).constData(), &Info) != 0)
    return errno == ENOENT || errno == ENOTDIR ? TPathKind::pkMissing : TPathKind::pkOther;
  if (S_ISREG(Info.st_mode)) return TPathKind::pkRegular;
  if (S_ISDIR(Info.st_mode)) return TPathKind::pkDirectory;
  return TPathKind::pkOther;
}

TCreateResult CreateNewFile(const QString& APath, const QString& AModel, TFileAccess AAccess,
                            TFileHandle& AHandle, QString& AError) {
  const bool OwnerOnly = AAccess == TFileAccess::faOwnerOnly;
  const int Fd =
      ::open(QFile::encodeName(APath).constData(),
             O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, OwnerOnly ? 0600 : 0666);
  if (Fd < 0) {
    if (errno == EEXIST) return TCreateResult::crTaken;
    AError = LastError();
    return TCreateResult::crFailed;
  }
  // The replacement keeps the old file's mode, which the umask would cut.
  struct stat Model {};
  if (::stat(QFile::encodeName(AModel).constData(), &Model) == 0 && S_ISREG(Model.st_mode))
    ::fchmod(Fd, Model.st_mode & (OwnerOnly ? 07700 : 07777));
  AHandle = Fd;
  return TCreateResult::crCreated;
}

std::int64_t WriteSome(TFileHandle AHandle, const char* AData, std::int64_t ASize,
                       QString& AError) {
  for (;;) {
    const ssize_t Written = ::write(int(AHandle), AData, std::size_t(ASize));
    if (Written >= 0) return Written;
    if (errno == EINTR) continue;
    AError = LastError();
    return -1;
  }
}

bool FlushToDisk(TFileHandle AHandle, QString& AError) {
  if (::fsync(int(AHandle)) == 0) return true;
  AError = LastError();
  return false;
}

bool CloseFile(TFileHandle AHandle, QString& AError) {
  // Some file systems report a failed write only here; a close is never
  // retried (the descriptor is gone either way).
  if (::close(int(AHandle)) == 0 || errno == EINTR) return true;
  AError = LastError();
  return false;
}

bool RenameOver(const QString& AFrom, const QString& ATo, QString& AError) {
  if (::rename(QFile::encodeName(AFrom).constData(), QFile::encodeName(ATo).constData()) == 0)
    return true;
  AError = LastError();
  return false;
}

void RemoveFile(const QString& APath) { ::unlink(QFile::encodeName(APath).constData()); }

void FlushFolder(const QString& AFolder) {
  const int Fd = ::open(QFile::encodeName(AFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) return;
  // Not every file system can flush a folder; the file itself is on disk.
  ::fsync(Fd);
  ::close(Fd);
}

TReadOutcome ReadRegularFile(const QString& APath, QByteArray& AData, QString& AError) {
  const QByteArray Name = QFile::encodeName(APath);
  struct stat Info {};
  if (::stat(Name.constData(), &Info) != 0) {
    const bool Missing = errno == ENOENT || errno == ENOTDIR;
    AError = LastError();
    return Missing ? TReadOutcome::roMissing : TReadOutcome::roFailed;
  }
  // A FIFO would block the open until a writer comes, a device may do
  // anything: neither is opened.
  if (S_ISDIR(Info.st_mode)) {
    AError = qt_error_string(EISDIR);
    return TReadOutcome::roDirectory;
  }
  if (!S_ISREG(Info.st_mode)) {
    AError = QStringLiteral("Not a regular file");
    return TReadOutcome::roNotAFile;
  }
  // Non-blocking all the same, should something else take the name
  // between the check and the open; checked again on what was opened.
  const int Fd = ::open(Name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (Fd < 0) {
    const bool Missing = errno == ENOENT;
    AError = LastError();
    return Missing ? TReadOutcome::roMissing : TReadOutcome::roFailed;
  }
  if (::fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode)) {
    ::close(Fd);
    AError = QStringLiteral("Not a regular file");
    return TReadOutcome::roNotAFile;
  }
  QByteArray Data;
  Data.reserve(qsizetype(Info.st_size));
  char Buffer[64 * 1024];
  for (;;) {
    const ssize_t Count = ::read(Fd, Buffer, sizeof Buffer);
    if (Count == 0) break;
    if (Count < 0) {
      if (errno == EINTR) continue;
      AError = LastError();
      ::close(Fd);
      return TReadOutcome::roFailed;
    }
    Data.append(Buffer, qsizetype(Count));
  }
  ::close(Fd);
  AData = std::move(Data);
  return TReadOutcome::roRead;
}

QString DiskFullText() { return qt_error_string(ENOSPC); }

QString RenameFailedText() { return qt_error_string(EIO); }
