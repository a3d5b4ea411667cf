#pragma once
// The system calls under the whole-file writer and reader, one source file
// per OS (FileCallsPosix.cpp, FileCallsWin32.cpp). Errors come back as the
// system's own text.
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "platform/files/WholeFile.h"

using TFileHandle = std::intptr_t;

enum class TCreateResult : std::uint8_t { crCreated, crTaken, crFailed };
enum class TPathKind : std::uint8_t { pkMissing, pkRegular, pkDirectory, pkOther };

// What is at APath, following symbolic links.
TPathKind KindOfPath(const QString& APath);
// A new file for writing, never an existing one (crTaken); with the
// permission bits of AModel when that file exists, cut to the owner's for
// faOwnerOnly.
TCreateResult CreateNewFile(const QString& APath, const QString& AModel, TFileAccess AAccess,
                            TFileHandle& AHandle, QString& AError);
// Some of the bytes: the count written, or -1.
std::int64_t WriteSome(TFileHandle AHandle, const char* AData, std::int64_t ASize, QString& AError);
bool FlushToDisk(TFileHandle AHandle, QString& AError);
bool CloseFile(TFileHandle AHandle, QString& AError);
// Renames AFrom over ATo, replacing it.
bool RenameOver(const QString& AFrom, const QString& ATo, QString& AError);
void RemoveFile(const QString& APath);
// Makes a rename inside AFolder durable, where the system needs that.
void FlushFolder(const QString& AFolder);
TReadOutcome ReadRegularFile(const QString& APath, QByteArray& AData, QString& AError);

// The system's texts for the failures a test injects.
QString DiskFullText();
QString RenameFailedText();
