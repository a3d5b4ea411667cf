// Macro recording: the countdown, the mouse hook and saving the new macro.
#include "app/MainForm.h"

void TFrmMain::btnCreateMacrosClick() {}
void TFrmMain::StartRecordCountdown() {}
void TFrmMain::CountdownTimerTimer() {}
void TFrmMain::BeginRecording() {}
void TFrmMain::InstallMouseHook() {}
void TFrmMain::RemoveMouseHook() {}
void TFrmMain::AddRecordedEvent(TMacroEventKind, std::int32_t, std::int32_t, std::int32_t) {}
void TFrmMain::StopRecording(const QString&) {}
void MouseHookProc(int, std::uint32_t, TPoint) {}
