// The cross-built program under Wine (or on Windows), run by
// tests/win32/run-under-wine.sh:
//   kivo-win32-program-tests --screen <width>x<height> --program <kivo-autoclicker.exe>
//     [--only group,group]
#include <windows.h>

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "TTestRunner.h"
#include "TestEnvironment.h"

int main(int AArgc, char** AArgv) {
  std::string Only, Program;
  int Width = 0, Height = 0;
  for (int I = 1; I + 1 < AArgc; ++I) {
    const std::string Arg = AArgv[I];
    if (Arg == "--screen") std::sscanf(AArgv[++I], "%dx%d", &Width, &Height);
    else if (Arg == "--program") Program = AArgv[++I];
    else if (Arg == "--only") Only = AArgv[++I];
  }
  if (Width <= 0 || Height <= 0 || Program.empty()) {
    std::printf("usage: %s --screen <width>x<height> --program <exe> [--only group,...]\n",
                AArgv[0]);
    return 2;
  }
  QCoreApplication App(AArgc, AArgv);
  SetUpTestEnvironment(Width, Height);
  TestEnvironment().ProgramExe = QString::fromLocal8Bit(Program.c_str()).toStdWString();
  // The update check asks a closed port on this machine, and gives up at once.
  std::wstring ProgramFolder = TestEnvironment().ProgramExe;
  ProgramFolder.erase(ProgramFolder.find_last_of(L"\\/"));
  std::ofstream Vendor(std::filesystem::path(ProgramFolder + L"\\vendor.ini"), std::ios::binary | std::ios::trunc);
  Vendor << "[Vendor]\r\nUpdateServerUrl=http://127.0.0.1:9\r\n";
  Vendor.close();
  return TTestRegistry::Instance().RunAll(Only);
}
