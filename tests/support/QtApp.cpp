/*
 * Builds the QApplication over static argument storage, which Qt needs to outlive it, and never
 * deletes it.
 */
#include "support/QtApp.h"

#include <QApplication>
#include <cstdlib>

QApplication& EnsureQtApp() {
  static int Argc = 1;
  static char Name[] = "kivo-tests";
  static char* Argv[] = {Name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication* App = new QApplication(Argc, Argv);
  return *App;
}
