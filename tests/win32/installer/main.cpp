// The Windows setup under Wine (or on Windows), run by
// tests/win32/run-setup-under-wine.sh, which hands over the setups, the
// update servers and the test signer:
//   kivo-win32-setup-tests --screen WxH --config FILE [--only group,...]
// FILE: UTF-8 lines "key=value"; "file=" lines list dist/windows.
#include <windows.h>

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "TSetupEnvironment.h"
#include "TTestRunner.h"
#include "TestEnvironment.h"

namespace {

// Fills the shared settings from the file. False means it could not be opened or lacks a setup, a
// version or any file line; other missing keys leave their fields empty without failing.
bool ReadConfig(const std::string& APath) {
  std::ifstream File(std::filesystem::path(Widen(APath)), std::ios::binary);
  if (!File) return false;
  TSetupEnvironment& Env = SetupEnvironment();
  std::string Line;
  while (std::getline(File, Line)) {
    // The file is read in binary, so lines ending in CR LF still carry the CR, which would become
    // part of the value.
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    // Only the first '=' separates, so "file=a=b" has the key "file" and the value "a=b". Lines
    // without one are skipped, as are unknown keys. A repeated "file" adds an entry; any other
    // repeated key overwrites.
    const size_t Equal = Line.find('=');
    if (Equal == std::string::npos) continue;
    const std::string Key = Line.substr(0, Equal), Value = Line.substr(Equal + 1);
    if (Key == "setup") Env.Setup = Widen(Value);
    else if (Key == "version") Env.Version = Value;
    else if (Key == "next-version") Env.NextVersion = Value;
    else if (Key == "next-setup") Env.NextSetup = Widen(Value);
    else if (Key == "tampered-setup") Env.TamperedSetup = Widen(Value);
    else if (Key == "good-server") Env.GoodServer = Widen(Value);
    else if (Key == "tampered-server") Env.TamperedServer = Widen(Value);
    else if (Key == "signer") Env.SignerIdentity = Widen(Value);
    else if (Key == "root") Env.RootCertificate = Widen(Value);
    else if (Key == "publisher") Env.Publisher = Value;
    else if (Key == "file") Env.Files.push_back(Widen(Value));
  }
  return !Env.Setup.empty() && !Env.Version.empty() && !Env.Files.empty();
}

}  // namespace

int main(int AArgc, char** AArgv) {
  std::string Only, Config;
  int Width = 0, Height = 0;
  // Each option takes the argument after it, so the loop stops before the last one: an option at
  // the very end without a value is ignored.
  for (int I = 1; I + 1 < AArgc; ++I) {
    const std::string Arg = AArgv[I];
    // "1280x800" sets both numbers; "1280" alone leaves Height at 0, which the check below
    // refuses.
    if (Arg == "--screen") std::sscanf(AArgv[++I], "%dx%d", &Width, &Height);
    else if (Arg == "--config") Config = AArgv[++I];
    else if (Arg == "--only") Only = AArgv[++I];
  }
  // The config is read only once the screen size is valid, and before RunAll, since the tests take
  // their paths from it.
  if (Width <= 0 || Height <= 0 || !ReadConfig(Config)) {
    std::printf("usage: %s --screen <width>x<height> --config <file> [--only group,...]\n",
                AArgv[0]);
    std::printf("0 passed, 1 failed\n");
    return 2;
  }
  QCoreApplication App(AArgc, AArgv);
  SetUpTestEnvironment(Width, Height);
  return TTestRegistry::Instance().RunAll(Only);
}
