/*
 * Runs the registered cases one after another in the order they were added, gives each a fresh
 * TTestContext, and takes the result from its failure flag.
 */
#include "TTestRunner.h"

#include <chrono>
#include <cstdio>

void TTestContext::Fail(const char* AFile, int ALine, const std::string& AMessage) {
  FFailed = true;
  std::printf("  %s:%d: %s\n", AFile, ALine, AMessage.c_str());
  std::fflush(stdout);
}

TTestRegistry& TTestRegistry::Instance() {
  // Built on the first call, so registrars that run during static initialisation find it ready
  // whichever source file comes first.
  static TTestRegistry Registry;
  return Registry;
}

void TTestRegistry::Add(const char* AGroup, const char* AName, TTestFunction AFunction) {
  FCases.push_back({AGroup, AName, AFunction});
}

int TTestRegistry::RunAll(const std::string& AOnly) {
  int Passed = 0;
  int Failed = 0;
  for (const TCase& Case : FCases) {
    const std::string Group = Case.Group;
    // The added commas make whole names match: "shell" is found in "clock,shell", but "she" is
    // not.
    if (!AOnly.empty() && ("," + AOnly + ",").find("," + Group + ",") == std::string::npos)
      continue;
    std::printf("[ run  ] %s.%s\n", Case.Group, Case.Name);
    std::fflush(stdout);
    TTestContext Context;
    const auto Start = std::chrono::steady_clock::now();
    Case.Function(Context);
    const auto Ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - Start)
                        .count();
    std::printf("[ %s ] %s.%s (%lld ms)\n", Context.Failed() ? "FAIL" : " ok ", Case.Group,
                Case.Name, static_cast<long long>(Ms));
    std::fflush(stdout);
    (Context.Failed() ? Failed : Passed)++;
  }
  std::printf("%d passed, %d failed\n", Passed, Failed);
  std::fflush(stdout);
  // A run in which nothing passed, such as one with a misspelt group, also returns 1.
  return Failed == 0 && Passed > 0 ? 0 : 1;
}
