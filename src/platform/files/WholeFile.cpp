/*
 * Replaces a file's content by filling a new file beside it and renaming that over the target;
 * reading is passed on to ReadRegularFile. Once the temporary file exists, the order is write,
 * flush, close, rename, then flush the folder. A failed step skips the later ones except the
 * close, and the temporary file is removed.
 */
#include "platform/files/WholeFile.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>

#include "platform/files/FileCalls.h"
#include "platform/files/StaleTempFiles.h"
#include "platform/files/TWriteFaults.h"

namespace {

QString RandomLetters() {
  static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QString Result;
  // Six characters, the number IsTempFileName looks for. The array's size counts its closing zero
  // byte, so 63 - 1 gives an index from 0 to 61.
  for (int I = 0; I < 6; ++I)
    Result += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)]);
  return Result;
}

// Where the bytes end up: a symbolic link stays and its target is replaced.
QString TargetPath(const QString& AFileName) {
  const QFileInfo Info(AFileName);
  // The rename acts on a path, so without resolving the link it would replace the link itself.
  if (Info.isSymLink()) {
    const QString Resolved = Info.canonicalFilePath();
    if (!Resolved.isEmpty()) return Resolved;
  }
  return Info.absoluteFilePath();
}

bool WriteAll(TFileHandle AHandle, const QByteArray& AData, QString& AError) {
  TWriteFaults* const Faults = TWriteFaults::Active();
  std::int64_t Done = 0;
  while (Done < AData.size()) {
    // For 150000 bytes the calls ask for 65536, 65536 and 18928. A call may write less than asked,
    // and the loop goes on from there.
    const std::int64_t Size = std::min<std::int64_t>(AData.size() - Done, WholeFileChunkBytes);
    // The count rises before it is compared, so 1 fails the first call and 0 matches none.
    if (Faults && ++Faults->Writes == Faults->FailAtWrite) {
      AError = DiskFullText();
      return false;
    }
    const std::int64_t Written = WriteSome(AHandle, AData.constData() + Done, Size, AError);
    if (Written < 0) return false;
    // Without this case a call that makes no progress would repeat forever.
    if (Written == 0) {
      AError = DiskFullText();
      return false;
    }
    Done += Written;
  }
  return true;
}

}  // namespace

bool WriteWholeFile(const QString& AFileName, const QByteArray& AData, QString& AError,
                    TFileAccess AAccess) {
  const QString Target = TargetPath(AFileName);
  switch (KindOfPath(Target)) {
    case TPathKind::pkMissing:
    case TPathKind::pkRegular:
      break;
    case TPathKind::pkDirectory:
      AError = QStringLiteral("Is a directory");
      return false;
    case TPathKind::pkOther:
      AError = QStringLiteral("Not a regular file");
      return false;
  }

  QString Temp;
  TFileHandle Handle = 0;
  for (int Attempt = 0;; ++Attempt) {
    Temp = TempFileName(Target, RandomLetters());
    const TCreateResult Created = CreateNewFile(Temp, Target, AAccess, Handle, AError);
    if (Created == TCreateResult::crCreated) break;
    if (Created == TCreateResult::crFailed) return false;
    // A name already taken leads to another try; the count starts at 0, so the 101st taken name
    // ends the search.
    if (Attempt == 100) {
      AError = QStringLiteral("No free temporary file name beside ") + Target;
      return false;
    }
  }

  TWriteFaults* const Faults = TWriteFaults::Active();
  bool Ok = WriteAll(Handle, AData, AError);
  if (Ok && Faults && Faults->FailAtFlush) {
    AError = DiskFullText();
    Ok = false;
  }
  if (Ok) Ok = FlushToDisk(Handle, AError);
  QString CloseError;
  // The close runs after a failure too, so the handle is not left open. Its error is reported only
  // when nothing failed earlier, which keeps the first reason.
  if (!CloseFile(Handle, CloseError) && Ok) {
    AError = CloseError;
    Ok = false;
  }
  if (Ok && Faults) {
    ++Faults->Renames;
    if (Faults->FailAtRename) {
      AError = RenameFailedText();
      Ok = false;
    }
  }
  if (Ok) Ok = RenameOver(Temp, Target, AError);
  if (!Ok) {
    RemoveFile(Temp);
    return false;
  }
  // The new content is in place by now, so this step has no say in the result.
  FlushFolder(QFileInfo(Target).absolutePath());
  return true;
}

TReadOutcome ReadWholeFile(const QString& AFileName, QByteArray& AData, QString& AError) {
  return ReadRegularFile(AFileName, AData, AError);
}
