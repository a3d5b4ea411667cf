#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// Writes AData as the whole content of AFileName, or leaves it as it was.
// The bytes go to a new temporary file beside the target (the target's
// folder after following a symbolic link), every write and the flush to
// the disk are checked, and only then is the temporary file renamed over
// the target (replacing it on Windows too). On any failure the temporary
// file is removed, the old file stays byte for byte, and AError holds the
// reason ("No space left on device"). An existing target that is not a
// regular file (a folder, a FIFO, a device, a socket) is refused. A new
// file gets the usual permissions, a replaced one keeps its own; with
// faOwnerOnly both are readable by their owner alone (on Linux; a Windows
// user's data folder is their own already), from the moment the file is
// made, so the bytes are never readable by others on the way.
enum class TFileAccess : std::uint8_t { faUsual, faOwnerOnly };
bool WriteWholeFile(const QString& AFileName, const QByteArray& AData, QString& AError,
                    TFileAccess AAccess = TFileAccess::faUsual);

// The size of one write call: a larger file takes several.
constexpr std::int64_t WholeFileChunkBytes = 64 * 1024;

enum class TReadOutcome : std::uint8_t { roRead, roMissing, roDirectory, roNotAFile, roFailed };

// Reads the whole of a regular file (a symbolic link is followed) without
// ever blocking: a FIFO, device or socket in its place is not opened at all
// and gives roNotAFile. AError holds the reason for anything but roRead.
TReadOutcome ReadWholeFile(const QString& AFileName, QByteArray& AData, QString& AError);
