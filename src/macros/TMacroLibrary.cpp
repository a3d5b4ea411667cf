#include "macros/TMacroLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "macros/MacroNames.h"
#include "platform/EKivoError.h"

namespace {

const QString MacroExtension = QStringLiteral(".kivomac");

// Only the letters A to Z are folded; every other character compares exactly.
bool SameTextAscii(const QString& A, const QString& B) {
  if (A.size() != B.size()) return false;
  for (qsizetype I = 0; I < A.size(); ++I) {
    char16_t CA = A.at(I).unicode();
    char16_t CB = B.at(I).unicode();
    if (CA >= 'a' && CA <= 'z') CA = char16_t(CA - 'a' + 'A');
    if (CB >= 'a' && CB <= 'z') CB = char16_t(CB - 'a' + 'A');
    if (CA != CB) return false;
  }
  return true;
}

void DeleteMacroFile(const QString& AFileName) {
  QFile File(AFileName);
  if (!File.remove())
    throw EKivoError(
        QStringLiteral("Cannot delete file \"%1\". %2").arg(AFileName, File.errorString()));
}

}  // namespace

void TMacroLibrary::Load(const QString& AFolder) {
  FMacros.clear();
  FFolder = AFolder;
  QDir().mkpath(AFolder);
  const QDir Dir(AFolder);
  if (!Dir.exists())
    throw EKivoError(QStringLiteral("Cannot list the macro folder \"%1\".").arg(AFolder));
  // Sorted by file name, so the index kept in the settings finds the same
  // macro at the next start whatever order the file system lists; hidden
  // files are macros too.
  const QFileInfoList Files = Dir.entryInfoList({QLatin1Char('*') + MacroExtension},
                                                QDir::Files | QDir::Hidden, QDir::Name);
  for (const QFileInfo& File : Files) {
    try {
      FMacros.push_back(TRecordedMacro::LoadFromFile(File.absoluteFilePath()));
    } catch (const EKivoError&) {
      // An unreadable file is left out; the others still load.
    }
  }
}

TRecordedMacro* TMacroLibrary::At(int AIndex) const {
  if (AIndex < 0 || std::size_t(AIndex) >= FMacros.size()) return nullptr;
  return FMacros[std::size_t(AIndex)].get();
}

bool TMacroLibrary::IsPathTaken(const QString& APath, const TRecordedMacro* AExcept) const {
  if (QFileInfo::exists(APath)) return true;
  // A macro whose file vanished still owns its path: removing it later
  // would delete whatever file took its place.
  return std::any_of(FMacros.begin(), FMacros.end(), [&](const auto& AMacro) {
    return AMacro.get() != AExcept && SameTextAscii(AMacro->FileName(), APath);
  });
}

QString TMacroLibrary::FreeRecordingPath(const QString& AStem) const {
  // Two recordings saved within one second share a stem; the later one
  // takes the next free "_2", "_3"... so the earlier file is kept.
  const QString Base = FFolder + QLatin1Char('/') + AStem;
  QString Path = Base + MacroExtension;
  for (int Suffix = 2; IsPathTaken(Path); ++Suffix)
    Path = Base + QLatin1Char('_') + QString::number(Suffix) + MacroExtension;
  return Path;
}

TRecordedMacro& TMacroLibrary::Add(std::unique_ptr<TRecordedMacro> AMacro) {
  FMacros.push_back(std::move(AMacro));
  return *FMacros.back();
}

TRenameResult TMacroLibrary::Rename(TRecordedMacro& AMacro, const QString& ANewName) {
  const QString NewName = TrimControls(ANewName);
  if (NewName.isEmpty()) return TRenameResult::rnEmptyName;
  if (SameTextAscii(NewName, AMacro.Name())) return TRenameResult::rnUnchanged;

  const QString OldName = AMacro.Name();
  const QString OldFile = AMacro.FileName();
  const QString NewFile = FFolder + QLatin1Char('/') + SafeMacroFileName(NewName) + MacroExtension;
  // A new name that maps onto the macro's own file rewrites it in place.
  const bool SameFile = SameTextAscii(NewFile, OldFile);
  if (!SameFile && IsPathTaken(NewFile, &AMacro)) return TRenameResult::rnTaken;

  // The folder may have gone since it was listed.
  QDir().mkpath(FFolder);
  AMacro.SetName(NewName);
  try {
    AMacro.SaveToFile(SameFile ? OldFile : NewFile);
  } catch (...) {
    // A rename that could not be written leaves the macro as it was shown.
    AMacro.SetName(OldName);
    throw;
  }
  // Only once the new file is safely written does the old one go.
  if (!SameFile && !OldFile.isEmpty() && QFileInfo::exists(OldFile)) DeleteMacroFile(OldFile);
  return TRenameResult::rnRenamed;
}

void TMacroLibrary::Remove(const TRecordedMacro& AMacro) {
  const auto It = std::find_if(FMacros.begin(), FMacros.end(),
                               [&](const auto& AItem) { return AItem.get() == &AMacro; });
  if (It == FMacros.end()) return;
  const QString FileName = AMacro.FileName();
  if (!FileName.isEmpty() && QFileInfo(FileName).isFile()) DeleteMacroFile(FileName);
  FMacros.erase(It);
}
