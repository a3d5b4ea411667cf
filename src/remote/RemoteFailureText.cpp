/*
 * Turns the outcome of a sent command into a translated line for the user and an exit status, both
 * read from the same TSendResult.
 */
#include "remote/RemoteFailureText.h"

#include "i18n/Translation.h"
#include "kivo/Version.h"

QString RemoteFailureText(const TSendResult& AResult) {
  // Fills the first %s of each text; the texts are translated before the title goes in, so the
  // lookup key stays constant.
  const QStringList Title{QString::fromLatin1(ApplicationTitle)};
  switch (AResult.Outcome) {
    case TSendOutcome::soDelivered:
      return {};
    case TSendOutcome::soNoInstance:
      return FormatText(Translate(QStringLiteral("%s is not running.")), Title);
    case TSendOutcome::soNoBus:
      return FormatText(
          Translate(QStringLiteral("No D-Bus session bus here, so the running %s cannot be reached.")),
          Title);
    case TSendOutcome::soNoAnswer:
      return FormatText(Translate(QStringLiteral("%s did not answer.")), Title);
    case TSendOutcome::soRefused:
      break;
  }
  // Reached by soRefused, the one outcome whose text also shows the bus's own error.
  return FormatText(Translate(QStringLiteral("%s refused the command: %s")),
                    {Title.front(), AResult.Detail});
}

QString RemoteConflictText() {
  return Translate(QStringLiteral("Give one command at a time: --start, --stop, --toggle or --record."));
}

int RemoteExitCode(const TSendResult& AResult) {
  return AResult.Outcome == TSendOutcome::soDelivered ? 0 : 1;
}
