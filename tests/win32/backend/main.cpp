// The Win32 backend's tests, run under Wine by tests/win32/run-under-wine.sh
// (or on Windows):
//   kivo-win32-backend-tests --screen <width>x<height> [--only group,group]
#include <windows.h>

#include <QApplication>
#include <cstdio>
#include <string>

#include "TTestRunner.h"
#include "TestEnvironment.h"

int main(int AArgc, char** AArgv) {
  std::string Only;
  int Width = 0, Height = 0;
  for (int I = 1; I + 1 < AArgc; ++I) {
    const std::string Arg = AArgv[I];
    if (Arg == "--screen") std::sscanf(AArgv[++I], "%dx%d", &Width, &Height);
    else if (Arg == "--only") Only = AArgv[++I];
  }
  if (Width <= 0 || Height <= 0) {
    std::printf("usage: %s --screen <width>x<height> [--only group,...]\n", AArgv[0]);
    return 2;
  }
  QApplication App(AArgc, AArgv);
  SetUpTestEnvironment(Width, Height);
  return TTestRegistry::Instance().RunAll(Only);
}
