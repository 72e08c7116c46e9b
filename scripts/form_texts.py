#!/usr/bin/env python3
"""Writes the visible texts of layout data as QT_TRANSLATE_NOOP entries.

usage: form_texts.py PROPERTIES OUTPUT LAYOUT.json...

PROPERTIES is a comma-separated list of the properties that hold texts.
The output is read by lupdate only: the layout reader translates these
texts when it loads a window, in the context of the window's name. Texts
without a letter (numbers, blanks) are left out, as nobody translates them.
"""
import json
import pathlib
import sys


def texts_of(node, properties, path, found):
    name = node.get("name", "")
    here = f"{path}.{name}" if path else name
    for key, value in node.get("properties", {}).items():
        if key not in properties:
            continue
        for text in value if isinstance(value, list) else [value]:
            if isinstance(text, str) and any(c.isalpha() for c in text):
                found.setdefault(text, []).append(f"{here} {key}")
    for child in node.get("children", []):
        texts_of(child, properties, here, found)


def c_string(text):
    return json.dumps(text, ensure_ascii=False)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__.strip().splitlines()[2])
    properties = set(sys.argv[1].split(","))
    lines = ["// Written by scripts/form_texts.py from the layout data, for lupdate.",
             "#include <QtGlobal>", ""]
    for layout in sys.argv[3:]:
        root = json.loads(pathlib.Path(layout).read_text(encoding="utf-8"))
        found = {}
        texts_of(root, properties, "", found)
        context = c_string(root["name"])
        for text, places in found.items():
            lines.append(f"//: {', '.join(places)}")
            lines.append(f"QT_TRANSLATE_NOOP({context}, {c_string(text)})")
    target = pathlib.Path(sys.argv[2])
    content = "\n".join(lines) + "\n"
    if not target.exists() or target.read_text(encoding="utf-8") != content:
        target.write_text(content, encoding="utf-8")


if __name__ == "__main__":
    main()
