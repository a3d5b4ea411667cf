#!/usr/bin/env python3
"""Writes data/transl.dt from the table below.

The file holds the language count, then records of one line per language:
the names, the codes, then every English text the program shows with its
translations. An empty translation falls back to English. To add a language,
add its name and code to LANGUAGES and one more column to every row.
"""
import pathlib
import sys

LANGUAGES = [("English", "en"), ("Deutsch", "de")]

# (English key exactly as the program passes it, German)
TEXTS = [
    # Main window captions
    ("Start", "Starten"),
    ("Stop", "Stopp"),
    ("Target", "Ziel"),
    ("Cursor position", "Mausposition"),
    ("Coordinates:", "Koordinaten:"),
    ("Macros:", "Makros:"),
    ("Create", "Erstellen"),
    ("Remove", "Entfernen"),
    ("Rename", "Umbenennen"),
    ("Click Interval", "Klickintervall"),
    ("Hours", "Stunden"),
    ("Minutes", "Minuten"),
    ("Seconds", "Sekunden"),
    ("Milliseconds", "Millisekunden"),
    ("Jitter +/- (ms)", "Streuung +/- (ms)"),
    ("Click Type", "Klickart"),
    ("Left", "Links"),
    ("Right", "Rechts"),
    ("Middle", "Mitte"),
    ("Single", "Einfach"),
    ("Double", "Doppelt"),
    ("Hold", "Halten"),
    ("Hold time (ms)", "Haltezeit (ms)"),
    ("Start Delay", "Startverzögerung"),
    ("Delay (s)", "Verzögerung (s)"),
    ("Repeat", "Wiederholen"),
    ("Repeat until stopped", "Wiederholen bis gestoppt"),
    ("Additional", "Weitere Optionen"),
    ("Minimize to tray when starting", "Beim Start in den Infobereich minimieren"),
    ("Always on top", "Immer im Vordergrund"),
    ("About...", "Über..."),
    ("Hotkeys", "Tastenkürzel"),
    ("Hotkeys \u2014 Start: %s  |  Stop: %s", "Tastenkürzel \u2014 Start: %s  |  Stopp: %s"),
    ("Ready", "Bereit"),
    ("The program is minimized to tray", "Das Programm ist in den Infobereich minimiert"),
    # Lifecycle and settings
    ("Closing", "Wird geschlossen"),
    ("Recording stopped because application is closing.",
     "Aufnahme beendet, weil das Programm geschlossen wird."),
    ("Unable to write to %s", "Schreiben nach %s nicht möglich"),
    # About box
    ("Version: ", "Version: "),
    ("Website: ", "Webseite: "),
    ("Kivo Auto Clicker is free to use.", "Kivo Auto Clicker ist kostenlos nutzbar."),
    ("It is provided as is, without warranty of any kind.",
     "Es wird ohne Mängelgewähr und ohne jede Garantie bereitgestellt."),
    ("Automated input can trigger actions you did not intend,",
     "Automatische Eingaben können ungewollte Aktionen auslösen,"),
    ("so use it with care and at your own risk.",
     "daher mit Sorgfalt und auf eigenes Risiko verwenden."),
    # Click session
    ("Running... Press %s to stop", "Läuft... Zum Stoppen %s drücken"),
    ("Please select a macro to play back.", "Bitte ein Makro zum Abspielen auswählen."),
    ("No macro selected.", "Kein Makro ausgewählt."),
    ("Started", "Gestartet"),
    ("Completed repeat count. Clicks done: ",
     "Wiederholungen abgeschlossen. Ausgeführte Klicks: "),
    ("Stopped by button. Runs done: ", "Per Schaltfläche gestoppt. Ausgeführte Durchläufe: "),
    ("Stopped by button. Clicks done: ", "Per Schaltfläche gestoppt. Ausgeführte Klicks: "),
    ("Stopped by hotkey. Runs done: ", "Per Tastenkürzel gestoppt. Ausgeführte Durchläufe: "),
    ("Stopped by hotkey. Clicks done: ", "Per Tastenkürzel gestoppt. Ausgeführte Klicks: "),
    ("Completed macro repeat count. Runs done: ",
     "Makro-Wiederholungen abgeschlossen. Ausgeführte Durchläufe: "),
    ("Macro playback stopped. Runs done: ", "Makro-Wiedergabe beendet. Ausgeführte Durchläufe: "),
    # Macro library
    ("Please select a macro first.", "Bitte zuerst ein Makro auswählen."),
    ("Rename macro", "Makro umbenennen"),
    ("Enter new macro name:", "Neuen Makronamen eingeben:"),
    ("Macro name cannot be empty.", "Der Makroname darf nicht leer sein."),
    ("A macro file with this name already exists.",
     "Eine Makrodatei mit diesem Namen existiert bereits."),
    ("Macro renamed.", "Makro umbenannt."),
    ("Delete selected macro?", "Ausgewähltes Makro löschen?"),
    ("Selected macro removed.", "Ausgewähltes Makro entfernt."),
    # Macro recording
    ("Recording starts in %d...", "Aufnahme beginnt in %d..."),
    ("Recording starts in %d ...", "Aufnahme beginnt in %d ..."),
    ("Recording... Press %s to stop", "Aufnahme... Zum Beenden %s drücken"),
    ("Recording macro...", "Makro wird aufgenommen..."),
    ("Recording stopped by hotkey.", "Aufnahme per Tastenkürzel beendet."),
    ("Macro recording cancelled or empty.", "Makroaufnahme abgebrochen oder leer."),
    ("%s (%0.1fs)", "%s (%0.1f s)"),
    ("Macro saved: %s. %s", "Makro gespeichert: %s. %s"),
    # Language choice
    ("Failed to set data for '%s'", "Daten für '%s' konnten nicht gesetzt werden"),
]


def build():
    lines = [str(len(LANGUAGES))]
    lines += [name for name, _ in LANGUAGES]
    lines += [code for _, code in LANGUAGES]
    keys = set()
    for row in TEXTS:
        if len(row) != len(LANGUAGES):
            sys.exit(f"row {row[0]!r} has {len(row)} columns, expected {len(LANGUAGES)}")
        if row[0] in keys:
            sys.exit(f"duplicate key {row[0]!r}: only the first would ever be used")
        keys.add(row[0])
        for text in row:
            if "\r" in text or "\n" in text:
                sys.exit(f"line break in {text!r}")
        lines += list(row)
    return "\r\n".join(lines) + "\r\n"


if __name__ == "__main__":
    target = pathlib.Path(__file__).resolve().parent.parent / "data" / "transl.dt"
    if len(sys.argv) > 1:
        target = pathlib.Path(sys.argv[1])
    target.write_bytes(build().encode("utf-8"))
    print(f"{target}: {len(LANGUAGES)} languages, {len(TEXTS)} texts")
