#include "update/NewVersionCheck.h"

#include <exception>

#include "i18n/Translation.h"
#include "update/VersionDocument.h"

QString NewVersionMessage;
bool MustExit = false;
bool DownloadCancelled = false;

namespace {

const QString LineBreak = QStringLiteral("\r\n");

bool Fetch(THttpClient& AClient, const QString& AUrl, int ATimeoutMs, QByteArray& ABody) {
  THttpRequest Request;
  Request.Url = AUrl;
  Request.UserAgent = QString::fromLatin1(UpdateUserAgent);
  Request.MaxRedirects = CheckMaxRedirects;
  Request.ReadTimeoutMs = ATimeoutMs;
  return AClient.Get(Request, ABody).Ok;
}

}  // namespace

QString ComposeNewVersionMessage(bool AMandatory, const QString& AVersionText,
                                 const QStringList& AChangeLines) {
  const QString Format =
      AMandatory ? Translate(QStringLiteral(
                       "This version of the software is out of date. You must download the "
                       "current version %s to continue using the software."))
                 : Translate(QStringLiteral("The new version %s is available"));
  QString Message = FormatText(Format, {AVersionText}) + LineBreak + LineBreak +
                    Translate(QStringLiteral("What's new:")) + LineBreak;
  for (const QString& Line : AChangeLines) Message += Line + LineBreak;
  return Message;
}

bool CheckForNewVersion(const TUpdateServices& AServices) {
  NewVersionMessage.clear();
  MustExit = false;
  try {
    QString FirstLine;
    QStringList Changes;
    {
      // One client for both documents; it goes (and its connection with
      // it) whether the requests succeeded or not.
      if (!AServices.CreateHttpClient) return false;
      const std::unique_ptr<THttpClient> Client = AServices.CreateHttpClient();
      if (!Client) return false;
      const QString Server = AServices.Vendor.UpdateServerUrl;
      QByteArray Body;
      if (!Fetch(*Client, Server + VersionDocumentPath, AServices.ReadTimeoutMs, Body))
        return false;
      const QStringList Lines = DocumentLines(Body);
      if (Lines.isEmpty()) return false;
      FirstLine = Lines.first();
      if (!Fetch(*Client, Server + ChangeListDocumentPath, AServices.ReadTimeoutMs, Body))
        return false;
      Changes = ChangeListLines(Body);
    }
    const std::optional<TVersionLine> Line = ParseVersionLine(FirstLine);
    if (!Line) return false;
    const TUpdateKind Kind = JudgeVersion(*Line);
    if (Kind == TUpdateKind::ukNone) return false;
    const bool Mandatory = Kind == TUpdateKind::ukMandatory;
    NewVersionMessage =
        ComposeNewVersionMessage(Mandatory, VersionDisplayText(Line->LatestText), Changes);
    MustExit = Mandatory;
    return true;
  } catch (const std::exception&) {
    NewVersionMessage.clear();
    MustExit = false;
    return false;
  }
}
