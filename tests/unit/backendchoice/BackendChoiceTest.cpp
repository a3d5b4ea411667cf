// The start-up choice of backend: forced by option or variable, otherwise
// the session's own, or a refusal that names what is missing.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <optional>

#include "app/backends/BackendChoice.h"

namespace {

// One row of the start-up table: what the session offers and how the backend is asked for,
// followed by what ChooseBackend must answer. Input and Reach are compared only in rows whose
// Refusal is None, so refused rows fill them with X11 and NoX11 just to complete the row.
struct TChoiceCase {
  const char* Name;
  QStringList Arguments;
  const char* Variable;  // KIVO_BACKEND
  bool WaylandSession;
  bool VirtualPointer;  // what the compositor offers, when asked
  bool X11Display;      // whether an X server answers
  TBackendRefusal Refusal;
  TInputBackend Input;  // when not refused
  TX11Reach Reach;      // when not refused
  // Comes last and has a default so that a row can leave it out; such a row gets a portal probe
  // that answers no.
  bool RemoteDesktop = false;  // the portal hands over input, when asked
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of TChoiceCase. A failing case then shows its name instead of a dump of the struct's bytes.
void PrintTo(const TChoiceCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

constexpr auto X11 = TInputBackend::ibX11;
constexpr auto Wayland = TInputBackend::ibWayland;
constexpr auto Eis = TInputBackend::ibEis;
constexpr auto None = TBackendRefusal::brNone;
constexpr auto Desktop = TX11Reach::xrWholeDesktop;
constexpr auto X11Windows = TX11Reach::xrX11Windows;
constexpr auto NoX11 = TX11Reach::xrNone;

// In the accepted rows the reach follows the session and the X server, not the chosen input: no X
// server gives NoX11, an X server inside a Wayland session gives X11Windows, and one outside it
// gives Desktop. ForcedWaylandOutsideAWaylandSession shows the two apart: input goes through
// Wayland while the reach is still Desktop. A new row has to keep to this rule.
const TChoiceCase Cases[] = {
    // name, arguments, variable, Wayland session, virtual pointer, X display
    {"X11SessionOnly", {}, "", false, false, true, None, X11, Desktop},
    {"WaylandWithThePointerAndXWayland", {}, "", true, true, true, None, Wayland, X11Windows},
    {"WaylandWithThePointerWithoutXWayland", {}, "", true, true, false, None, Wayland, NoX11},
    {"WaylandWithoutThePointerFallsBackToXWayland",
     {},
     "",
     true,
     false,
     true,
     None,
     X11,
     X11Windows},
    {"WaylandWithoutThePointerOrXWayland",
     {},
     "",
     true,
     false,
     false,
     TBackendRefusal::brNeither,
     X11,
     NoX11},
    {"NoDisplayAtAll", {}, "", false, false, false, TBackendRefusal::brNoX11, X11, NoX11},
    {"OptionForcesX11OverTheCompositor",
     {"--backend=x11"},
     "",
     true,
     true,
     true,
     None,
     X11,
     X11Windows},
    {"OptionAsTwoArguments", {"--backend", "wayland"}, "", true, true, false, None, Wayland, NoX11},
    {"OptionIgnoresCase", {"--backend=Wayland"}, "", true, true, true, None, Wayland, X11Windows},
    {"VariableForcesWayland", {}, "wayland", true, true, true, None, Wayland, X11Windows},
    {"VariableForcesX11", {}, "x11", true, true, true, None, X11, X11Windows},
    {"OptionWinsOverVariable",
     {"--backend=x11"},
     "wayland",
     true,
     true,
     true,
     None,
     X11,
     X11Windows},
    {"OptionWinsOverAnUnknownVariable",
     {"--backend=wayland"},
     "mir",
     true,
     true,
     false,
     None,
     Wayland,
     NoX11},
    {"UnknownOption",
     {"--backend=mir"},
     "",
     true,
     true,
     true,
     TBackendRefusal::brUnknownBackend,
     X11,
     NoX11},
    {"OptionWithoutValue",
     {"--backend"},
     "",
     false,
     false,
     true,
     TBackendRefusal::brUnknownBackend,
     X11,
     NoX11},
    {"UnknownVariable",
     {},
     "directfb",
     false,
     false,
     true,
     TBackendRefusal::brUnknownBackend,
     X11,
     NoX11},
    {"ForcedWaylandWithoutThePointer",
     {"--backend=wayland"},
     "",
     true,
     false,
     true,
     TBackendRefusal::brNoWayland,
     X11,
     NoX11},
    // Outside a Wayland session only an explicit request asks a compositor.
    {"ForcedWaylandOutsideAWaylandSession",
     {"--backend=wayland"},
     "",
     false,
     true,
     true,
     None,
     Wayland,
     Desktop},
    {"ForcedX11WithoutAnXServer",
     {"--backend=x11"},
     "",
     true,
     true,
     false,
     TBackendRefusal::brNoX11,
     X11,
     NoX11},
    // GNOME and KDE: no virtual pointer, the portal hands over input.
    {"WaylandWithThePortalAndXWayland", {}, "", true, false, true, None, Eis, X11Windows, true},
    {"WaylandWithThePortalWithoutXWayland", {}, "", true, false, false, None, Eis, NoX11, true},
    // The virtual pointer goes first where a compositor offers both.
    {"WaylandWithThePointerAndThePortal", {}, "", true, true, false, None, Wayland, NoX11, true},
    {"OptionForcesEis", {"--backend=eis"}, "", true, true, false, None, Eis, NoX11, true},
    {"VariableForcesEis", {}, "EIS", true, false, true, None, Eis, X11Windows, true},
    {"ForcedEisOutsideAWaylandSession", {"--backend", "eis"}, "", false, false, true, None, Eis,
     Desktop, true},
    {"OptionForcesX11OverThePortal", {"--backend=x11"}, "", true, false, true, None, X11,
     X11Windows, true},
    {"ForcedEisWithoutThePortal", {"--backend=eis"}, "", true, true, true,
     TBackendRefusal::brNoEis, X11, NoX11},
    {"OtherArgumentsAreLeftAlone",
     {"-platform", "offscreen", "--start"},
     "",
     false,
     false,
     true,
     None,
     X11,
     Desktop},
};

// Carries no state of its own: each case builds its probes and counters inside the test body, so
// the rows cannot influence one another.
class TBackendChoiceTest : public ::testing::TestWithParam<TChoiceCase> {};

}  // namespace

// Turns the row into probes, lets ChooseBackend decide, and then checks both the answer and which
// probes were needed to reach it. EisInstalled is left unset here, so the rows that expect Eis
// hold only while an unset probe counts as installed.
TEST_P(TBackendChoiceTest, ChoosesOrRefuses) {
  const TChoiceCase& Case = GetParam();
  int WaylandAsked = 0;
  int PortalAsked = 0;
  TSessionProbes Probes;
  Probes.WaylandSession = Case.WaylandSession;
  // Each probe returns its verdict and writes its reason into AWhy. The lambdas capture locals by
  // reference, which holds because Probes and those locals live in the same function body.
  Probes.VirtualPointer = [&](QString& AWhy) {
    ++WaylandAsked;
    // A reason is written on success too, and the empty RefusalText expected below for accepted
    // choices shows that it must not turn into a refusal.
    AWhy = Case.VirtualPointer ? QStringLiteral("offered") : QStringLiteral("no virtual pointer");
    return Case.VirtualPointer;
  };
  Probes.RemoteDesktop = [&](QString& AWhy) {
    ++PortalAsked;
    AWhy = Case.RemoteDesktop ? QString() : QStringLiteral("no portal for remote input");
    return Case.RemoteDesktop;
  };
  Probes.X11Display = [&](QString& AWhy) {
    AWhy = Case.X11Display ? QString() : QStringLiteral("no display is set (DISPLAY is empty)");
    return Case.X11Display;
  };
  const TBackendChoice Choice =
      ChooseBackend(Case.Arguments, QString::fromLatin1(Case.Variable), Probes);
  EXPECT_EQ(Choice.Refusal, Case.Refusal);
  // A refused row ends here because its Input and Reach are only fillers. That a text and a
  // nonzero exit code exist is enough at this point; the exact words and codes are compared in
  // TRefusalTextTest.
  if (Case.Refusal != None) {
    EXPECT_FALSE(RefusalText(Choice).isEmpty());
    EXPECT_NE(RefusalExitCode(Choice), 0);
    return;
  }
  EXPECT_EQ(Choice.Input, Case.Input);
  EXPECT_EQ(Choice.X11Reach(), Case.Reach);
  EXPECT_TRUE(RefusalText(Choice).isEmpty());
  // libwayland would guess wayland-0 outside a Wayland session.
  if (!Case.WaylandSession && Choice.Input == X11) {
    // Applies to rows such as X11SessionOnly. A forced Wayland backend outside a Wayland session
    // has Input Wayland, so it skips this check and may ask the compositor.
    EXPECT_EQ(WaylandAsked, 0);
  }
  // The portal probe may wait seconds: asked only where it can decide.
  if (Choice.Input != Eis && !(Case.WaylandSession && !Case.VirtualPointer)) {
    // The portal can matter when Eis is the result, or when a Wayland session lacks the virtual
    // pointer; every other row must leave it unasked. In WaylandWithThePointerAndThePortal the
    // pointer settles the matter, so the count has to stay 0 although the portal would say yes.
    EXPECT_EQ(PortalAsked, 0);
  }
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Sessions, TBackendChoiceTest, ::testing::ValuesIn(Cases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

namespace {

// Sessions where the libei backend could be chosen, with the portal handing
// over input; without the backend's package the choice must be the one a
// portal without ConnectToEIS gives, and say why.
struct TEisPartCase {
  const char* Name;
  QStringList Arguments;
  bool X11Display;
  const char* Line;  // the refusal without the part, in English; "" when it runs
};

void PrintTo(const TEisPartCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

// Hands back the portal count along with the choice, since the probe that counts is gone once
// Choose returns.
struct TProbed {
  TBackendChoice Choice;
  int PortalAsked = 0;
};

// Runs one choice in a Wayland session without a virtual pointer, the situation in which the
// portal is worth asking. Only the installed part and the portal's answer vary between calls, so a
// difference between two results for the same case comes from those two flags.
TProbed Choose(const TEisPartCase& ACase, bool AInstalled, bool APortal) {
  TProbed Result;
  TSessionProbes Probes;
  Probes.WaylandSession = true;
  Probes.VirtualPointer = [](QString& AWhy) {
    AWhy = QStringLiteral("no virtual pointer");
    return false;
  };
  // Counts into Result by reference, which is valid only until Choose returns; the probe therefore
  // has to be called within ChooseBackend and not later.
  Probes.RemoteDesktop = [&Result, APortal](QString& AWhy) {
    ++Result.PortalAsked;
    AWhy = APortal ? QString() : QStringLiteral("The desktop offers no portal for remote input.");
    return APortal;
  };
  Probes.X11Display = [&ACase](QString& AWhy) {
    AWhy = ACase.X11Display ? QString() : QStringLiteral("no display is set (DISPLAY is empty)");
    return ACase.X11Display;
  };
  // Takes no reason argument, unlike the other probes: the wording for a missing part comes from
  // EisWhyText.
  Probes.EisInstalled = [AInstalled] { return AInstalled; };
  Result.Choice = ChooseBackend(ACase.Arguments, QString(), Probes);
  return Result;
}

class TEisPartTest : public ::testing::TestWithParam<TEisPartCase> {};

}  // namespace

// Compares three runs of the same case: part and portal both there, part missing, and portal
// missing. The last two must agree on refusal, input and reach. Their texts are not compared with
// each other, because the reasons differ.
TEST_P(TEisPartTest, WithoutItTheChoiceIsAsWithoutThePortalAndSaysWhy) {
  const TEisPartCase& Case = GetParam();
  // The control run: it proves that this case does lead to Eis when nothing is missing, without
  // which the comparison below would say little. The portal is asked exactly once, also when the
  // option forces Eis.
  const TProbed Present = Choose(Case, true, true);
  EXPECT_EQ(Present.Choice.Refusal, TBackendRefusal::brNone);
  EXPECT_EQ(Present.Choice.Input, Eis);
  EXPECT_FALSE(Present.Choice.EisMissing);
  EXPECT_EQ(Present.PortalAsked, 1);

  const TProbed Missing = Choose(Case, false, true);
  const TProbed NoPortal = Choose(Case, true, false);
  EXPECT_EQ(Missing.Choice.Refusal, NoPortal.Choice.Refusal);
  EXPECT_EQ(Missing.Choice.Input, NoPortal.Choice.Input);
  EXPECT_EQ(Missing.Choice.X11Reach(), NoPortal.Choice.X11Reach());
  // Set even when the choice falls back to X11 and runs, so the reason can still be told without a
  // refusal.
  EXPECT_TRUE(Missing.Choice.EisMissing);
  // Nothing to ask the portal for.
  EXPECT_EQ(Missing.PortalAsked, 0);
  EXPECT_EQ(EisWhyText(Missing.Choice), "the libei backend is not installed");
  EXPECT_EQ(RefusalText(Missing.Choice).toStdString(), Case.Line);
}

// With XWayland the missing part leads to X11 and an empty line. Without it nothing is left, and
// the line gives the reasons in the order Wayland, X11, EIS. A forced Eis is refused although an X
// server answers, because an explicit request does not fall back.
INSTANTIATE_TEST_SUITE_P(
    Sessions, TEisPartTest,
    ::testing::Values(
        TEisPartCase{"GnomeWithXWaylandFallsBackToX11", {}, true, ""},
        TEisPartCase{"GnomeWithoutXWayland",
                     {},
                     false,
                     "Kivo Auto Clicker needs a Wayland compositor with the wlroots virtual "
                     "pointer, a desktop portal that hands over input, or XWayland: no virtual "
                     "pointer; no display is set (DISPLAY is empty); the libei backend is not "
                     "installed"},
        TEisPartCase{"ForcedEis",
                     {"--backend=eis"},
                     true,
                     "Kivo Auto Clicker cannot use the EIS backend: the libei backend is not "
                     "installed"}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

namespace {

// Holds a finished choice rather than session facts, so the wording and exit code are tested
// without ChooseBackend taking part.
struct TRefusalCase {
  const char* Name;
  TBackendChoice Choice;
  const char* Line;  // in English
  int ExitCode;
};

// Fills in every reason whatever the refusal, so the expected lines also prove that the text picks
// the right ones: brNoX11 shows only X11Why, while brNeither joins all three.
TBackendChoice Refused(TBackendRefusal ARefusal) {
  TBackendChoice Choice;
  Choice.Refusal = ARefusal;
  Choice.UnknownName = QStringLiteral("mir");
  Choice.WaylandWhy =
      QStringLiteral("the compositor at wayland-1 offers no wlroots virtual pointer");
  Choice.X11Why = QStringLiteral("no display is set (DISPLAY is empty)");
  Choice.EisWhy = QStringLiteral("The desktop offers no portal for remote input.");
  return Choice;
}

class TRefusalTextTest : public ::testing::TestWithParam<TRefusalCase> {};

}  // namespace

// One line each, naming what is missing; the first is the line users (and
// scripts) have always seen without a display.
TEST_P(TRefusalTextTest, SaysWhatIsMissingInOneLine) {
  const QString Text = RefusalText(GetParam().Choice);
  EXPECT_EQ(Text.toStdString(), GetParam().Line);
  EXPECT_EQ(RefusalExitCode(GetParam().Choice), GetParam().ExitCode);
}

// Exit code 2 is kept for an unknown backend name; the four refusals about something the session
// lacks give 1.
INSTANTIATE_TEST_SUITE_P(
    Refusals, TRefusalTextTest,
    ::testing::Values(
        TRefusalCase{"NoX11", Refused(TBackendRefusal::brNoX11),
                     "Kivo Auto Clicker needs an X11 (or XWayland) session: no display is set "
                     "(DISPLAY is empty)",
                     1},
        TRefusalCase{"UnknownBackend", Refused(TBackendRefusal::brUnknownBackend),
                     "Kivo Auto Clicker knows no backend \"mir\": use --backend=x11, "
                     "--backend=wayland or --backend=eis",
                     2},
        TRefusalCase{"NoWayland", Refused(TBackendRefusal::brNoWayland),
                     "Kivo Auto Clicker cannot use the Wayland backend: the compositor at "
                     "wayland-1 offers no wlroots virtual pointer",
                     1},
        TRefusalCase{"NoEis", Refused(TBackendRefusal::brNoEis),
                     "Kivo Auto Clicker cannot use the EIS backend: The desktop offers no "
                     "portal for remote input.",
                     1},
        TRefusalCase{"Neither", Refused(TBackendRefusal::brNeither),
                     "Kivo Auto Clicker needs a Wayland compositor with the wlroots virtual "
                     "pointer, a desktop portal that hands over input, or XWayland: the "
                     "compositor at wayland-1 offers no wlroots virtual pointer; no display is "
                     "set (DISPLAY is empty); The desktop offers no portal for remote input.",
                     1}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });
