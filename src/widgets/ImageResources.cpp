/*
 * Finds the compiled-in form of a picture and draws it to size. One rule, SVG if present and PNG
 * otherwise, serves both pictures loaded by stem and the urls inside a style sheet.
 */
#include "widgets/ImageResources.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>

QString ImageResource(const QString& AStem) {
  const QString Svg = AStem + QStringLiteral(".svg");
  return QFile::exists(Svg) ? Svg : AStem + QStringLiteral(".png");
}

QString WithAvailableImages(QString AStyleSheet) {
  // Group 1 is the stem without its suffix: url(:/a/up.svg) gives ":/a/up". The colon must follow
  // the bracket, so a quoted url stays as it is.
  static const QRegularExpression Url(QStringLiteral(R"(url\((:[^)]*)\.svg\))"));
  QString Result;
  qsizetype Done = 0;
  for (const QRegularExpressionMatch& Match : Url.globalMatch(AStyleSheet)) {
    Result += QStringView(AStyleSheet).mid(Done, Match.capturedStart() - Done);
    Result += QStringLiteral("url(%1)").arg(ImageResource(Match.captured(1)));
    Done = Match.capturedEnd();
  }
  Result += QStringView(AStyleSheet).mid(Done);
  return Result;
}

QPixmap FittedPicture(const QString& AStem, QSize ABox, qreal ARatio) {
  QString Path = ImageResource(AStem);
  // A rendering made for twice the size, where there is one.
  const QString Double = AStem + QStringLiteral("@2x.png");
  // An SVG is drawn at the wanted size anyway, so the larger file matters for PNG alone.
  if (ARatio > 1 && Path.endsWith(QStringLiteral(".png")) && QFile::exists(Double)) Path = Double;
  QImageReader Reader(Path);
  const QSize Natural = Reader.size();
  if (!Natural.isValid() || Natural.isEmpty()) return QPixmap();
  // A 200x100 picture in a 50x50 box fits as 50x25; at ARatio 2 it is read at 100x50 and drawn at
  // (0, 12.5).
  const QSizeF Fit = QSizeF(Natural).scaled(QSizeF(ABox), Qt::KeepAspectRatio);
  Reader.setScaledSize((Fit * ARatio).toSize());
  const QImage Image = Reader.read();
  if (Image.isNull()) return QPixmap();

  QPixmap Picture(ABox * ARatio);
  Picture.setDevicePixelRatio(ARatio);
  Picture.fill(Qt::transparent);
  QPainter Painter(&Picture);
  Painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QPointF Corner((ABox.width() - Fit.width()) / 2, (ABox.height() - Fit.height()) / 2);
  Painter.drawImage(QRectF(Corner, Fit), Image);
  return Picture;
}
