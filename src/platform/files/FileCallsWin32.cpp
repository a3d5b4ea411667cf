/*
 * Implements the file primitives for Windows on top of the Win32 API, with QFile used only for
 * reading. Paths pass through Native before they reach a system call, and open files travel as
 * integer handles from CreateNewFile through WriteSome and FlushToDisk to CloseFile, which must be
 * called once for each. Failures fill AError with the system's or Qt's text.
 */
#include <windows.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/files/FileCalls.h"

namespace {

// Must be called straight after the failed call, since a later API call can overwrite the thread's
// error code.
QString LastError() { return qt_error_string(int(::GetLastError())); }

std::wstring Native(const QString& APath) { return QDir::toNativeSeparators(APath).toStdWString(); }

}  // namespace

TPathKind KindOfPath(const QString& APath) {
  const DWORD Attributes = ::GetFileAttributesW(Native(APath).c_str());
  if (Attributes == INVALID_FILE_ATTRIBUTES) return TPathKind::pkMissing;
  if (Attributes & FILE_ATTRIBUTE_DIRECTORY) return TPathKind::pkDirectory;
  return TPathKind::pkRegular;
}

TCreateResult CreateNewFile(const QString& APath, const QString&, TFileAccess, TFileHandle& AHandle,
                            QString& AError) {
  // CREATE_NEW makes the existence check and the creation one step. The share mode of 0 keeps
  // others from opening the file until the handle is closed.
  const HANDLE File = ::CreateFileW(Native(APath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (File == INVALID_HANDLE_VALUE) {
    // A taken name is an outcome of its own and leaves AError untouched.
    if (::GetLastError() == ERROR_FILE_EXISTS) return TCreateResult::crTaken;
    AError = LastError();
    return TCreateResult::crFailed;
  }
  AHandle = reinterpret_cast<TFileHandle>(File);
  return TCreateResult::crCreated;
}

std::int64_t WriteSome(TFileHandle AHandle, const char* AData, std::int64_t ASize,
                       QString& AError) {
  DWORD Written = 0;
  // The count goes back to the caller, who has to compare it with ASize and write what is left.
  if (::WriteFile(reinterpret_cast<HANDLE>(AHandle), AData, DWORD(ASize), &Written, nullptr))
    return Written;
  AError = LastError();
  return -1;
}

bool FlushToDisk(TFileHandle AHandle, QString& AError) {
  // FlushFileBuffers needs a handle with write access, which CreateNewFile asks for.
  if (::FlushFileBuffers(reinterpret_cast<HANDLE>(AHandle))) return true;
  AError = LastError();
  return false;
}

bool CloseFile(TFileHandle AHandle, QString& AError) {
  if (::CloseHandle(reinterpret_cast<HANDLE>(AHandle))) return true;
  AError = LastError();
  return false;
}

bool RenameOver(const QString& AFrom, const QString& ATo, QString& AError) {
  // Unlike a plain rename, MoveFileEx can replace the target.
  if (::MoveFileExW(Native(AFrom).c_str(), Native(ATo).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  AError = LastError();
  return false;
}

void RemoveFile(const QString& APath) { ::DeleteFileW(Native(APath).c_str()); }

// MOVEFILE_WRITE_THROUGH has made the rename durable already.
void FlushFolder(const QString&) {}

TReadOutcome ReadRegularFile(const QString& APath, QByteArray& AData, QString& AError) {
  // Sorted out before opening, so that a missing file and a directory get their own outcomes and
  // not a general open error.
  switch (KindOfPath(APath)) {
    case TPathKind::pkMissing:
      AError = qt_error_string(ERROR_FILE_NOT_FOUND);
      return TReadOutcome::roMissing;
    case TPathKind::pkDirectory:
      AError = QStringLiteral("Is a directory");
      return TReadOutcome::roDirectory;
    case TPathKind::pkOther:
    case TPathKind::pkRegular:
      break;
  }
  QFile File(APath);
  if (!File.open(QIODevice::ReadOnly)) {
    AError = File.errorString();
    return TReadOutcome::roFailed;
  }
  QByteArray Data = File.readAll();
  // An empty result may be an empty file or a failed read, and only the error state tells which.
  // AData is replaced only after this test, so a failure leaves the caller's bytes alone.
  if (File.error() != QFileDevice::NoError) {
    AError = File.errorString();
    return TReadOutcome::roFailed;
  }
  AData = std::move(Data);
  return TReadOutcome::roRead;
}

QString DiskFullText() { return qt_error_string(ERROR_DISK_FULL); }

QString RenameFailedText() { return qt_error_string(ERROR_ACCESS_DENIED); }
