// The language the system chooses: Windows primary language ids, locales
// and the locale environment.
#include <gtest/gtest.h>

#include <QLocale>
#include <cstdlib>

#include "i18n/Translation.h"

namespace {

// Tests how the default language is chosen: a Windows language id becomes one of the program's
// codes, a locale becomes such an id, and DefaultLanguageCode is checked as a whole against the
// environment. The low byte of an id decides, so 0x0407, 0x0807 and even 0xFF07 give "de". Ids
// outside the table give "en".
TEST(TDefaultLanguageCode, PrimaryLanguageIdsSelectTheirCodes) {
  struct TCase {
    std::uint16_t LangId;
    const char* Code;
  };
  const TCase Cases[] = {
      {0x0401, "ar"}, {0x0404, "cn"}, {0x0804, "cn"}, {0x0405, "cs"}, {0x0407, "de"},
      {0x0807, "de"}, {0x0408, "el"}, {0x0C0A, "es"}, {0x040C, "fr"}, {0x040E, "hu"},
      {0x0410, "it"}, {0x0411, "jp"}, {0x0412, "kr"}, {0x0413, "nl"}, {0x0415, "pl"},
      {0x0416, "pt"}, {0x0816, "pt"}, {0x041F, "tr"}, {0x0409, "en"}, {0x0419, "en"},
      {0x0000, "en"}, {0x0406, "en"}, {0x0414, "en"}, {0xFF07, "de"},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(DefaultLanguageCodeForLangId(Case.LangId), Case.Code) << std::hex << Case.LangId;
}

TEST(TDefaultLanguageCode, LocalesMapToWindowsLanguageIds) {
  struct TCase {
    const char* Locale;
    std::uint16_t LangId;
  };
  // Portuguese and Chinese keep their variants apart, while de_AT becomes the plain German 0x0407.
  // In zh_Hant_HK the traditional script leads to the same id as Taiwan.
  const TCase Cases[] = {
      {"pt_BR", 0x0416}, {"pt_PT", 0x0816}, {"zh_TW", 0x0404}, {"zh_Hant_HK", 0x0404},
      {"zh_CN", 0x0804}, {"de_DE", 0x0407}, {"de_AT", 0x0407}, {"ja_JP", 0x0411},
      {"ko_KR", 0x0412}, {"tr_TR", 0x041F}, {"en_GB", 0x0409}, {"C", 0x0409},
      {"ru_RU", 0x0409},  // not a language of the table: English
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(LangIdForLocale(QLocale(QString::fromLatin1(Case.Locale))), Case.LangId)
        << Case.Locale;
}

// The system locale is read once per process, so each environment is tried
// in a fresh child (the "threadsafe" style re-runs the test binary).
TEST(TDefaultLanguageCodeDeathTest, FollowsTheLocaleEnvironment) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct TCase {
    const char* Language;
    const char* LcAll;
    const char* LcMessages;
    const char* Lang;
    const char* Code;
  };
  const TCase Cases[] = {
      {"pt_BR:en", "de_DE.UTF-8", nullptr, nullptr, "pt"},  // LANGUAGE comes first
      {nullptr, "de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8", "de"},
      {nullptr, nullptr, "zh_TW.UTF-8", "en_US.UTF-8", "cn"},
      {nullptr, nullptr, nullptr, "tr_TR.UTF-8", "tr"},
      {nullptr, nullptr, nullptr, "C", "en"},
      {nullptr, nullptr, nullptr, "ru_RU.UTF-8", "en"},
  };
  // A null value removes the variable, because the child inherits the environment of the test run
  // and a leftover LANGUAGE would outrank the case.
  const auto Set = [](const char* AName, const char* AValue) {
    if (AValue)
      setenv(AName, AValue, 1);
    else
      unsetenv(AName);
  };
  for (const TCase& Case : Cases) {
    // The block runs in the child, so its variables never reach the parent. The result comes back
    // as the exit code: 0 for the expected language, 1 for another.
    EXPECT_EXIT(
        {
          Set("LANGUAGE", Case.Language);
          Set("LC_ALL", Case.LcAll);
          Set("LC_MESSAGES", Case.LcMessages);
          Set("LANG", Case.Lang);
          const QString Code = DefaultLanguageCode();
          std::exit(Code == QLatin1String(Case.Code) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << Case.Code;
  }
}

}  // namespace
