#!/usr/bin/env python3
"""Writes data/transl.dt from the texts in data/transl/.

data/transl/languages.tsv lists the languages in the file's order (code, then
the language's own name); en.tsv lists every English text the program shows,
one a line, in the file's order; <code>.tsv holds "English<TAB>translation"
lines for each other language. Lines starting with # and blank lines are
comments. A text may end in a blank: keep it, the program joins a number on.

  gen-transl.py            write data/transl.dt
  gen-transl.py FILE       write FILE instead
  gen-transl.py --check    fail unless data/transl.dt is what the texts give
  --texts DIR              read the texts from DIR instead of data/transl/
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
PLACEHOLDER = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?[a-zA-Z%]")


def read_rows(path):
    rows = []
    data = path.read_bytes().decode("utf-8")
    if "\r" in data:
        sys.exit(f"{path.name}: carriage return (save it with plain line ends)")
    for number, line in enumerate(data.split("\n"), 1):
        if line.strip() and not line.startswith("#"):
            rows.append((number, line.split("\t")))
    return rows


def load(folder):
    languages = [tuple(cells) for _, cells in read_rows(folder / "languages.tsv")]
    if any(len(language) != 2 for language in languages) or languages[0][0] != "en":
        sys.exit("languages.tsv: a line per language, code<TAB>name, English first")
    keys = []
    for number, cells in read_rows(folder / "en.tsv"):
        if len(cells) != 1 or cells[0] in keys:
            sys.exit(f"en.tsv:{number}: {'a tab' if len(cells) != 1 else 'a duplicate'}")
        keys.append(cells[0])
    tables = {}
    for code, _ in languages[1:]:
        table = tables[code] = {}
        for number, cells in read_rows(folder / f"{code}.tsv"):
            where = f"{code}.tsv:{number}"
            if len(cells) != 2:
                sys.exit(f"{where}: not English<TAB>translation")
            english, text = cells
            if english not in keys or english in table:
                sys.exit(f"{where}: {'unknown' if english not in keys else 'duplicate'} {english!r}")
            if not text.strip():
                sys.exit(f"{where}: empty translation of {english!r}")
            if PLACEHOLDER.findall(text) != PLACEHOLDER.findall(english):
                sys.exit(f"{where}: placeholders differ from {english!r}")
            if english.endswith(" ") != text.endswith(" "):
                sys.exit(f"{where}: trailing blank differs from {english!r}")
            table[english] = text
        missing = [key for key in keys if key not in table]
        if missing:
            sys.exit(f"{code}.tsv: no translation of {missing}")
    return languages, keys, tables


def build(folder):
    languages, keys, tables = load(folder)
    lines = [str(len(languages))] + [n for _, n in languages] + [c for c, _ in languages]
    for key in keys:
        lines += [key] + [tables[code][key] for code, _ in languages[1:]]
    return ("\r\n".join(lines) + "\r\n").encode("utf-8"), len(languages), len(keys)


if __name__ == "__main__":
    args = sys.argv[1:]
    folder = ROOT / "data" / "transl"
    if "--texts" in args:
        at = args.index("--texts")
        folder = pathlib.Path(args[at + 1])
        del args[at:at + 2]
    data, language_count, text_count = build(folder)
    target = pathlib.Path(args[0]) if args and args[0] != "--check" else ROOT / "data" / "transl.dt"
    if args and args[0] == "--check":
        if not target.exists() or target.read_bytes() != data:
            sys.exit(f"{target} is not what {folder} gives: run scripts/gen-transl.py")
        print(f"{target}: up to date, {language_count} languages, {text_count} texts")
    else:
        target.write_bytes(data)
        print(f"{target}: {language_count} languages, {text_count} texts")
