#!/usr/bin/env python3
"""Fails when a catalogue's translations lag behind the sources.

usage: check_translations.py LUPDATE SOURCE_LIST TS...

Runs lupdate over the sources (listed one a line in SOURCE_LIST) into a copy
of each .ts file and reports every text that is new (in the sources but not
translated), unfinished, empty or gone from the sources; also a translation
whose %1..%n placeholders differ from the source's.
"""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def placeholders(text):
    return sorted(set(re.findall(r"%L?\d", text)))


def problems_of(ts):
    problems = []
    for context in ET.parse(ts).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            kind = translation.get("type", "") if translation is not None else "missing"
            text = "".join(translation.itertext()) if translation is not None else ""
            where = f"{name}: {source!r}"
            if kind in ("vanished", "obsolete"):
                problems.append(f"no longer in the sources: {where}")
            elif kind == "unfinished" or not text:
                problems.append(f"not translated: {where}")
            elif placeholders(text) != placeholders(source):
                problems.append(f"placeholders differ: {where} -> {text!r}")
    return problems


def main():
    lupdate, source_list, *ts_files = sys.argv[1:]
    failed = False
    with tempfile.TemporaryDirectory() as folder:
        for ts in ts_files:
            copy = pathlib.Path(folder) / pathlib.Path(ts).name
            shutil.copyfile(ts, copy)
            subprocess.run([lupdate, "-silent", "-locations", "none", "@" + source_list, "-ts", str(copy)],
                           check=True)
            problems = problems_of(copy)
            for problem in problems:
                print(f"{ts}: {problem}")
            failed = failed or bool(problems)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
