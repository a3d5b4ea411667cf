#pragma once
class QApplication;
// One QApplication for the whole test executable, made on first use
// (offscreen unless QT_QPA_PLATFORM says otherwise).
QApplication& EnsureQtApp();
