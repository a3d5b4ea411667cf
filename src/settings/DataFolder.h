#pragma once
#include <QDateTime>
#include <QString>

// Where the settings file and the macro folder live.
//
// The base folder is AAppData when it is not empty, else the XDG config home
// (AXdgConfigHome when it is an absolute path, else AHome + "/.config" when
// AHome is not empty), else AExeDir; the data folder is the base folder
// joined with the application title.
QString DataFolderFrom(const QString& AAppData, const QString& AXdgConfigHome, const QString& AHome,
                       const QString& AExeDir);

// DataFolderFrom with APPDATA, XDG_CONFIG_HOME, HOME and the executable's
// folder of this process.
QString DataFolder();

// Removes the temporary files that runs before ABefore left in the data
// folder and its macro folder (a kill in the middle of a write).
void RemoveStaleDataFiles(const QDateTime& ABefore);
