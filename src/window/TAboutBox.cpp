/*
 * Puts together the text of the About message and looks after the website link. SetWebsite comes
 * first: it stores the address that Show prints without its scheme and OpenWebsite opens in full,
 * and until it runs both work with an empty string. Show joins title, version, site, notice and
 * input backend into one text and hands it to the platform's dialogs.
 */
#include "window/TAboutBox.h"

#include <QFont>
#include <QStringList>

#include "i18n/Translation.h"
#include "kivo/Version.h"
#include "platform/TPlatform.h"
#include "widgets/TWebLinkLabel.h"

namespace {

// The match ignores case and removes one prefix at most; a text with neither prefix comes back
// unchanged.
QString WithoutScheme(QString AUrl) {
  for (const QString& Scheme : {QStringLiteral("https://"), QStringLiteral("http://")})
    if (AUrl.startsWith(Scheme, Qt::CaseInsensitive)) return AUrl.mid(Scheme.size());
  return AUrl;
}

// Our own short notice; each line is a key of the translation file.
const char* const LegalNotice[] = {
    "Kivo Auto Clicker is free to use.",
    "It is provided as is, without warranty of any kind.",
    "Automated input can trigger actions you did not intend,",
    "so use it with care and at your own risk.",
};

// The backend that sends the clicks, and where they can land.
QString InputBackendText(const TPlatform& APlatform) {
  if (APlatform.InputBackend == TInputBackend::ibWayland)
    return Translate(QStringLiteral("Wayland (virtual pointer)"));
  if (APlatform.InputBackend == TInputBackend::ibEis)
    return Translate(QStringLiteral("Desktop portal (remote desktop input)"));
  // Reached only when the backend is neither Wayland nor EIS, so the reach matters for X11 alone.
  if (APlatform.X11Reach == TX11Reach::xrX11Windows)
    return Translate(QStringLiteral("X11 through XWayland (X11 windows only)"));
  return QStringLiteral("X11");
}

// The backend in use, and the one that is not there to be chosen.
QString InputLineText(const TPlatform& APlatform) {
  QString Text = InputBackendText(APlatform);
  if (APlatform.EisMissing)
    Text += QStringLiteral("; ") + Translate(QStringLiteral("the libei backend is not installed"));
  return Text;
}

}  // namespace

// Both references are kept, not copied: the platform and the link must outlive this object.
TAboutBox::TAboutBox(const TPlatform& APlatform, TWebLinkLabel& ALink)
    : FPlatform(APlatform), FLink(ALink) {}

void TAboutBox::SetWebsite(const QString& AUrl) {
  FWebsiteUrl = AUrl;
  FLink.setText(AUrl);
}

void TAboutBox::Show() const {
  QStringList Lines;
  // The empty strings become blank lines once the list is joined with line feeds.
  Lines << QString::fromLatin1(ApplicationTitle)
        << Translate(QStringLiteral("Version: ")) + VersionText << QString()
        << Translate(QStringLiteral("Website: ")) + WithoutScheme(FWebsiteUrl) << QString();
  bool First = true;
  for (const char* Line : LegalNotice) {
    QString Text = Translate(QString::fromLatin1(Line));
    // The space is added after the lookup, so the translation key stays the bare sentence.
    if (First) Text += ' ';
    First = false;
    Lines << Text;
  }
  Lines << QString() << Translate(QStringLiteral("Input: ")) + InputLineText(FPlatform);
  FPlatform.Dialogs.MessageDlg(Lines.join('\n'), TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK);
}

void TAboutBox::OpenWebsite() const { FPlatform.Shell.OpenUrl(FWebsiteUrl); }

void TAboutBox::Hover(bool AOver) {
  // Works on a copy of the current font, so family and size stay and only the underline changes.
  QFont Font = FLink.font();
  Font.setUnderline(AOver);
  FLink.setFont(Font);
}
