#pragma once
#include <QDateTime>
#include <QString>

// The temporary file a whole-file write of ATarget goes through: beside
// it, named after it, with six random letters or digits (ARandom).
QString TempFileName(const QString& ATarget, const QString& ARandom);

// Whether AName is the name of a temporary file of ours: one of the whole-
// file writer's, or one that Qt's save file of earlier versions left
// beside settings.ini, registry.ini or a macro ("settings.ini.Ab12Cd").
bool IsTempFileName(const QString& AName);

// Removes the temporary files of ours in AFolder (not below it) that were
// last changed before ABefore: what a killed or crashed run left behind.
// Returns how many went.
int RemoveStaleTempFiles(const QString& AFolder, const QDateTime& ABefore);
