"""Shows a screenshot as a player with a colour-vision deficiency sees it, to check that nothing is told by
hue alone (a red and a green that turn into two olives of the same lightness say nothing to a deuteranope).
    python3 tools/screens/colour_vision.py IN.png OUT.png [deuteranopia|protanopia|tritanopia] [--box X0 Y0 X1 Y1]
The box (pixels) crops the result, to look at one place at full size. Full-strength simulation after Machado,
Oliveira and Fernandes (2009), applied to linear light."""
import sys

import pngio

# Rows give linear R, G, B out from linear R, G, B in.
MATRICES = {
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413), (-0.011820, 0.042940, 0.968881)),
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216), (-0.003882, -0.048116, 1.051998)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602), (0.004733, 0.691367, 0.303900)),
}


def to_linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_byte(v):
    v = min(max(v, 0.0), 1.0)
    v = v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
    return int(round(v * 255))


LINEAR = [to_linear(float(c)) for c in range(256)]
# Linear light back to bytes through a fine table: the inverse curve per pixel would take minutes.
STEPS = 4096
ENCODE = [to_byte(i / (STEPS - 1)) for i in range(STEPS)]


def simulate(image, kind, box=None):
    (r0, r1, r2) = MATRICES[kind]
    width, height, rows = image
    x0, y0, x1, y1 = box if box else (0, 0, width, height)
    x0, y0, x1, y1 = max(0, x0), max(0, y0), min(width, x1), min(height, y1)
    out = []
    cache = {}
    for y in range(y0, y1):
        row = rows[y]
        line = bytearray()
        for x in range(x0, x1):
            rgb = bytes(row[3 * x:3 * x + 3])
            seen = cache.get(rgb)
            if seen is None:
                r, g, b = LINEAR[rgb[0]], LINEAR[rgb[1]], LINEAR[rgb[2]]
                seen = bytes(ENCODE[min(STEPS - 1, max(0, int((m[0] * r + m[1] * g + m[2] * b) * (STEPS - 1) + 0.5)))]
                             for m in (r0, r1, r2))
                cache[rgb] = seen
            line += seen
        out.append(line)
    return x1 - x0, y1 - y0, out


def main(args):
    box = None
    if "--box" in args:
        i = args.index("--box")
        box = tuple(int(v) for v in args[i + 1:i + 5])
        args = args[:i] + args[i + 5:]
    if len(args) not in (2, 3) or (len(args) == 3 and args[2] not in MATRICES):
        sys.exit(__doc__)
    kind = args[2] if len(args) == 3 else "deuteranopia"
    pngio.write(args[1], *simulate(pngio.read(args[0]), kind, box))


if __name__ == "__main__":
    main(sys.argv[1:])
