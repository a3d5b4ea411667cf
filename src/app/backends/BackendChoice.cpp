/*
 * Decides which input backend start-up uses, or why it must refuse. A name from the arguments or
 * the variable forces a backend; otherwise the probes decide, and the costlier ones run only when
 * their answer matters. ChooseBackend records the result and each probe's reason in a
 * TBackendChoice, from which RefusalText and RefusalExitCode later make the message and exit
 * status.
 */
#include "app/backends/BackendChoice.h"

#include <optional>

#include "i18n/Translation.h"
#include "kivo/Version.h"

namespace {

const QString BackendOption = QStringLiteral("--backend");

// The name the arguments give, if any: the last one wins, as with most
// programs' options.
std::optional<QString> NameFromArguments(const QStringList& AArguments) {
  std::optional<QString> Name;
  // "--backend=x11 --backend wayland" yields "wayland". The separate form consumes the next
  // argument whatever it is, so "--backend --backend=x11" yields the name "--backend=x11", which
  // is unknown. As the last argument, "--backend" yields an empty name, which is refused rather
  // than ignored.
  for (qsizetype I = 0; I < AArguments.size(); ++I) {
    const QString& Argument = AArguments[I];
    if (Argument.startsWith(BackendOption + '='))
      Name = Argument.mid(BackendOption.size() + 1);
    else if (Argument == BackendOption)
      Name = I + 1 < AArguments.size() ? AArguments[++I] : QString();
  }
  return Name;
}

std::optional<TInputBackend> BackendNamed(const QString& AName) {
  if (AName.compare(QStringLiteral("x11"), Qt::CaseInsensitive) == 0) return TInputBackend::ibX11;
  if (AName.compare(QStringLiteral("wayland"), Qt::CaseInsensitive) == 0)
    return TInputBackend::ibWayland;
  if (AName.compare(QStringLiteral("eis"), Qt::CaseInsensitive) == 0) return TInputBackend::ibEis;
  return std::nullopt;
}

}  // namespace

TX11Reach TBackendChoice::X11Reach() const {
  if (!X11Display) return TX11Reach::xrNone;
  return WaylandSession ? TX11Reach::xrX11Windows : TX11Reach::xrWholeDesktop;
}

TBackendChoice ChooseBackend(const QStringList& AArguments, const QString& AVariable,
                             const TSessionProbes& AProbes) {
  TBackendChoice Choice;
  Choice.WaylandSession = AProbes.WaylandSession;
  std::optional<QString> Forced = NameFromArguments(AArguments);
  // An empty variable counts as not set, unlike an empty name in the arguments.
  if (!Forced && !AVariable.isEmpty()) Forced = AVariable;
  std::optional<TInputBackend> Wanted;
  if (Forced) {
    Wanted = BackendNamed(*Forced);
    if (!Wanted) {
      // Returns before a probe has run, so the X11Display and Why fields still hold their
      // defaults.
      Choice.Refusal = TBackendRefusal::brUnknownBackend;
      Choice.UnknownName = *Forced;
      return Choice;
    }
  }

  // False also means not asked. With x11 forced, neither this probe nor the portal's runs.
  bool VirtualPointer = false;
  // Outside a Wayland session only an explicit request asks a compositor.
  if (Wanted == TInputBackend::ibWayland || (!Wanted && AProbes.WaylandSession))
    VirtualPointer = AProbes.VirtualPointer(Choice.WaylandWhy);
  // The portal is asked only where the virtual pointer is missing: its probe
  // may wait for a bus that is slow to answer.
  bool RemoteDesktop = false;
  if (Wanted == TInputBackend::ibEis || (!Wanted && AProbes.WaylandSession && !VirtualPointer)) {
    if (!AProbes.EisInstalled()) {
      Choice.EisMissing = true;
      // Left untranslated here; EisWhyText sees EisMissing and gives the translated sentence
      // instead.
      Choice.EisWhy = QStringLiteral("the libei backend is not installed");
    } else {
      RemoteDesktop = AProbes.RemoteDesktop(Choice.EisWhy);
    }
  }
  // Asked for Wayland and EIS input too, because the window and the X11 services depend on it.
  Choice.X11Display = AProbes.X11Display(Choice.X11Why);

  // Order of preference when nothing is forced. A Wayland session without the virtual pointer but
  // with a willing portal gets EIS, and a missing X server is then no refusal.
  TInputBackend Own = TInputBackend::ibX11;
  if (VirtualPointer)
    Own = TInputBackend::ibWayland;
  else if (RemoteDesktop)
    Own = TInputBackend::ibEis;
  Choice.Input = Wanted.value_or(Own);
  // Wayland and EIS can be refused only when forced, since Own picks them only after their probe
  // succeeded. X11 is also the fallback, so it can fail either way.
  switch (Choice.Input) {
    case TInputBackend::ibWayland:
      if (!VirtualPointer) Choice.Refusal = TBackendRefusal::brNoWayland;
      break;
    case TInputBackend::ibEis:
      if (!RemoteDesktop) Choice.Refusal = TBackendRefusal::brNoEis;
      break;
    case TInputBackend::ibX11:
      if (!Choice.X11Display)
        Choice.Refusal = !Wanted && AProbes.WaylandSession ? TBackendRefusal::brNeither
                                                           : TBackendRefusal::brNoX11;
      break;
  }
  return Choice;
}

QString EisNotInstalledText() {
  return Translate(QStringLiteral("the libei backend is not installed"));
}

QString EisWhyText(const TBackendChoice& AChoice) {
  return AChoice.EisMissing ? EisNotInstalledText() : AChoice.EisWhy;
}

// Gives an empty string when nothing was refused.
QString RefusalText(const TBackendChoice& AChoice) {
  const QString Title = QString::fromLatin1(ApplicationTitle);
  switch (AChoice.Refusal) {
    case TBackendRefusal::brNone:
      break;
    case TBackendRefusal::brUnknownBackend:
      return FormatText(Translate(QStringLiteral(
                            "%s knows no backend \"%s\": use --backend=x11, --backend=wayland "
                            "or --backend=eis")),
                        {Title, AChoice.UnknownName});
    case TBackendRefusal::brNoX11:
      return FormatText(Translate(QStringLiteral("%s needs an X11 (or XWayland) session: %s")),
                        {Title, AChoice.X11Why});
    case TBackendRefusal::brNoWayland:
      return FormatText(Translate(QStringLiteral("%s cannot use the Wayland backend: %s")),
                        {Title, AChoice.WaylandWhy});
    case TBackendRefusal::brNoEis:
      return FormatText(Translate(QStringLiteral("%s cannot use the EIS backend: %s")),
                        {Title, EisWhyText(AChoice)});
    case TBackendRefusal::brNeither:
      // The portal's reason is a sentence of its own: it closes the line.
      return FormatText(
          Translate(QStringLiteral("%s needs a Wayland compositor with the wlroots virtual "
                                   "pointer, a desktop portal that hands over input, or "
                                   "XWayland: %s; %s; %s")),
          {Title, AChoice.WaylandWhy, AChoice.X11Why, EisWhyText(AChoice)});
  }
  return QString();
}

// Meant for refusals only: brNone would give 1 as well.
int RefusalExitCode(const TBackendChoice& AChoice) {
  return AChoice.Refusal == TBackendRefusal::brUnknownBackend ? 2 : 1;
}
