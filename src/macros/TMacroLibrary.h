#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "macros/RecordedMacro.h"

enum class TRenameResult : std::uint8_t {
  rnRenamed,
  rnEmptyName,  // nothing left of the name once trimmed
  rnUnchanged,  // the same name up to the case of A to Z
  rnTaken,      // another file, or another macro of the library, has that path
};

// The macros of the macro folder, sorted by file name; it owns them. Whether
// a path is taken is decided here only, for recordings and renames alike.
class TMacroLibrary {
 public:
  // Lists AFolder (made when missing) and loads every ".kivomac" file in it;
  // a file that cannot be read is left out. Throws EKivoError when the
  // folder cannot be listed.
  void Load(const QString& AFolder);
  const QString& Folder() const { return FFolder; }

  const std::vector<std::unique_ptr<TRecordedMacro>>& Macros() const { return FMacros; }
  std::size_t Count() const { return FMacros.size(); }
  // Null outside 0..Count()-1.
  TRecordedMacro* At(int AIndex) const;

  // A path is taken when a file is there or another macro of the library
  // holds it (a macro whose file vanished still owns its path); paths
  // compare with A to Z folded.
  bool IsPathTaken(const QString& APath, const TRecordedMacro* AExcept = nullptr) const;
  // "<folder>/<stem>.kivomac", or with "_2", "_3"... before the extension
  // when that is taken.
  QString FreeRecordingPath(const QString& AStem) const;

  // Takes AMacro in as the last entry and returns it.
  TRecordedMacro& Add(std::unique_ptr<TRecordedMacro> AMacro);
  // Renames AMacro and moves it to the file of its new name. Throws
  // EKivoError when the new file cannot be written (the macro keeps its old
  // name) or the old one cannot be deleted.
  TRenameResult Rename(TRecordedMacro& AMacro, const QString& ANewName);
  // Deletes AMacro's file (throws EKivoError when that fails, the macro
  // staying) and drops it. Nothing happens for a macro not in the library.
  void Remove(const TRecordedMacro& AMacro);

 private:
  QString FFolder;
  std::vector<std::unique_ptr<TRecordedMacro>> FMacros;
};
