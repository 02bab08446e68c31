"""Contrast of a caption in a screenshot, as a player sees it.

    python3 tools/screens/contrast.py SHOT.png X0 Y0 X1 Y1 TEXT_COLOUR [near far]

The box (pixels of the screenshot) holds the caption; the glyphs are the pixels
within a small distance of TEXT_COLOUR (#RRGGBB). The backdrop is every pixel
between `near` and `far` pixels (default 2 and 4) outside the glyphs: an
outline when the caption has one, else the panel behind it. Prints the WCAG
contrast ratio of the text colour against the median backdrop luminance,
and against the darkest / lightest tenth of it (the worst spots)."""
import sys

import pngio


def linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    r, g, b = rgb
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def ratio(a, b):
    hi, lo = max(a, b), min(a, b)
    return (hi + 0.05) / (lo + 0.05)


def measure(path, box, text, near=2, far=4, tolerance=40):
    width, height, rows = pngio.read(path)
    x0, y0, x1, y1 = box
    x0, y0, x1, y1 = max(0, x0), max(0, y0), min(width, x1), min(height, y1)
    pix = lambda x, y: tuple(rows[y][x * 3:x * 3 + 3])
    glyph = set()
    for y in range(y0, y1):
        for x in range(x0, x1):
            p = pix(x, y)
            if sum((p[i] - text[i]) ** 2 for i in range(3)) <= tolerance * tolerance:
                glyph.add((x, y))
    if not glyph:
        return None
    # Distance (Chebyshev, up to far) from the glyphs, by growing rings.
    ring, seen, frontier, backdrop = 0, set(glyph), set(glyph), []
    while ring < far and frontier:
        ring += 1
        nxt = set()
        for (x, y) in frontier:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    q = (x + dx, y + dy)
                    if q in seen or not (x0 <= q[0] < x1 and y0 <= q[1] < y1):
                        continue
                    seen.add(q)
                    nxt.add(q)
                    if ring >= near:
                        backdrop.append(luminance(pix(*q)))
        frontier = nxt
    backdrop.sort()
    lt = luminance(text)
    n = len(backdrop)
    median = backdrop[n // 2]
    worst = backdrop[n // 10] if lt < median else backdrop[n - 1 - n // 10]
    return len(glyph), ratio(lt, median), ratio(lt, worst)


if __name__ == "__main__":
    path, *nums, colour = sys.argv[1:7]
    extra = [int(v) for v in sys.argv[7:9]]
    text = tuple(int(colour.lstrip("#")[i:i + 2], 16) for i in (0, 2, 4))
    result = measure(path, [int(v) for v in nums], text, *extra)
    if result is None:
        print("no pixels of the text colour in the box")
        sys.exit(1)
    glyphs, median, worst = result
    print("%d glyph pixels; contrast %.1f:1 (median backdrop), %.1f:1 (worst tenth)" % (glyphs, median, worst))
