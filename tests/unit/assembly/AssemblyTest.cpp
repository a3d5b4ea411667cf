// The one assembly: which backend fills which service for each choice, the
// stand-ins where none can, capabilities with the service they belong to.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/backends/TSessionServices.h"
#include "kivo/Version.h"
#include "support/FakePlatform.h"

namespace {

class TFakeAccess : public TInputAccess {
 public:
  // Answers at once, inside the call, so no test has to run an event loop to get consent.
  void Prepare(TPrepared ADone) override { ADone(true, QString()); }
  void CancelPrepare() override {}
  bool IsReady() const override { return true; }
};

class TFakeStatus : public THotkeyStatus {
 public:
  TState HotkeyState() const override { return hsBound; }
  QString AssignedTrigger(int) const override { return QString(); }
};

// Letters for the services: Input, Access, Runner, Pointer, Screens,
// Hotkeys, hotkey sTatus, Key names, pLacement, Mouse hook.
constexpr const char* AllServices = "IARPSHTKLM";

// Shared by every fake backend and by the requests and platforms the tests build, so all of them
// run on the same time.
TFakeClock Clock;
TFakeUserStore UserStore;

// One backend that gives what its letters say.
class TFakeBackend : public TBackend {
 public:
  explicit TFakeBackend(std::string AGives) : FGives(std::move(AGives)) {}
  // Sets a pointer for each letter held and leaves the others as TBackendServices starts them. The
  // pointers lead into this object, so they are good only while the backend lives.
  TBackendServices Services() override {
    TBackendServices S;
    if (Gives('I')) S.Input = &FInput;
    if (Gives('A')) S.Access = &FAccess;
    if (Gives('R')) S.Runner = &FRunner;
    if (Gives('P')) S.Pointer = &FPointer;
    if (Gives('S')) S.Screens = &FScreens;
    if (Gives('H')) S.Hotkeys = &FHotkeys;
    if (Gives('T')) S.HotkeyStatus = &FStatus;
    if (Gives('K')) S.KeyNames = &FKeyNames;
    if (Gives('L')) S.Placement = &FPlacement;
    if (Gives('M')) S.MouseHook = &FMouseHook;
    return S;
  }
  // The letter of the service at AService, if it is one of this backend's.
  bool Owns(const void* AService) const {
    // Compares addresses alone and does not look at the letters, so it identifies the backend even
    // for a service it should not have given.
    return AService == &FInput || AService == &FAccess || AService == &FRunner ||
           AService == &FPointer || AService == &FScreens || AService == &FHotkeys ||
           AService == &FStatus || AService == &FKeyNames || AService == &FPlacement ||
           AService == &FMouseHook;
  }

 private:
  bool Gives(char ALetter) const { return FGives.find(ALetter) != std::string::npos; }
  std::string FGives;
  // Must stay declared before FRunner, which is constructed with it; members are initialised in
  // the order of declaration.
  TFakeInputSink FInput{Clock};
  TFakeAccess FAccess;
  TEventLoopRunner FRunner{Clock, FInput};
  TFakePointer FPointer;
  TFakeScreenMetrics FScreens;
  TFakeHotkeys FHotkeys;
  TFakeStatus FStatus;
  TFakeKeyNames FKeyNames;
  TFakeWindowPlacement FPlacement;
  TFakeMouseHook FMouseHook{Clock};
};

// What each listed backend does when opened in the case running.
struct TOffer {
  bool Opens = false;
  std::string Gives;
  QString Why;  // when it does not open: empty, nothing to give; else it fails
};
// Filled by each test before it opens the services. A name that was not filled in gets a default
// entry on lookup: it does not open and gives no reason.
std::map<std::string, TOffer> Offers;
// Borrowed pointers, usable only while the opened services keep the backends alive. Cleared before
// each case so that Giver never asks one from an earlier case.
std::map<std::string, TFakeBackend*> Opened;
// Read by the Eis entry's lambda when it is called, so a test can change it after FakeList is
// built.
bool EisInstalled = true;

// The name is a template argument so that each entry of FakeList has a plain function of its own
// that knows which offer to look up.
template <const char* AName>
std::unique_ptr<TBackend> OpenFake(const TBackendRequest&, QString& AWhy) {
  const TOffer& Offer = Offers[AName];
  if (!Offer.Opens) {
    AWhy = Offer.Why;
    return nullptr;
  }
  auto Backend = std::make_unique<TFakeBackend>(Offer.Gives);
  // Noted before the return hands ownership to the caller; afterwards the fakes could not be
  // reached to ask what they own.
  Opened[AName] = Backend.get();
  return Backend;
}

// Named arrays with static storage, because a string literal cannot be a template argument.
constexpr char X11[] = "x11";
constexpr char Wayland[] = "wayland";
constexpr char Eis[] = "eis";
constexpr char Portal[] = "portal";

// In the order of the real list.
const std::vector<TBackendEntry> FakeList{
    {TInputBackend::ibX11, OpenFake<X11>, [] { return QStringLiteral("%s needs X11: %s"); },
     nullptr},
    {TInputBackend::ibWayland, OpenFake<Wayland>,
     [] { return QStringLiteral("%s has no Wayland: %s"); }, nullptr},
    {TInputBackend::ibEis, OpenFake<Eis>, [] { return QStringLiteral("%s has no EIS: %s"); },
     [] { return !EisInstalled; }},
    {std::nullopt, OpenFake<Portal>, nullptr, nullptr},
};

// Who gave a service: a backend's name, "none" for a stand-in, "window" for
// the window's own runner, "-" for a capability that is absent.
std::string Giver(const void* AService, bool AIsRunner = false) {
  if (!AService) return "-";
  // At most one backend can match, since each holds its own service objects, so the map's
  // alphabetical order does not affect the answer.
  for (const auto& [Name, Backend] : Opened)
    if (Backend->Owns(AService)) return Name;
  return AIsRunner ? "window" : "none";
}

struct TCase {
  const char* Name;
  TInputBackend Choice;
  std::map<std::string, std::string> Gives;  // the backends that open
  // The giver of each service of AllServices, in that order.
  std::vector<std::string> Expected;
};

TEST(AssemblyTest, EachServiceComesFromTheFirstBackendOfTheChoiceThatGivesIt) {
  const std::vector<TCase> Cases{
      {"X11: every service and its thread",
       TInputBackend::ibX11,
       {{X11, "IRPSHKLM"}},
       {"x11", "-", "x11", "x11", "x11", "x11", "-", "x11", "x11", "x11"}},
      {"Wayland beside XWayland: input and screens, the rest from X11 but the pointer",
       TInputBackend::ibWayland,
       {{X11, "HKLM"}, {Wayland, "IS"}},
       {"wayland", "-", "window", "none", "wayland", "x11", "-", "x11", "x11", "x11"}},
      {"Wayland alone: the stand-ins, whose hotkeys say they cannot be had",
       TInputBackend::ibWayland,
       {{Wayland, "IS"}},
       {"wayland", "-", "window", "none", "wayland", "none", "none", "none", "none", "none"}},
      {"Wayland alone with the portal: the desktop's shortcuts and their status",
       TInputBackend::ibWayland,
       {{Wayland, "IS"}, {Portal, "HT"}},
       {"wayland", "-", "window", "none", "wayland", "portal", "portal", "none", "none", "none"}},
      {"EIS beside XWayland: consent with the input, X11's hotkeys without a status",
       TInputBackend::ibEis,
       {{X11, "HKLM"}, {Eis, "IAS"}, {Portal, "HT"}},
       {"eis", "eis", "window", "none", "eis", "x11", "-", "x11", "x11", "x11"}},
      {"EIS alone with the portal",
       TInputBackend::ibEis,
       {{Eis, "IAS"}, {Portal, "HT"}},
       {"eis", "eis", "window", "none", "eis", "portal", "portal", "none", "none", "none"}},
      {"EIS with a thread of its own",
       TInputBackend::ibEis,
       {{Eis, "IARS"}},
       {"eis", "eis", "eis", "none", "eis", "none", "none", "none", "none", "none"}},
      {"the chosen backend comes before the list's order",
       TInputBackend::ibWayland,
       {{X11, "IRPSHKLM"}, {Wayland, "IS"}},
       {"wayland", "-", "window", "x11", "wayland", "x11", "-", "x11", "x11", "x11"}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Offers.clear();
    Opened.clear();
    // Only the backends listed in the case open; the rest fall back to the default offer and are
    // passed over without an error.
    for (const auto& [Name, Gives] : Case.Gives) Offers[Name] = {true, Gives, {}};
    QString Error;
    auto Services =
        TSessionServices::Open(FakeList, {Case.Choice, false, Clock, UserStore, {}}, Error);
    ASSERT_TRUE(Services) << Error.toStdString();
    TFakeDialogs Dialogs;
    TFakeShell Shell;
    const TPlatform P =
        Services->Platform(TX11Reach::xrWholeDesktop, Clock, UserStore, Dialogs, Shell);
    // Must follow the order of the letters in AllServices, as Expected does. Access, Runner and
    // HotkeyStatus are passed as pointers and can be null, which gives "-"; the others are passed
    // by address and give a backend's name or "none".
    const std::vector<std::string> Got{
        Giver(&P.Input),     Giver(P.Access),    Giver(P.Runner, true), Giver(&P.Pointer),
        Giver(&P.Screens),   Giver(&P.Hotkeys),  Giver(P.HotkeyStatus), Giver(&P.KeyNames),
        Giver(&P.Placement), Giver(&P.MouseHook)};
    EXPECT_EQ(Got, Case.Expected) << "services " << AllServices;
    EXPECT_EQ(P.InputBackend, Case.Choice);
    // The window's runner ticks on the input given.
    if (Giver(P.Runner, true) == "window") {
      // Compares addresses: a runner tied to another input object would send its clicks somewhere
      // other than the chosen backend.
      EXPECT_EQ(&P.Runner->Input(), &P.Input);
    }
    // EisInstalled is true throughout this test, also in the cases where Eis does not open: not
    // opening is not the same as not being installed.
    EXPECT_FALSE(P.EisMissing);
  }
}

TEST(AssemblyTest, ABackendThatFailsStopsTheStartWithItsLineAndOneWithNothingToGiveDoesNot) {
  Offers.clear();
  Opened.clear();
  // A reason that is not empty makes this a failure, and it stops the start although the chosen
  // Wayland backend could open.
  Offers[X11] = {false, "", QStringLiteral("no display \":9\"")};
  Offers[Wayland] = {true, "IS", {}};
  QString Error;
  EXPECT_FALSE(TSessionServices::Open(
      FakeList, {TInputBackend::ibWayland, true, Clock, UserStore, {}}, Error));
  // The entry's text takes the application title first and the backend's reason second; the quotes
  // in the reason must come through unchanged.
  EXPECT_EQ(
      Error,
      QStringLiteral("%1 needs X11: no display \":9\"").arg(QString::fromLatin1(ApplicationTitle)));

  // Now X11 still does not open but gives no reason, which counts as having nothing to offer, so
  // Wayland carries the session alone.
  Offers[X11] = {false, "", {}};
  // Emptied so that the last check shows the second Open wrote no message of its own.
  Error.clear();
  EXPECT_TRUE(TSessionServices::Open(
      FakeList, {TInputBackend::ibWayland, false, Clock, UserStore, {}}, Error));
  EXPECT_TRUE(Error.isEmpty());
}

TEST(AssemblyTest, ABackendInstalledApartThatIsMissingIsToldWhateverWasChosen) {
  // X11 is chosen and gives nearly everything in both rounds, so the only thing that changes the
  // result is whether Eis is installed.
  for (const bool Installed : {true, false}) {
    SCOPED_TRACE(Installed);
    EisInstalled = Installed;
    Offers.clear();
    Opened.clear();
    Offers[X11] = {true, "IRPSHKLM", {}};
    QString Error;
    auto Services =
        TSessionServices::Open(FakeList, {TInputBackend::ibX11, true, Clock, UserStore, {}}, Error);
    ASSERT_TRUE(Services);
    TFakeDialogs Dialogs;
    TFakeShell Shell;
    EXPECT_EQ(
        Services->Platform(TX11Reach::xrWholeDesktop, Clock, UserStore, Dialogs, Shell).EisMissing,
        !Installed);
  }
  // The flag is global, and the first test expects EisMissing to be false, so it is put back for
  // whatever runs next.
  EisInstalled = true;
}

}  // namespace
