#pragma once
#include "platform/TBackend.h"
#include "platform/none/TNoHotkeys.h"
#include "platform/none/TNoKeyNames.h"
#include "platform/none/TNoMouseHook.h"
#include "platform/none/TNoPointer.h"
#include "platform/none/TNoWindowPlacement.h"

// The last in every assembly: for each service no backend gives, one that
// fails and says it cannot be had. Input and screens have none: a session
// without them does not start.
class TStandIns : public TBackend {
 public:
  TBackendServices Services() override;

 private:
  TNoHotkeys FHotkeys;
  TNoPointer FPointer;
  TNoMouseHook FMouseHook;
  TNoWindowPlacement FPlacement;
  TNoKeyNames FKeyNames;
};
