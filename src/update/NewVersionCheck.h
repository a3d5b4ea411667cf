#pragma once
// The version check at start-up and the state it shares with the
// new-version dialog.
#include <QString>

#include "update/TUpdateServices.h"

// Module state of the update check, empty or false at start.
extern QString NewVersionMessage;  // the dialog's message, composed by the check
extern bool MustExit;              // closing the dialog ends the program
extern bool DownloadCancelled;     // the user asked to abort the running download

inline constexpr const char* UpdateUserAgent = "Mozilla/4.0 (compatible; MyApp)";
inline constexpr const char* VersionDocumentPath = "/download/version/vezizedidodazer-version.html";
inline constexpr const char* ChangeListDocumentPath =
    "/download/version/vezizedidodazer-changes.html";
inline constexpr const char* InstallerDownloadPath = "/download/vezizedidodazer.exe";
inline constexpr int CheckMaxRedirects = 10;

// Asks the update server for both documents with one client. True when the
// dialog must be shown: NewVersionMessage is set, and MustExit for a
// mandatory update. Every failure ends it with false, silently.
bool CheckForNewVersion(const TUpdateServices& AServices);

// The dialog's message for a version line and the change list's lines.
QString ComposeNewVersionMessage(bool AMandatory, const QString& AVersionText,
                                 const QStringList& AChangeLines);
