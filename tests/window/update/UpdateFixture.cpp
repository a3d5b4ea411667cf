/*
 * Builds a small English and German translation table in memory and makes German the current
 * language, so that update tests can check translated texts.
 */
#include "UpdateFixture.h"

void TUpdateTest::LoadGerman() {
  // The literal for "Skip" is split because a hex escape takes in every hex digit after it, and
  // the "be" that follows would count as two.
  const char* Rows[][2] = {
      {"Update Now", "Jetzt aktualisieren"},
      {"Skip",
       "\xC3\x9C"
       "berspringen"},
      {"Exit", "Beenden"},
      {"Abort", "Abbrechen"},
      {"What's new:", "Neuigkeiten:"},
      {"The new version %s is available", "Die neue Version %s ist verf\xC3\xBCgbar"},
      {"This version of the software is out of date. You must download the current version %s "
       "to continue using the software.",
       "Diese Version ist veraltet. Laden Sie die aktuelle Version %s herunter, um die Software "
       "weiter zu nutzen."},
      {"Failed to download update. Please download manually on website.",
       "Das Update konnte nicht geladen werden. Bitte laden Sie es auf der Webseite herunter."},
      {"Download is cancelled. Please download manually.",
       "Der Download wurde abgebrochen. Bitte laden Sie manuell herunter."},
  };
  // Two languages, their names, then their codes; after that each row adds its English line and
  // its German one.
  QByteArray Text = "2\r\nEnglish\r\nDeutsch\r\nen\r\nde\r\n";
  for (const auto& Row : Rows) Text += QByteArray(Row[0]) + "\r\n" + Row[1] + "\r\n";
  LoadTranslationText(Text);
  // Deutsch is second, counted from 0; TearDown goes back to 0.
  CurrentLanguageIndex = 1;
}
