// Mouse input synthesis: target point, moves, presses and releases.
#include "app/MainForm.h"

TPoint TFrmMain::GetTargetPoint() { return {}; }
void TFrmMain::PerformClick(TPoint) {}
void TFrmMain::MoveMouseTo(std::int32_t, std::int32_t) {}
void TFrmMain::MouseDown(std::int32_t) {}
void TFrmMain::MouseUp(std::int32_t) {}
void TFrmMain::MouseClick(std::int32_t AButton) {
  MouseDown(AButton);
  MouseUp(AButton);
}
void TFrmMain::MouseDoubleClick(std::int32_t AButton) {
  MouseClick(AButton);
  MouseClick(AButton);
}
