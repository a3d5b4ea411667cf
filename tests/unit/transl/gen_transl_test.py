#!/usr/bin/env python3
"""The translation generator: the committed transl.dt is a fresh build of the
texts, and each fault a translator can make in a text file is refused with
the file and line that hold it."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[3]
GENERATOR = ROOT / "scripts" / "gen-transl.py"

LANGUAGES = "# code, name\nen\tEnglish\nde\tDeutsch\n"
ENGLISH = "# a group\nStart\nClicks done: \nSaved %s\n"
GERMAN = "Start\tStarten\nClicks done: \tKlicks: \nSaved %s\tGespeichert %s\n"


def run(*args):
    return subprocess.run([sys.executable, str(GENERATOR), *map(str, args)],
                          capture_output=True, text=True)


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.folder)

    def write(self, languages=LANGUAGES, english=ENGLISH, german=GERMAN):
        for name, text in (("languages", languages), ("en", english), ("de", german)):
            (self.folder / f"{name}.tsv").write_bytes(text.encode("utf-8"))

    def test_committed_file_is_a_fresh_build(self):
        result = run("--check")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_layout_of_the_built_file(self):
        self.write()
        target = self.folder / "out.dt"
        result = run("--texts", self.folder, target)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(target.read_bytes().decode("utf-8").split("\r\n"),
                         ["2", "English", "Deutsch", "en", "de", "Start", "Starten",
                          "Clicks done: ", "Klicks: ", "Saved %s", "Gespeichert %s", ""])

    def test_faults_are_refused_with_their_place(self):
        cases = [
            # (what, German file, English file, expected words in the message)
            ("missing row", "Start\tStarten\nClicks done: \tKlicks: \n", ENGLISH,
             "no translation of ['Saved %s']"),
            ("unknown key", GERMAN + "Stopp\tHalt\n", ENGLISH, "de.tsv:4: unknown 'Stopp'"),
            ("duplicate row", GERMAN + "Start\tLos\n", ENGLISH, "de.tsv:4: duplicate 'Start'"),
            ("empty translation", GERMAN.replace("Starten", " "), ENGLISH, "de.tsv:1: empty"),
            ("no tab", GERMAN.replace("Start\tStarten", "Start Starten"), ENGLISH,
             "de.tsv:1: not English<TAB>translation"),
            ("placeholder lost", GERMAN.replace("Gespeichert %s", "Gespeichert"), ENGLISH,
             "de.tsv:3: placeholders differ"),
            ("placeholder changed", GERMAN.replace("Gespeichert %s", "Gespeichert %d"), ENGLISH,
             "de.tsv:3: placeholders differ"),
            ("trailing blank stripped", GERMAN.replace("Klicks: ", "Klicks:"), ENGLISH,
             "de.tsv:2: trailing blank differs"),
            ("carriage returns", GERMAN.replace("\n", "\r\n"), ENGLISH, "de.tsv: carriage return"),
            ("duplicate English", GERMAN, ENGLISH + "Start\n", "en.tsv:5: a duplicate"),
        ]
        for what, german, english, message in cases:
            with self.subTest(what):
                self.write(german=german, english=english)
                result = run("--texts", self.folder, self.folder / "out.dt")
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)
                self.assertFalse((self.folder / "out.dt").exists())


if __name__ == "__main__":
    unittest.main()
