#pragma once
#include <QByteArray>
#include <QImage>
#include <vector>

// A Windows .ico whose images are stored as PNG (read by Windows Vista and
// later at every size): the icon directory, then each image.
class TIconFile {
 public:
  // Sizes above 256 cannot be described in the directory; false then.
  bool AddImage(const QImage& AImage);
  QByteArray Bytes() const;

 private:
  struct TEntry {
    int Width = 0;
    int Height = 0;
    QByteArray Png;
  };
  std::vector<TEntry> FEntries;
};
