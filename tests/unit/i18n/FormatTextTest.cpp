// Filling the places of a translated format.
#include <gtest/gtest.h>

#include "i18n/Translation.h"

TEST(FormatText, FillsThePlacesInOrder) {
  struct TCase {
    const char* Format;
    QStringList Args;
    const char* Expected;
  } Cases[] = {
      {"Macro saved: %s. %s", {"a", "b"}, "Macro saved: a. b"},
      {"Recording starts in %d...", {"10"}, "Recording starts in 10..."},
      {"100%% in %s", {"x"}, "100% in x"},
      // An argument is taken as it is, never as a format itself.
      {"Start: %s  |  Stop: %s", {"%s", "X"}, "Start: %s  |  Stop: X"},
      // Places without an argument, and a lone percent at the end, stay.
      {"%s and %s", {"one"}, "one and %s"},
      {"50%", {}, "50%"},
      {"%x %s", {"y"}, "%x y"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(FormatText(QString::fromUtf8(Case.Format), Case.Args), QString::fromUtf8(Case.Expected))
        << Case.Format;
}
