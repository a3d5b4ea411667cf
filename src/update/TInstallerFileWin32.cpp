// The Windows form of the installer file: the user's own temporary folder
// (under the profile, which only this user and the system can reach), and
// a new file that no one else can open while it is written.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <QDir>

#include "update/TInstallerFile.h"

namespace {

QString SystemError(DWORD ACode) {
  wchar_t* Text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                     FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, ACode, 0, reinterpret_cast<wchar_t*>(&Text), 0, nullptr);
  const QString Result = Text ? QString::fromWCharArray(Text).trimmed() : QString::number(ACode);
  LocalFree(Text);
  return Result;
}

std::wstring Native(const QString& APath) { return QDir::toNativeSeparators(APath).toStdWString(); }

}  // namespace

bool IsPrivateFolder(const QString& APath, QString& AError) {
  const DWORD Attributes = GetFileAttributesW(Native(APath).c_str());
  if (Attributes == INVALID_FILE_ATTRIBUTES) {
    AError = QStringLiteral("Cannot use the temporary folder \"%1\". %2")
                 .arg(APath, SystemError(GetLastError()));
    return false;
  }
  if (!(Attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    AError = QStringLiteral("The temporary folder \"%1\" is not a folder.").arg(APath);
    return false;
  }
  // A junction or link could lead the download somewhere shared.
  if (Attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    AError = QStringLiteral("The temporary folder \"%1\" is not private to this user.").arg(APath);
    return false;
  }
  return true;
}

QString UserTempFolder(QString& AError) {
  wchar_t Buffer[MAX_PATH + 1];
  const DWORD Length = GetTempPathW(MAX_PATH + 1, Buffer);
  if (Length == 0 || Length > MAX_PATH) {
    AError = QStringLiteral("Cannot find the temporary folder. %1").arg(SystemError(GetLastError()));
    return QString();
  }
  QString Folder = QDir::fromNativeSeparators(QString::fromWCharArray(Buffer, Length));
  while (Folder.size() > 3 && Folder.endsWith(QLatin1Char('/'))) Folder.chop(1);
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
  const std::wstring Name = Native(APath);
  // Deleting a link removes the link, never its target.
  if (!DeleteFileW(Name.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
    AError = QStringLiteral("Cannot create file \"%1\". %2").arg(APath, SystemError(GetLastError()));
    return false;
  }
  // CREATE_NEW fails on anything that appeared since; no sharing keeps
  // every other opener out until the file is closed.
  HANDLE Handle = CreateFileW(Name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (Handle == INVALID_HANDLE_VALUE) {
    AError = QStringLiteral("Cannot create file \"%1\". %2").arg(APath, SystemError(GetLastError()));
    return false;
  }
  FFd = _open_osfhandle(reinterpret_cast<intptr_t>(Handle), _O_WRONLY | _O_BINARY);
  if (FFd < 0) {
    CloseHandle(Handle);
    AError = QStringLiteral("Cannot create file \"%1\".").arg(APath);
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
    const unsigned Chunk = static_cast<unsigned>(qMin<qsizetype>(Left, 1 << 30));
    const int Written = _write(FFd, Data, Chunk);
    if (Written < 0) {
      AError = QStringLiteral("Cannot write to file \"%1\".").arg(FPath);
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
  if (_close(Fd) != 0) {
    AError = QStringLiteral("Cannot write to file \"%1\".").arg(FPath);
    return false;
  }
  return true;
}
