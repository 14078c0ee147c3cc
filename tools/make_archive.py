#!/usr/bin/python3
"""Writes an archive of many small Land-Line tiles in one go, for sifting by a box.

The tiles are 1:1250 squares of 500 m side by side, rows from the south-west corner given,
grouped in folders of 10 by 10 tiles (one folder a 5 km square) as an archive is kept. Each
tile is a minimal valid one: its header, a section header, its neat line, a line and a symbol.
One name in ten ends in .NTF, to stand for archives written on other systems.

Usage: make_archive.py FOLDER --count N [--x E] [--y N]
"""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_tile import section_header  # noqa: E402

SIDE = 500  # metres of a 1:1250 tile
PER_FOLDER = 10  # tiles along each side of a folder's square


def tile_text(x0, y0):
    records = [
        "01ORDNANCE SURVEY     ZONDAR ARCHIVE DATA 199706110000012020",
        section_header(1250, x0, y0, "T%d_%d" % (x0 // 100, y0 // 100)),
        "23000001        0573",
        "210000012000500000000000 050000000000 050000050000 000000050000 000000000000 ",
        "23000002        0001",
        "210000022000200100001000 030000020000 ",
        "15000003        0011",
        "210000031000100012500125 ",
        "99END OF TRANSFER SET",
    ]
    lines = []
    for record in records:
        # Records over 78 characters go on in continuation lines, as in every tile.
        body, first = record, True
        while True:
            room = 78 if first else 76
            prefix = "" if first else "00"
            if len(body) <= room:
                lines.append(prefix + body + "0%")
                break
            lines.append(prefix + body[:room] + "1%")
            body, first = body[room:], False
    return "\r\n".join(lines) + "\r\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--count", type=int, required=True, help="how many tiles")
    parser.add_argument("--x", type=int, default=500000, help="west edge of the archive")
    parser.add_argument("--y", type=int, default=100000, help="south edge of the archive")
    args = parser.parse_args()

    across = math.ceil(math.sqrt(args.count))
    for n in range(args.count):
        column, row = n % across, n // across
        x0, y0 = args.x + column * SIDE, args.y + row * SIDE
        folder = os.path.join(args.folder, "sq%03d_%03d" % (column // PER_FOLDER,
                                                              row // PER_FOLDER))
        os.makedirs(folder, exist_ok=True)
        extension = ".NTF" if n % 10 == 9 else ".ntf"
        name = "t%06d_%06d%s" % (x0, y0, extension)
        with open(os.path.join(folder, name), "w", encoding="latin-1", newline="") as out:
            out.write(tile_text(x0, y0))


if __name__ == "__main__":
    main()
