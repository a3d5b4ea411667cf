#pragma once
// The pictures compiled in are SVG where Qt has its Svg module and PNG
// renderings of them where it has not (the Windows build): code names a
// picture without its suffix and gets whichever form is there.
#include <QPixmap>
#include <QSize>
#include <QString>

// ":/icons/play" -> ":/icons/play.svg", else ":/icons/play.png".
QString ImageResource(const QString& AStem);

// AStyleSheet with every url(...svg) that is not compiled in pointing at
// its PNG rendering instead.
QString WithAvailableImages(QString AStyleSheet);

// The picture scaled into ABox with its aspect kept, centred, for a screen
// of ARatio device pixels per pixel. Null when the picture cannot be read.
QPixmap FittedPicture(const QString& AStem, QSize ABox, qreal ARatio);
