#!/usr/bin/env python3
"""Fails when a desktop entry's visible key lacks a translation.

usage: check_desktop_translations.py LANGUAGES DESKTOP...

LANGUAGES is a comma-separated list (de,fr); every Name, GenericName,
Comment and Keywords of each file needs a key[language] beside it.
"""
import sys

VISIBLE = ("Name", "GenericName", "Comment", "Keywords")


def main():
    languages = sys.argv[1].split(",")
    failed = False
    for path in sys.argv[2:]:
        keys = set()
        with open(path, encoding="utf-8") as desktop:
            for line in desktop:
                if "=" in line and not line.startswith("#"):
                    keys.add(line.split("=", 1)[0].strip())
        for key in VISIBLE:
            if key not in keys:
                continue
            for language in languages:
                if f"{key}[{language}]" not in keys:
                    print(f"{path}: {key} has no {language} translation")
                    failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
