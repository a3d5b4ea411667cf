// kivo-svg-render ico <svg> <out.ico> <size>...
// kivo-svg-render png <svg> <out.png> <width> <height>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <cstdio>

#include "TIconFile.h"

namespace {

// A width or height of zero or less gives a null image, which the callers must refuse. The fill is
// needed because a new QImage holds uninitialised pixels, which would show wherever the drawing
// leaves gaps.
QImage Render(QSvgRenderer& ARenderer, int AWidth, int AHeight) {
  QImage Image(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::transparent);
  QPainter Painter(&Image);
  Painter.setRenderHint(QPainter::Antialiasing);
  ARenderer.render(&Painter);
  return Image;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
// short write leaves an existing file as it was.
bool WriteWhole(const QString& APath, const QByteArray& ABytes) {
  QSaveFile File(APath);
  return File.open(QIODevice::WriteOnly) && File.write(ABytes) == ABytes.size() && File.commit();
}

int Fail(const char* AWhat, const QString& AArg) {
  std::fprintf(stderr, "kivo-svg-render: %s: %s\n", AWhat, qPrintable(AArg));
  return 1;
}

}  // namespace

int main(int AArgc, char** AArgv) {
  // No display needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The platform plugin is chosen here, so the variable must be set before.
  QGuiApplication App(AArgc, AArgv);
  const QStringList Args = App.arguments();
  if (Args.size() < 5 || (Args[1] != "ico" && Args[1] != "png")) {
    std::fprintf(stderr, "usage: kivo-svg-render ico <svg> <out.ico> <size>...\n"
                         "       kivo-svg-render png <svg> <out.png> <width> <height>\n");
    return 2;
  }
  QSvgRenderer Renderer(Args[2]);
  if (!Renderer.isValid()) return Fail("not a readable SVG", Args[2]);
  if (Args[1] == "png") {
    if (Args.size() != 6) return Fail("png wants a width and a height", Args[3]);
    const QImage Image = Render(Renderer, Args[4].toInt(), Args[5].toInt());
    if (Image.isNull() || !Image.save(Args[3], "PNG")) return Fail("cannot write", Args[3]);
    return 0;
  }
  TIconFile Icon;
  // Text that is no number becomes 0, hence a null image that AddImage refuses. One bad size ends
  // the run before the output is touched.
  for (int I = 4; I < Args.size(); ++I) {
    const int Size = Args[I].toInt();
    if (!Icon.AddImage(Render(Renderer, Size, Size))) return Fail("bad icon size", Args[I]);
  }
  if (!WriteWhole(Args[3], Icon.Bytes())) return Fail("cannot write", Args[3]);
  return 0;
}
