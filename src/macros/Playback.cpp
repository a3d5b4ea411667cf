// Macro playback: replays the selected macro inside the click session.
#include "app/MainForm.h"

void TFrmMain::StartMacroPlayback() {}
void TFrmMain::PlayMacro() {}
