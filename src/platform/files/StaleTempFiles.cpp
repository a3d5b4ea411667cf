/*
 * Makes and recognises the names of temporary files, and clears leftovers by matching those names.
 * TempFileName and the first pattern in IsTempFileName must agree: a changed marker or number of
 * random characters in one needs the same change in the other, or leftovers are no longer found.
 */
#include "platform/files/StaleTempFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString TempMarker = QStringLiteral(".kivotmp-");

}  // namespace

QString TempFileName(const QString& ATarget, const QString& ARandom) {
  return ATarget + TempMarker + ARandom;
}

bool IsTempFileName(const QString& AName) {
  // Some text must stand before the marker, so a file called just ".kivotmp-Ab12Cd" does not
  // match.
  static const QRegularExpression Ours(QStringLiteral(R"(^.+\.kivotmp-[A-Za-z0-9]{6}$)"));
  static const QRegularExpression Earlier(
      QStringLiteral(R"(^(settings\.ini|registry\.ini|.+\.kivomac)\.[A-Za-z0-9]{6}$)"),
      QRegularExpression::CaseInsensitiveOption);
  return Ours.match(AName).hasMatch() || Earlier.match(AName).hasMatch();
}

int RemoveStaleTempFiles(const QString& AFolder, const QDateTime& ABefore) {
  int Removed = 0;
  const QFileInfoList Entries =
      QDir(AFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
  for (const QFileInfo& Entry : Entries) {
    if (!IsTempFileName(Entry.fileName())) continue;
    // A write of another instance running now is left alone.
    if (Entry.lastModified() >= ABefore) continue;
    if (QFile::remove(Entry.absoluteFilePath())) ++Removed;
  }
  return Removed;
}
