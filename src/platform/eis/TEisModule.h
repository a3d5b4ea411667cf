#pragma once
// The libei backend as a module of its own (kivo-eis.so, in a package of its
// own that depends on libei), so that the program installs and starts where
// libei is not packaged. The program opens the module at run time and finds
// in it one C entry, KivoEisModule, that returns the services below. This
// header is all the two share: it names no libei type.
#include <QString>
#include <memory>

#include "platform/TInputAccess.h"
#include "platform/TInputSink.h"
#include "platform/TScreenMetrics.h"
#include "platform/TSessionRunner.h"
#include "platform/TUserStore.h"

// The input sink, its consent (the desktop must allow input first) and the
// screens it can address.
class TEisServices {
 public:
  virtual ~TEisServices() = default;
  virtual TInputSink& Input() = 0;
  virtual TScreenMetrics& Screens() = 0;
  virtual TInputAccess& Access() = 0;
  // Where sessions tick when the sink has a thread of its own; null: the
  // window's thread.
  virtual TSessionRunner* Runner() { return nullptr; }
};

struct TEisModule {
  // The program version the module was built with: the two share C++
  // types, so only the same version is used.
  const char* Version;
  // Whether the session's portal hands over input through libei, asked on
  // a bus connection of its own; before the Qt application is fine. False
  // with a sentence in AWhy.
  bool (*RemoteDesktopAvailable)(QString& AWhy);
  // The services; nothing is asked of the desktop until the first Prepare.
  std::unique_ptr<TEisServices> (*Open)(TUserStore& AStore);
};

// The file and its entry.
inline constexpr const char* EisModuleFileName = "kivo-eis.so";
inline constexpr const char* EisModuleEntryName = "KivoEisModule";
using TEisModuleEntry = const TEisModule* (*)();
