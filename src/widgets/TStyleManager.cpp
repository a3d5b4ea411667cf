/*
 * Turns style names into resource paths and applies the sheet found there to the whole
 * application. Display names and file stems convert both ways, so the names listed by StyleNames
 * can be passed to TrySetStyle. The entry points that look into the resources register them first.
 */
#include "widgets/TStyleManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>

#include "widgets/ImageResources.h"

// Q_INIT_RESOURCE has to be used outside any namespace, hence a function of its own above the
// unnamed one. Calling it again does no harm.
static void InitKivoStyleResources() { Q_INIT_RESOURCE(kivo); }

namespace {

const QString StyleFolder = QStringLiteral(":/style");
const QString StyleSuffix = QStringLiteral(".qss");

// " Midnight Express Green" and "midnight-express-green" give the same stem, so either form finds
// the file.
QString FileStem(const QString& AName) {
  return AName.trimmed().toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

// "midnight-express-green" -> "Midnight Express Green".
QString DisplayName(const QString& AStem) {
  QStringList Words = AStem.split(QLatin1Char('-'), Qt::SkipEmptyParts);
  // SkipEmptyParts leaves no empty word, so Word[0] exists even for a stem like "a--b".
  for (QString& Word : Words) Word[0] = Word[0].toUpper();
  return Words.join(QLatin1Char(' '));
}

void ShowErrorBox(const QString& AText) {
  // Before any window exists, so without a parent.
  QMessageBox Box(QMessageBox::Critical, QString(), AText, QMessageBox::Ok);
  Box.exec();
}

}  // namespace

QString TStyleManager::FActiveStyleName;
std::function<void(const QString&)> TStyleManager::OnError;

QString TStyleManager::ResourcePath(const QString& AName) {
  return StyleFolder + QLatin1Char('/') + FileStem(AName) + StyleSuffix;
}

QStringList TStyleManager::StyleNames() {
  InitKivoStyleResources();
  QStringList Names;
  const QStringList Files =
      QDir(StyleFolder).entryList({QLatin1Char('*') + StyleSuffix}, QDir::Files, QDir::Name);
  for (const QString& File : Files) Names << DisplayName(File.chopped(StyleSuffix.size()));
  return Names;
}

bool TStyleManager::IsStyleAvailable(const QString& AName) {
  InitKivoStyleResources();
  // A blank name is refused here, before it can turn into the path ":/style/.qss".
  return !FileStem(AName).isEmpty() && QFile::exists(ResourcePath(AName));
}

bool TStyleManager::TrySetStyle(const QString& AName, bool AShowErrorDialog) {
  InitKivoStyleResources();
  // Runs before the translation table is loaded, so the text is English.
  auto Fail = [&](const QString& AText) {
    if (AShowErrorDialog) {
      if (OnError)
        OnError(AText);
      else
        ShowErrorBox(AText);
    }
    return false;
  };
  auto* App = qobject_cast<QApplication*>(QCoreApplication::instance());
  // Without a QApplication no message box can be shown, so this failure returns false without
  // going through Fail.
  if (!App) return false;
  if (!IsStyleAvailable(AName)) return Fail(QStringLiteral("Style '%1' not found.").arg(AName));
  QFile File(ResourcePath(AName));
  if (!File.open(QIODevice::ReadOnly | QIODevice::Text))
    return Fail(QStringLiteral("Style '%1' cannot be read.").arg(AName));
  const QString Sheet = WithAvailableImages(QString::fromUtf8(File.readAll()));
  // An empty sheet counts as a failure, because applying it would clear the current look. Every
  // check that can fail comes before the application is touched.
  if (File.error() != QFileDevice::NoError || Sheet.trimmed().isEmpty())
    return Fail(QStringLiteral("Style '%1' cannot be read.").arg(AName));

  // A style sheet draws the same on every platform over Fusion; the
  // platform's own style may ignore parts of it.
  if (QStyle* Fusion = QStyleFactory::create(QStringLiteral("Fusion"))) App->setStyle(Fusion);
  App->setStyleSheet(Sheet);
  // The name is rebuilt from the stem, so the stored spelling does not depend on how the caller
  // wrote it.
  FActiveStyleName = DisplayName(FileStem(AName));
  return true;
}

QString TStyleManager::ActiveStyleName() { return FActiveStyleName; }
