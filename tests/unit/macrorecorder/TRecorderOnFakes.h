#pragma once
// A recorder on a fake hook, pointer and clock, saving into a temporary
// data folder; Library is loaded by the fixture's SetUp.
#include "macros/TMacroRecorder.h"
#include "support/FakePlatform.h"
#include "support/TempAppData.h"

struct TRecorderOnFakes {
  TTempAppData AppData;
  TMacroLibrary Library;
  TFakeClock Clock;
  TFakeMouseHook Hook{Clock};
  TFakePointer Pointer;
  TMacroRecorder Recorder{Hook, Pointer, Clock, Library};
};
