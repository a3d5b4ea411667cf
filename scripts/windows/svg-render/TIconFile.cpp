/*
 * Collects images as PNG data and lays them out as one icon: a header, a 16-byte entry for each
 * image, then the PNG data in the same order. Numbers are written low byte first, whatever the
 * host's byte order.
 */
#include "TIconFile.h"

#include <QBuffer>

namespace {

void AppendLe16(QByteArray& AOut, quint16 AValue) {
  AOut.append(char(AValue & 0xFF));
  AOut.append(char(AValue >> 8));
}

void AppendLe32(QByteArray& AOut, quint32 AValue) {
  for (int Shift = 0; Shift < 32; Shift += 8) AOut.append(char((AValue >> Shift) & 0xFF));
}

}  // namespace

bool TIconFile::AddImage(const QImage& AImage) {
  if (AImage.isNull() || AImage.width() > 256 || AImage.height() > 256) return false;
  QByteArray Png;
  QBuffer Buffer(&Png);
  Buffer.open(QIODevice::WriteOnly);
  if (!AImage.convertToFormat(QImage::Format_ARGB32).save(&Buffer, "PNG")) return false;
  FEntries.push_back({AImage.width(), AImage.height(), Png});
  return true;
}

QByteArray TIconFile::Bytes() const {
  QByteArray Out;
  AppendLe16(Out, 0);  // reserved
  AppendLe16(Out, 1);  // an icon, not a cursor
  AppendLe16(Out, quint16(FEntries.size()));
  // Image data starts behind the 6-byte header and all entries: with two images the first lies at
  // 38, and if it takes 100 bytes the second lies at 138.
  quint32 Offset = 6 + 16 * quint32(FEntries.size());
  for (const TEntry& Entry : FEntries) {
    // 256 is written as 0.
    Out.append(char(Entry.Width & 0xFF));
    Out.append(char(Entry.Height & 0xFF));
    Out.append(char(0));  // no palette
    Out.append(char(0));  // reserved
    AppendLe16(Out, 1);   // colour planes
    AppendLe16(Out, 32);  // bits per pixel
    AppendLe32(Out, quint32(Entry.Png.size()));
    AppendLe32(Out, Offset);
    Offset += quint32(Entry.Png.size());
  }
  // Must follow the order of the entries, as their offsets were summed in it.
  for (const TEntry& Entry : FEntries) Out.append(Entry.Png);
  return Out;
}
