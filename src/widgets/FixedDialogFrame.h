#pragma once
#include <Qt>

class QWidget;

// The frame of a fixed-size dialog-style window: title bar with the system
// menu and close box only (no minimise or maximise), not resizable, 9 pt text.
void MakeFixedDialogFrame(QWidget* AWindow, Qt::WindowType AKind, int AWidth, int AHeight);
