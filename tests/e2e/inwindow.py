#!/usr/bin/python3
"""Finds, in a screenshot, the window shown inside the main window that has
the keyboard: its title bar is a solid band of the style's highlight colour,
its frame a one-pixel outline around a four-pixel border.

Usage: inwindow.py SHOT [LEFT TOP RIGHT BOTTOM [SCALE]]
SCALE is the screen pixels per layout pixel (default 1). Prints "LEFT TOP RIGHT BOTTOM TITLE_HEIGHT" of the whole frame (right and
bottom outside) within the given part of the screenshot; status 1 when none
shows there.
"""
import sys

from PIL import Image

ACTIVE_TITLE = (48, 140, 198)
BORDER = 4
MIN_WIDTH = 80


def widest_run(pixels, y, left, right):
    """The widest run of the title colour on row y: (start, end) or None."""
    best, start = None, None
    for x in range(left, right + 1):
        inside = x < right and pixels[x, y] == ACTIVE_TITLE
        if inside and start is None:
            start = x
        elif not inside and start is not None:
            if best is None or x - start > best[1] - best[0]:
                best = (start, x)
            start = None
    return best


def main():
    image = Image.open(sys.argv[1]).convert("RGB")
    left, top, right, bottom = (0, 0, image.width, image.height)
    if len(sys.argv) >= 6:
        left, top, right, bottom = (int(v) for v in sys.argv[2:6])
    border = BORDER * (int(sys.argv[6]) if len(sys.argv) >= 7 else 1)
    pixels = image.load()
    runs = {}
    for y in range(top, bottom):
        run = widest_run(pixels, y, left, right)
        if run and run[1] - run[0] >= MIN_WIDTH:
            runs[y] = run
    if not runs:
        return 1
    # The rows above and below the caption are solid across the title bar.
    width = max(end - start for start, end in runs.values())
    solid = sorted(y for y, (start, end) in runs.items() if end - start == width)
    first, last = solid[0], solid[-1]
    title_left, title_right = runs[first]
    if last - first < 10 or runs[last] != (title_left, title_right):
        return 1
    frame_left, frame_top = title_left - border, first - border
    outline = pixels[frame_left, last + 1]
    frame_bottom = last + 1
    while frame_bottom < image.height and pixels[frame_left, frame_bottom] == outline:
        frame_bottom += 1
    print(frame_left, frame_top, title_right + border, frame_bottom, last - first + 1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
