#!/usr/bin/env python3
"""Fails when a shipped translation misses a text of the client.

Usage: check-translations.py LUPDATE TS_FILE... -- SOURCE_DIR...

Runs lupdate over the sources into copies of the .ts files (the files
themselves stay as they are; an English file, *_en.ts, gets the texts with
plural forms only), then reports every text that has no translation, and
every translation whose place markers (%1, %n) differ from
its source's, since those would lose or repeat a value.
"""
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

MARKER = re.compile(r"%(?:L?\d+|n|Ln)")


def markers(text):
    return sorted(MARKER.findall(text or ""))


def problems(ts_file):
    found = []
    for context in ET.parse(ts_file).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source")
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else None
            if kind in ("vanished", "obsolete"):
                continue
            forms = ([f.text for f in translation.iter("numerusform")]
                     if message.get("numerus") == "yes" else [translation.text])
            where = f"{name}: {source!r}"
            if kind == "unfinished" or not all(forms):
                found.append(f"untranslated: {where}")
                continue
            expected = markers(source)
            if message.get("numerus") == "yes":
                expected = sorted(set(expected))
                forms_markers = [sorted(set(markers(f))) for f in forms]
            else:
                forms_markers = [markers(f) for f in forms]
            for form, got in zip(forms, forms_markers):
                if got != expected:
                    found.append(f"place markers {got} instead of {expected}: {where} -> {form!r}")
    return found


def main(argv):
    lupdate, rest = argv[1], argv[2:]
    split = rest.index("--")
    ts_files, source_dirs = rest[:split], rest[split + 1:]
    failed = False
    with tempfile.TemporaryDirectory() as work:
        copies = []
        for ts in ts_files:
            copy = Path(work) / Path(ts).name
            shutil.copyfile(ts, copy)
            copies.append(str(copy))
        # English, the texts' own language, holds only the plural forms.
        english = [copy for copy in copies if copy.endswith("_en.ts")]
        others = [copy for copy in copies if copy not in english]
        for group, options in ((others, []), (english, ["-pluralonly"])):
            if group:
                subprocess.run([lupdate, "-silent", "-no-obsolete", "-locations", "none",
                                *options, "-extensions", "cpp,h,ui", *source_dirs, "-ts", *group],
                               check=True)
        for ts, copy in zip(ts_files, copies):
            found = problems(copy)
            for problem in found:
                print(f"{Path(ts).name}: {problem}")
            if found:
                failed = True
            else:
                print(f"{Path(ts).name}: every text translated")
    if failed:
        print("Translate the texts above in the .ts files named (Qt Linguist, or by hand), "
              "after `cmake --build build --target update_translations` has added them.")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
