#!/usr/bin/python3
"""Writes a realistic Land-Line NTF tile of any size, for examples, tests and benchmarks.

The tile carries every record kind the translator reads (section header over continuation
lines, line, point, name and name position records, geometry records continued over several
lines), plus attribute and comment records it passes over, at the scale asked for.
"""
import argparse
import math
import random

TILE_SIZES = {1250: 500, 2500: 1000, 10000: 5000}
LINE_CODES = ["0001", "0001", "0001", "0004", "0021", "0021", "0030", "0032", "0035", "0036",
              "0052", "0059", "0098", "0374", "0375", "0376", "0007", "0014", "0043", "1212"]
POINT_CODES = ["0011", "0013", "0025", "0026", "0027", "0049", "0057", "0069", "0321", "0323",
               "0372", "0373", "0377", "0378", "0379", "0380", "0381", "0382", "0384", "0385",
               "0386", "0387", "0388", "0389", "0390", "0392", "0395", "0396", "0397", "0400",
               "1210", "1211"]
NAME_CODES = ["1000", "1005", "1006", "1009", "1010", "1013"]
STREETS = ["HIGH STREET", "Church Road", "Mill Lane", "Station Approach", "Queen's Avenue",
           "The Green", "Market Place", "Orchard Close", "Victoria Terrace", "Bridge Street"]
LABELS = ["PH", "El Sub Sta", "Pond", "Ward Bdy", "Sch", "Works", "Allotment Gardens", "FB",
          "Issues", "Tank", "Depot", "Car Park", "Playground", "Cemetery", "Chapel"]
MAX_LINE = 80


class TileWriter:
    def __init__(self, out, line_end):
        self.out = out
        self.line_end = line_end
        self.parts = []

    def record(self, text):
        """Writes one logical record, continued over physical lines of at most 80 characters."""
        body = text
        first = True
        while True:
            room = MAX_LINE - 2 if first else MAX_LINE - 4
            prefix = "" if first else "00"
            if len(body) <= room:
                self.parts.append(prefix + body + "0%" + self.line_end)
                break
            self.parts.append(prefix + body[:room] + "1%" + self.line_end)
            body = body[room:]
            first = False
        if len(self.parts) > 4096:
            self.flush()

    def flush(self):
        self.out.write("".join(self.parts).encode("latin-1"))
        self.parts = []


def section_header(scale, x0, y0, tile_ref):
    """The section header: multiplier in cols 21-30, origin in 47-56 and 57-66, scale in 179-187."""
    record = list("07TQ3080SW  1100006200000000100000020000001000000053000000001800000000000000000000"
                  "000000000000000000050000000005000000050000001989031519960712199607121989112019960801"
                  "URBAN       00000125000000")
    def put(col, text):
        record[col - 1:col - 1 + len(text)] = text
    put(3, tile_ref.ljust(10)[:10])
    put(21, "0000000010")
    put(47, "%010d" % x0)
    put(57, "%010d" % y0)
    put(179, "%09d" % scale)
    return "".join(record)


def coord(v):
    return "%06d" % max(0, min(999999, int(round(v))))


def geometry(writer, gid, kind, pairs):
    text = "21%06d%d%04d" % (gid, kind, len(pairs))
    text += " ".join(coord(x) + coord(y) for x, y in pairs) + " "
    writer.record(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("output")
    parser.add_argument("--scale", type=int, default=1250, choices=sorted(TILE_SIZES))
    parser.add_argument("--size-mb", type=float, default=0.05, help="approximate size in MB")
    parser.add_argument("--x", type=int, default=530000, help="origin easting in metres")
    parser.add_argument("--y", type=int, default=180000, help="origin northing in metres")
    parser.add_argument("--ref", default="TQ3080SW", help="tile reference")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--lf", action="store_true", help="LF line ends instead of CR LF")
    args = parser.parse_args()

    rnd = random.Random(args.seed)
    side = TILE_SIZES[args.scale] * 100  # in hundredths of a metre, the file's unit
    target = int(args.size_mb * 1e6)
    with open(args.output, "wb") as out:
        w = TileWriter(out, "\n" if args.lf else "\r\n")
        w.record("01ORDNANCE SURVEY     ZONDAR EXAMPLE DATA 19970611000001202" + "00V")
        w.record("02LAND-LINE.93        LAND-LINE.93        19930101NTF 2.0             "
                 "19920101LL_FC1.2            19930101")
        w.record("40OR006R6,1 ORIENTATION\\")
        w.record("40DT006R6,3 DISTANCE\\")
        w.record(section_header(args.scale, args.x, args.y, args.ref))
        gid = 0
        fid = 0

        def next_ids():
            # Ids have six digits; a tile of more features than that starts again at 1 rather
            # than let a seventh digit shift every column after it.
            nonlocal gid, fid
            gid = gid % 999999 + 1
            fid = fid % 999999 + 1
            return gid, fid

        # Neat line and grid: the frame of every tile.
        g, f = next_ids()
        w.record("23%06d        0573" % f)
        geometry(w, g, 2, [(0, 0), (side, 0), (side, side), (0, side), (0, 0)])
        for k in range(1, 5):
            for vertical in (True, False):
                g, f = next_ids()
                w.record("23%06d        0572" % f)
                c = side * k // 5
                geometry(w, g, 2, [(c, 0), (c, side)] if vertical else [(0, c), (side, c)])
        position = 0
        while True:
            w.flush()
            if out.tell() >= target:
                break
            choice = rnd.random()
            g, f = next_ids()
            cx, cy = rnd.uniform(0.05, 0.95) * side, rnd.uniform(0.05, 0.95) * side
            if choice < 0.35:  # a building outline, closed on its first vertex
                a = rnd.uniform(0, math.pi)
                bw, bh = rnd.uniform(600, 2500), rnd.uniform(600, 1800)
                corners = [(-bw / 2, -bh / 2), (bw / 2, -bh / 2), (bw / 2, bh / 2), (-bw / 2, bh / 2)]
                pts = [(cx + px * math.cos(a) - py * math.sin(a), cy + px * math.sin(a) + py * math.cos(a))
                       for px, py in corners]
                w.record("23%06d        0001" % f)
                geometry(w, g, 2, pts + pts[:1])
            elif choice < 0.6:  # a winding road edge or fence: long, over many lines
                n = rnd.randint(6, 60)
                heading = rnd.uniform(0, 2 * math.pi)
                pts = [(cx, cy)]
                for _ in range(n - 1):
                    heading += rnd.uniform(-0.12, 0.12)
                    step = rnd.uniform(200, 900)
                    nx, ny = pts[-1][0] + step * math.cos(heading), pts[-1][1] + step * math.sin(heading)
                    if not (0 <= nx <= side and 0 <= ny <= side):
                        break  # features end at the neat line
                    pts.append((nx, ny))
                if len(pts) < 2:
                    pts.append((cx + 100, cy))
                w.record("23%06d        %s" % (f, rnd.choice(LINE_CODES)))
                geometry(w, g, 2, pts)
            elif choice < 0.85:  # a point symbol, some turned
                code = rnd.choice(POINT_CODES)
                if rnd.random() < 0.3:
                    w.record("15%06dOR00%04d%s" % (f, rnd.randint(0, 3599), code))
                else:
                    w.record("15%06d        %s" % (f, code))
                if code == "0026" and rnd.random() < 0.5:
                    w.record("14%06dDT001500" % f)
                geometry(w, g, 1, [(cx, cy)])
            else:  # a name at each digitising position in turn
                code = rnd.choice(NAME_CODES)
                text = rnd.choice(STREETS if code == "1000" else LABELS)
                if code == "1013":
                    text = "%d" % rnd.randint(1, 9999)
                height = rnd.choice([15, 18, 20, 25, 30, 35, 40])
                angle = rnd.choice([0, 0, 0, 900, 2700, rnd.randint(0, 3599)])
                w.record("11%06d%s%02d%s" % (f, code, len(text), text))
                w.record("12%04d%03d%d%04d" % (f % 10000, height, position, angle))
                position = (position + 1) % 9
                geometry(w, g, 1, [(cx, cy)])
            if rnd.random() < 0.01:
                w.record("90Synthetic Land-Line data made by the ZONDAR tile generator")
        w.record("99END OF TRANSFER SET")
        w.flush()


if __name__ == "__main__":
    main()
