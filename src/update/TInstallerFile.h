#pragma once
// Where and how the downloaded installer is written: in a folder only this
// user can reach, and never through a link someone left at its name.
#include <QByteArray>
#include <QString>

// The installer's file name.
inline constexpr const char* InstallerFileName = "kivo_update.exe";

// A real folder (not a link) owned by this user with no access for group or
// others; AError says what is wrong otherwise.
bool IsPrivateFolder(const QString& APath, QString& AError);

// The user's own temporary folder: XDG_RUNTIME_DIR when it is set and
// private, else "kivo-autoclicker-<uid>" under the system temporary folder,
// made with mode 0700 when missing. Empty, with AError set, when neither is
// private to this user. On Windows: the folder GetTempPathW names.
QString UserTempFolder(QString& AError);

// The installer being written. Create removes whatever is at the name (a
// file, a link, a hard link to another file) and makes a new file there
// that only this user can read, so an existing download is replaced whole
// and a link is never followed. Closed when the object goes.
class TInstallerFile {
 public:
  TInstallerFile() = default;
  ~TInstallerFile();
  TInstallerFile(const TInstallerFile&) = delete;
  TInstallerFile& operator=(const TInstallerFile&) = delete;

  bool Create(const QString& APath, QString& AError);
  bool Write(const QByteArray& AData, QString& AError);
  // False when the data could not be flushed to the file.
  bool Close(QString& AError);
  bool IsOpen() const { return FFd >= 0; }

 private:
  int FFd = -1;
  QString FPath;
};
