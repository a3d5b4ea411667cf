/*
 * Opens the session's backends in order of preference and merges what they offer into one
 * TPlatform. Open fixes that order and keeps the backends that opened; Platform then collects
 * their services, lets FillHoles pick one for each hole and adds a runner if the chosen input has
 * none.
 */
#include "app/backends/TSessionServices.h"

#include "i18n/Translation.h"
#include "kivo/Version.h"

namespace {

template <class T>
void Fill(T*& AHole, T* AGiven) {
  if (!AHole) AHole = AGiven;
}

}  // namespace

TBackendServices FillHoles(const std::vector<TBackendServices>& AInOrder) {
  TBackendServices S;
  for (const TBackendServices& Given : AInOrder) {
    // Access and Runner come from the backend that gave Input, even when null there; a later
    // backend's Runner is not taken, as it would belong to another input.
    if (!S.Input && Given.Input) {
      S.Input = Given.Input;
      S.Access = Given.Access;
      S.Runner = Given.Runner;
    }
    if (!S.Hotkeys && Given.Hotkeys) {
      S.Hotkeys = Given.Hotkeys;
      S.HotkeyStatus = Given.HotkeyStatus;
    }
    Fill(S.Pointer, Given.Pointer);
    Fill(S.Screens, Given.Screens);
    Fill(S.KeyNames, Given.KeyNames);
    Fill(S.Placement, Given.Placement);
    Fill(S.MouseHook, Given.MouseHook);
  }
  return S;
}

std::unique_ptr<TSessionServices> TSessionServices::Open(const std::vector<TBackendEntry>& AList,
                                                         const TBackendRequest& ARequest,
                                                         QString& AError) {
  std::unique_ptr<TSessionServices> S(new TSessionServices);
  S->FInput = ARequest.Input;
  std::vector<const TBackendEntry*> Ordered;
  // Two passes keep the list's order within each group: for entries A, B, C with B chosen, the
  // result is B, A, C. An entry without a Kind never equals the request and lands in the second
  // pass.
  for (const TBackendEntry& Entry : AList)
    if (Entry.Kind == ARequest.Input) Ordered.push_back(&Entry);
  for (const TBackendEntry& Entry : AList)
    if (Entry.Kind != ARequest.Input) Ordered.push_back(&Entry);
  for (const TBackendEntry* Entry : Ordered) {
    if (Entry->Missing && Entry->Missing()) S->FEisMissing = true;
    QString Why;
    std::unique_ptr<TBackend> Backend = Entry->Open(ARequest, Why);
    // Null with a reason ends the whole opening, and the backends opened so far are destroyed with
    // S; null without one only passes over this entry.
    if (!Backend && !Why.isEmpty()) {
      AError = FormatText(Entry->FailureText(), {QString::fromLatin1(ApplicationTitle), Why});
      return nullptr;
    }
    if (Backend) S->FBackends.push_back(std::move(Backend));
  }
  return S;
}

TSessionServices::~TSessionServices() {
  // The window's runner ticks on a backend's input: it goes first.
  FWindowRunner.reset();
}

TPlatform TSessionServices::Platform(TX11Reach AReach, TClock& AClock, TUserStore& AUserStore,
                                     TDialogs& ADialogs, TShell& AShell) {
  std::vector<TBackendServices> Given;
  for (const std::unique_ptr<TBackend>& Backend : FBackends) Given.push_back(Backend->Services());
  Given.push_back(FStandIns.Services());
  const TBackendServices S = FillHoles(Given);
  TSessionRunner* Runner = S.Runner;
  if (!Runner) {
    // Made once and reused by later calls, so it keeps the clock and input of the first.
    if (!FWindowRunner) FWindowRunner = std::make_unique<TEventLoopRunner>(AClock, *S.Input);
    Runner = FWindowRunner.get();
  }
  TPlatform Platform{*S.Input,     *S.Pointer,   *S.Screens, *S.Hotkeys, *S.KeyNames,
                     AClock,       *S.Placement, AUserStore, ADialogs,   AShell,
                     *S.MouseHook, FInput,       AReach};
  Platform.Runner = Runner;
  Platform.Access = S.Access;
  Platform.HotkeyStatus = S.HotkeyStatus;
  Platform.EisMissing = FEisMissing;
  return Platform;
}

void TSessionServices::SetReferenceWindow(unsigned long AWindow) {
  for (const std::unique_ptr<TBackend>& Backend : FBackends) Backend->SetReferenceWindow(AWindow);
}
