#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/TUserStore.h"

class QLocale;

// Module state of the translation unit, one for the whole program.
extern QString CurrentLanguageCode;                // "en" until LoadTranslations
extern std::int32_t CurrentLanguageIndex;          // column of the current language
extern std::vector<QStringList> TranslationTable;  // one column per language

// The key under which the language choice is kept: "\Software\" + title.
QString LanguageKeyPath();

// The code a Windows primary language id (low 8 bits of a LANGID) selects.
QString DefaultLanguageCodeForLangId(std::uint16_t ALangId);
// The Windows language id (primary language, default sublanguage; a few
// regional variants exactly) that stands for a locale.
std::uint16_t LangIdForLocale(const QLocale& ALocale);
// The code the system's user-interface language selects (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG, as QLocale::system() reads them).
QString DefaultLanguageCode();

// Fills the table from the file text; throws on a failed load, leaving what
// was filled. Exposed for tests and the fuzzer.
void LoadTranslationText(const QByteArray& ABytes);

// Reads the stored language and AFilePath ("" finds transl.dt beside the
// executable, else in the installed data folder). Reports nothing.
void LoadTranslations(TUserStore& AStore, const QString& AFilePath = QString());

QString Translate(const QString& AText);

// A (translated) C format filled in order: each "%s" or "%d" takes the next
// argument and "%%" is a percent sign; an argument is never scanned again, so
// a hotkey or macro name that holds "%s" stays as it is.
QString FormatText(const QString& AFormat, const QStringList& AArgs);

// Stores CurrentLanguageCode as the value "CurrentLanguage" of the key.
TStoreResult SaveCurrentLanguage(TUserStore& AStore);

// Where transl.dt is looked for; the first that exists wins.
QStringList TranslationFileCandidates();
