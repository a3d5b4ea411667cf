#pragma once
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "platform/TBackend.h"
#include "platform/TEventLoopRunner.h"
#include "platform/TPlatform.h"
#include "platform/none/TStandIns.h"

// One backend of this build, as the list in BackendList.cpp names it.
struct TBackendEntry {
  // The input backend it is, if any: the chosen one comes first.
  std::optional<TInputBackend> Kind;
  TBackendOpen Open;
  // The line start-up prints when Open fails, in the current language,
  // with the program's title and the reason for %s.
  QString (*FailureText)() = nullptr;
  // A backend installed apart: true when it is not (the About box says so).
  bool (*Missing)() = nullptr;
};

// Fills each hole from the first of AInOrder that gives the service, a
// capability with the service it belongs to.
TBackendServices FillHoles(const std::vector<TBackendServices>& AInOrder);

// The session's services: every backend of AList in the order of the choice
// (the chosen input backend first, then the list's order), then the
// stand-ins; the same on every system.
class TSessionServices {
 public:
  // Needs the Qt application. Null with AError (one line, translated) when a
  // backend the session needs cannot be opened.
  static std::unique_ptr<TSessionServices> Open(const std::vector<TBackendEntry>& AList,
                                                const TBackendRequest& ARequest, QString& AError);
  TSessionServices(const TSessionServices&) = delete;
  TSessionServices& operator=(const TSessionServices&) = delete;
  ~TSessionServices();

  TPlatform Platform(TX11Reach AReach, TClock& AClock, TUserStore& AUserStore, TDialogs& ADialogs,
                     TShell& AShell);
  void SetReferenceWindow(unsigned long AWindow);

 private:
  TSessionServices() = default;
  TInputBackend FInput = TInputBackend::ibX11;
  bool FEisMissing = false;
  std::vector<std::unique_ptr<TBackend>> FBackends;  // in the order they fill
  TStandIns FStandIns;
  // Where no backend ticks on a thread of its own: the window's thread.
  std::unique_ptr<TEventLoopRunner> FWindowRunner;
};
