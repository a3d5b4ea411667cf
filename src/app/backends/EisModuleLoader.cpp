/*
 * Finds the module on disk, loads it, compares its version with the program's and wraps the
 * services it opens in a backend. OpenEisBackend does this only for a request that names ibEis.
 * Details of a failed load go to standard error, while the caller gets just the general text in
 * AWhy.
 */
#include "app/backends/EisModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstdio>
#include <cstring>

#include "app/backends/BackendChoice.h"
#include "kivo/Version.h"
#include "platform/eis/TEisModule.h"

namespace {

QString ExecutableFolder() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  // The backend is chosen before the application object exists.
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

void Warn(const QString& AText) {
  std::fprintf(stderr, "kivo-autoclicker: %s\n", AText.toLocal8Bit().constData());
}

class TEisBackend : public TBackend {
 public:
  explicit TEisBackend(std::unique_ptr<TEisServices> AServices) : FServices(std::move(AServices)) {}
  TBackendServices Services() override {
    // libei tells nothing of the pointer: the stand-in's says so.
    TBackendServices S;
    S.Input = &FServices->Input();
    S.Access = &FServices->Access();
    // Handed on as it comes: if it is null, TSessionServices::Platform makes an event loop runner
    // for this input.
    S.Runner = FServices->Runner();
    S.Screens = &FServices->Screens();
    return S;
  }

 private:
  std::unique_ptr<TEisServices> FServices;
};

}  // namespace

QStringList EisModuleCandidates() {
  const QDir Executable(ExecutableFolder());
  const QString File = QString::fromLatin1(EisModuleFileName);
  return {
      Executable.filePath(File),
      QDir::cleanPath(Executable.filePath(QStringLiteral(KIVO_MODULE_DIR_FROM_BIN "/") + File))};
}

const TEisModule* LoadEisModule() {
  // The first file that exists decides: if the one beside the executable is rejected, the
  // installed one is not tried.
  for (const QString& Path : EisModuleCandidates()) {
    if (!QFileInfo(Path).isFile()) continue;
    // Never unloaded: the services it gives live until the program ends.
    QLibrary Library(Path);
    // Resolving loads the library on demand, so null covers both a failed load and a missing entry
    // symbol.
    const auto Entry = reinterpret_cast<TEisModuleEntry>(Library.resolve(EisModuleEntryName));
    if (!Entry) {
      Warn(QStringLiteral("%1 does not load: %2").arg(Path, Library.errorString()));
      return nullptr;
    }
    const TEisModule* Module = Entry();
    // The two texts must be identical: "1.2" would not match "1.2.0".
    if (!Module || std::strcmp(Module->Version, VersionText) != 0) {
      Warn(QStringLiteral("%1 is of version %2, the program of version %3")
               .arg(Path, QString::fromLatin1(Module ? Module->Version : "?"),
                    QString::fromLatin1(VersionText)));
      return nullptr;
    }
    return Module;
  }
  return nullptr;
}

std::unique_ptr<TBackend> OpenEisBackend(const TBackendRequest& ARequest, QString& AWhy) {
  // Null with AWhy untouched makes TSessionServices::Open skip this backend instead of failing.
  if (ARequest.Input != TInputBackend::ibEis) return nullptr;
  const TEisModule* Module = LoadEisModule();
  if (!Module) {
    AWhy = EisNotInstalledText();
    return nullptr;
  }
  return std::make_unique<TEisBackend>(Module->Open(ARequest.UserStore));
}
