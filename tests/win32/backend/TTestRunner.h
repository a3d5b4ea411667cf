/*
 * Collects test cases before main runs and gives them checks that record failures. KIVO_TEST turns
 * the body after it into a function and defines a static TTestRegistrar, which adds that function
 * to the single TTestRegistry; RunAll later calls the selected ones with a new TTestContext each.
 * The check macros report through a context named T, so they can be used only where that name is
 * in scope.
 */
#pragma once
#include <sstream>
#include <string>
#include <vector>

// A small table-driven test runner for the Windows test programs (no
// GoogleTest for mingw in Debian). Checks record a failure and go on; the
// last line printed is "N passed, N failed".
class TTestContext {
 public:
  void Fail(const char* AFile, int ALine, const std::string& AMessage);
  bool Failed() const { return FFailed; }

 private:
  bool FFailed = false;
};

using TTestFunction = void (*)(TTestContext&);

class TTestRegistry {
 public:
  static TTestRegistry& Instance();
  void Add(const char* AGroup, const char* AName, TTestFunction AFunction);
  // AOnly empty runs every group; otherwise only the groups named (comma list).
  int RunAll(const std::string& AOnly);

 private:
  struct TCase {
    // Only the pointers are kept, so the strings must outlive the registry's use of them.
    // KIVO_TEST passes literals, which do.
    const char* Group;
    const char* Name;
    TTestFunction Function;
  };
  std::vector<TCase> FCases;
};

struct TTestRegistrar {
  TTestRegistrar(const char* AGroup, const char* AName, TTestFunction AFunction) {
    TTestRegistry::Instance().Add(AGroup, AName, AFunction);
  }
};

// The function is declared first so that the registrar can take its address. KIVO_TEST(clock, X)
// produces clock_X and clock_X_Registrar, so both arguments must be plain identifiers and the pair
// must be unique within a source file.
#define KIVO_TEST(AGroup, AName)                                                        \
  static void AGroup##_##AName(TTestContext& T);                                        \
  static const TTestRegistrar AGroup##_##AName##_Registrar(#AGroup, #AName,             \
                                                           &AGroup##_##AName);          \
  static void AGroup##_##AName(TTestContext& T)

// The further arguments are streamed into the message and evaluated only on failure; they may be
// chained with <<. The do-while makes the macro a single statement, so it can be the unbraced body
// of a loop.
#define KIVO_CHECK(ACondition, ...)                                                     \
  do {                                                                                  \
    if (!(ACondition)) {                                                                \
      std::ostringstream KivoMessage;                                                   \
      KivoMessage << #ACondition << " " __VA_OPT__(<<) __VA_ARGS__;                     \
      T.Fail(__FILE__, __LINE__, KivoMessage.str());                                    \
    }                                                                                   \
  } while (0)

// Binding both sides to references evaluates each expression once, although it is compared and
// then printed. The types need both == and a stream operator.
#define KIVO_CHECK_EQ(AActual, AExpected, ...)                                          \
  do {                                                                                  \
    const auto& KivoActual = (AActual);                                                 \
    const auto& KivoExpected = (AExpected);                                             \
    if (!(KivoActual == KivoExpected)) {                                                \
      std::ostringstream KivoMessage;                                                   \
      KivoMessage << #AActual << " is " << KivoActual << ", expected " << KivoExpected  \
                  << " " __VA_OPT__(<<) __VA_ARGS__;                                    \
      T.Fail(__FILE__, __LINE__, KivoMessage.str());                                    \
    }                                                                                   \
  } while (0)

// Stops the case when the condition fails (what follows depends on it).
#define KIVO_REQUIRE(ACondition, ...)                                                   \
  do {                                                                                  \
    if (!(ACondition)) {                                                                \
      KIVO_CHECK(ACondition __VA_OPT__(, ) __VA_ARGS__);                                \
      return;                                                                           \
    }                                                                                   \
  } while (0)
