"""Puts screenshots side by side, shrunk, to look at a set of screens at once.
    python3 tools/screens/montage.py OUT.png FACTOR A.png B.png ..."""
import sys

import pngio

out, factor, *files = sys.argv[1:]
pngio.write(out, *pngio.side_by_side([pngio.shrink(pngio.read(f), int(factor)) for f in files]))
