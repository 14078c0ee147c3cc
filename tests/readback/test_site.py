"""A site from an archive through ntf2dxf --box, read back with ezdxf: the tiles chosen from
folders by a box (inside one tile, across four of one scale, across two scales, corners in any
order, meeting none), the whole tiles merged as --merge merges them, and the drawing cut to the
box with --clip: every vertex and insertion point inside the box, and everything else the
whole drawing's, each line cut by an independent clipping here. A tile made by hand holds the
edge cases: a line crossing the box twice, one along its edge, one through a vertex on it, a
crossing between hundredths, and a symbol and a name on the edge, just inside and just outside;
and a symbol a thousandth outside a corner that the drawing writes on it, which is kept.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import dxf_check  # noqa: E402

TOOLS = os.path.join(os.path.dirname(__file__), "..", "..", "tools")
sys.path.insert(0, TOOLS)
import make_tile  # noqa: E402

TOLERANCE = 0.005  # half the hundredth every coordinate is written to

# The archive: four adjoining 1:1250 tiles, two of them in a subfolder and named in capitals,
# a 1:2500 tile to the south-east and a 1:10000 tile far off, with a file that is no tile.
TILES = {"tq3080sw.ntf": (1250, 530000, 180000, 11),
         "tq3080se.NTF": (1250, 530500, 180000, 12),
         "north/tq3080nw.ntf": (1250, 530000, 180500, 13),
         "north/TQ3080NE.Ntf": (1250, 530500, 180500, 14),
         "large/tq3179.ntf": (2500, 531000, 179000, 15),
         "far/tq4090.ntf": (10000, 540000, 190000, 16)}

# Each case: the box as given and the tiles expected, in the byte order of their paths.
CASES = [
    dict(name="a box inside one tile", box="530100,180100,530400,180400",
         tiles=["tq3080sw.ntf"]),
    dict(name="a box across four tiles at one scale", box="530300,180300,530700,180700",
         tiles=["north/TQ3080NE.Ntf", "north/tq3080nw.ntf", "tq3080se.NTF", "tq3080sw.ntf"]),
    dict(name="corners in another order", box="530700,180300,530300,180700",
         tiles=["north/TQ3080NE.Ntf", "north/tq3080nw.ntf", "tq3080se.NTF", "tq3080sw.ntf"]),
    dict(name="a box across tiles of two scales", box="530800,179800,531300,180200",
         tiles=["large/tq3179.ntf", "tq3080se.NTF"]),
]


def make_archive(folder):
    for name, (scale, x, y, seed) in TILES.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run([sys.executable, os.path.join(TOOLS, "make_tile.py"), "--scale",
                        str(scale), "--x", str(x), "--y", str(y), "--size-mb", "0.05", "--seed",
                        str(seed), path], check=True)
    with open(os.path.join(folder, "north", "readme.txt"), "w") as f:
        f.write("not a tile\n")


def box_of(text):
    e0, n0, e1, n1 = (float(v) for v in text.split(","))
    return min(e0, e1), min(n0, n1), max(e0, e1), max(n0, n1)


def run(ntf2dxf, *arguments):
    return subprocess.run([ntf2dxf, "-q", *arguments], capture_output=True, text=True,
                          timeout=120)


# The entities of a drawing as plain values, in order.
def entities(doc):
    found = []
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "POLYLINE":
            found.append(("POLYLINE", e.dxf.layer,
                          [(v.dxf.location.x, v.dxf.location.y) for v in e.vertices]))
        elif kind == "INSERT":
            found.append(("INSERT", e.dxf.layer, (e.dxf.insert.x, e.dxf.insert.y), e.dxf.name,
                          e.dxf.xscale, e.dxf.yscale, e.dxf.rotation))
        elif kind == "POINT":
            found.append(("POINT", e.dxf.layer, (e.dxf.location.x, e.dxf.location.y)))
        elif kind == "TEXT":
            found.append(("TEXT", e.dxf.layer, (e.dxf.insert.x, e.dxf.insert.y), e.dxf.text,
                          e.dxf.height, e.dxf.rotation, e.dxf.style))
        else:
            found.append((kind,))
    return found


def inside(point, box):
    x, y = point
    return box[0] <= x <= box[2] and box[1] <= y <= box[3]


def stretch(a, b, box):
    """Where the segment from a to b enters and leaves the box, as fractions of it (Liang and
    Barsky); None when it misses it."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    enter, leave = 0.0, 1.0
    for toward, room in ((-dx, a[0] - box[0]), (dx, box[2] - a[0]), (-dy, a[1] - box[1]),
                         (dy, box[3] - a[1])):
        if toward == 0:
            if room < 0:
                return None
        elif toward < 0:
            enter = max(enter, room / toward)
        else:
            leave = min(leave, room / toward)
    return None if enter > leave else (enter, leave)


def cut(vertices, box):
    """The parts of a line inside the box: each a list of (point, is_a_cut)."""
    if all(inside(v, box) for v in vertices):
        return [[(v, False) for v in vertices]]
    parts, part = [], []

    def end_part():
        if len({p for p, _ in part}) > 1:
            parts.append(list(part))
        part.clear()

    def at(a, b, t):
        return (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))

    for a, b in zip(vertices, vertices[1:]):
        s = stretch(a, b, box)
        if s is None or s[0] == s[1]:
            end_part()
            continue
        enter, leave = s
        if not part or enter > 0:
            end_part()
            part.append((at(a, b, enter), True) if enter > 0 else (a, False))
        if leave < 1:
            part.append((at(a, b, leave), True))
            end_part()
        else:
            part.append((b, False))
    end_part()
    return parts


def expected_clipped(whole, box):
    """What the whole drawing becomes when cut: (entity, may it be missing) in order. A symbol,
    a point or a name is kept exactly when the point the whole drawing writes for it is in the
    box or on its edge, whatever it was before it was rounded to the hundredth."""
    expected = []
    for e in whole:
        if e[0] == "POLYLINE":
            for part in cut(e[2], box):
                expected.append((("POLYLINE", e[1], part), False))
        elif inside(e[2], box):
            expected.append((e, False))
    return expected


def same(expected, actual):
    if expected[0] != "POLYLINE" or actual[0] != "POLYLINE":
        return expected == actual
    if expected[1] != actual[1] or len(expected[2]) != len(actual[2]):
        return False
    for (point, is_cut), got in zip(expected[2], actual[2]):
        if is_cut:
            if abs(point[0] - got[0]) > TOLERANCE + 1e-6 or abs(point[1] - got[1]) > TOLERANCE + 1e-6:
                return False
        elif point != got:
            return False
    return True


def check_clipped(where, whole_path, site_path, box, failures):
    doc = dxf_check.read_strict(site_path, failures)
    whole_doc = dxf_check.read_strict(whole_path, failures)
    if doc is None or whole_doc is None:
        return
    for variable, corner in (("$EXTMIN", box[:2]), ("$LIMMIN", box[:2]), ("$EXTMAX", box[2:]),
                             ("$LIMMAX", box[2:])):
        value = doc.header[variable]
        failures.check((value[0], value[1]) == corner,
                       "%s: %s %s, not the box's %s" % (where, variable, value, corner))
    actual = entities(doc)
    # Every vertex and every insertion point is in the box, to the hundredth.
    grown = (box[0] - TOLERANCE, box[1] - TOLERANCE, box[2] + TOLERANCE, box[3] + TOLERANCE)
    outside = [e for e in actual
               if not all(inside(p, grown) for p in (e[2] if e[0] == "POLYLINE" else [e[2]]))]
    failures.check(not outside, "%s: outside the box: %s" % (where, outside[:3]))
    failures.check(len(actual) > 0, "%s: nothing in the box" % where)
    # Everything else is the whole drawing's, in its order.
    expected = expected_clipped(entities(whole_doc), box)
    i = 0
    for entity, optional in expected:
        if i < len(actual) and same(entity, actual[i]):
            i += 1
        elif not optional:
            failures.check(False, "%s: entity %d is %s, not %s" %
                           (where, i, actual[i] if i < len(actual) else None, entity))
            return
    failures.check(i == len(actual), "%s: %d entities more than expected, from %s" %
                   (where, len(actual) - i, actual[i:i + 1]))


def run_case(ntf2dxf, archive, case, failures):
    where = case["name"]
    box = box_of(case["box"])
    with dxf_check.temp_folder() as folder:
        whole = os.path.join(folder, "whole.dxf")
        site = os.path.join(folder, "site.dxf")
        reference = os.path.join(folder, "reference.dxf")
        result = run(ntf2dxf, "--merge", "--box", case["box"], "-o", whole, archive)
        failures.check(result.returncode == 0 and result.stderr == "",
                       "%s: whole tiles: exit %d, %r" % (where, result.returncode, result.stderr))
        # The whole tiles are the drawing of --merge with the tiles chosen, in their order.
        tiles = [os.path.join(archive, name) for name in case["tiles"]]
        result = run(ntf2dxf, "--merge", "-o", reference, *tiles)
        failures.check(result.returncode == 0, "%s: reference: %r" % (where, result.stderr))
        with open(whole, "rb") as a, open(reference, "rb") as b:
            failures.check(a.read() == b.read(),
                           "%s: not the merge of %s in this order" % (where, case["tiles"]))
        result = run(ntf2dxf, "--merge", "--box", case["box"], "--clip", "-o", site, archive)
        failures.check(result.returncode == 0 and result.stderr == "",
                       "%s: clipped: exit %d, %r" % (where, result.returncode, result.stderr))
        check_clipped(where, whole, site, box, failures)
        print("%-40s %d tiles" % (where, len(tiles)))


# The tile made by hand, at 530000,180000 (1:1250), and the box it is cut to; its features in
# metres from the origin: (code, kind, points or text).
EDGE_BOX = "530100,180100,530200,180200"
EDGE_FEATURES = [
    ("0001", "line", [(50, 150), (250, 150), (250, 120), (50, 120)]),  # across twice
    ("0004", "line", [(90, 170), (100, 170), (100, 190), (90, 190)]),  # along the west edge
    ("0021", "line", [(150, 110), (200, 110), (250, 110)]),  # out through a vertex on the edge
    ("0030", "line", [(90, 100), (103, 101), (103, 300)]),  # crossing between hundredths
    ("0011", "symbol", (100.00, 140)),  # on the edge
    ("0011", "symbol", (99.99, 140)),  # just outside
    ("0011", "symbol", (100.01, 141)),  # just inside
    ("0011", "symbol", (200.01, 142)),  # just outside
    ("1000", "name", (100.00, 130), "ON EDGE"),
    ("1000", "name", (99.99, 131), "OUTSIDE"),
    ("1000", "name", (199.99, 132), "INSIDE"),
]
# What the drawing cut to the box holds, in order, in metres.
EDGE_EXPECTED = [
    ("POLYLINE", [(530100, 180150), (530200, 180150)]),
    ("POLYLINE", [(530200, 180120), (530100, 180120)]),
    ("POLYLINE", [(530100, 180170), (530100, 180190)]),
    ("POLYLINE", [(530150, 180110), (530200, 180110)]),
    ("POLYLINE", [(530100, 180100.77), (530103, 180101), (530103, 180200)]),
    ("INSERT", (530100, 180140)),
    ("INSERT", (530100.01, 180141)),
    ("TEXT", (530100, 180130), "ON EDGE"),
    ("TEXT", (530199.99, 180132), "INSIDE"),
]


def make_edge_tile(path):
    with open(path, "wb") as out:
        w = make_tile.TileWriter(out, "\r\n")
        w.record("01ORDNANCE SURVEY     ZONDAR EDGE CASES 19970611000001202" + "00V")
        w.record(make_tile.section_header(1250, 530000, 180000, "TQ3080SW"))
        for n, feature in enumerate(EDGE_FEATURES, start=1):
            code, kind = feature[0], feature[1]
            if kind == "line":
                w.record("23%06d        %s" % (n, code))
                make_tile.geometry(w, n, 2, [(x * 100, y * 100) for x, y in feature[2]])
            elif kind == "symbol":
                w.record("15%06d        %s" % (n, code))
                make_tile.geometry(w, n, 1, [(feature[2][0] * 100, feature[2][1] * 100)])
            else:
                text = feature[3]
                w.record("11%06d%s%02d%s" % (n, code, len(text), text))
                w.record("12%04d%03d%d%04d" % (n, 20, 0, 0))
                make_tile.geometry(w, n, 1, [(feature[2][0] * 100, feature[2][1] * 100)])
        w.record("99END OF TRANSFER SET")
        w.flush()


def run_edges(ntf2dxf, failures):
    with dxf_check.temp_folder() as folder:
        tile = os.path.join(folder, "edges.ntf")
        make_edge_tile(tile)
        site = os.path.join(folder, "edges.dxf")
        result = run(ntf2dxf, "--merge", "--box", EDGE_BOX, "--clip", "-o", site, tile)
        failures.check(result.returncode == 0, "edge cases: %r" % result.stderr)
        doc = dxf_check.read_strict(site, failures)
        if doc is None:
            return
        got = []
        for e in entities(doc):
            if e[0] == "POLYLINE":
                got.append(("POLYLINE", [(round(x, 2), round(y, 2)) for x, y in e[2]]))
            elif e[0] == "INSERT":
                got.append(("INSERT", e[2]))
            elif e[0] == "TEXT":
                got.append(("TEXT", e[2], e[3]))
        failures.check(got == EDGE_EXPECTED, "edge cases: %s, not %s" % (got, EDGE_EXPECTED))
        whole = os.path.join(folder, "whole.dxf")
        run(ntf2dxf, "--merge", "-o", whole, tile)
        check_clipped("edge cases against the whole tile", whole, site, box_of(EDGE_BOX),
                      failures)
        print("%-40s %d entities" % ("edge cases", len(got)))


# A site's corner that a symbol is written on though it lies a thousandth outside: a tile whose
# coordinates are in thousandths of a metre (multiplier 0.001), its symbols at metres from its
# origin 412000,287500, and the symbols the site keeps, as written.
CORNER_BOX = "412300,287200,412800,287800"
CORNER_SYMBOLS = [(299.999, 299.999),  # written 412300.00,287800.00: on the corner
                  (299.989, 299.999),  # written 412299.99: outside
                  (300.004, 299.996)]  # written 412300.00,287800.00 again: inside
CORNER_EXPECTED = [(412300.0, 287800.0), (412300.0, 287800.0)]


def run_corner(ntf2dxf, failures):
    with dxf_check.temp_folder() as folder:
        tile = os.path.join(folder, "corner.ntf")
        with open(tile, "wb") as out:
            w = make_tile.TileWriter(out, "\r\n")
            w.record("01ORDNANCE SURVEY     ZONDAR CORNER 19970611000001202" + "00V")
            header = make_tile.section_header(1250, 412000, 287500, "TL1287NW")
            w.record(header[:20] + "0000000001" + header[30:])
            for n, (x, y) in enumerate(CORNER_SYMBOLS, start=1):
                w.record("15%06d        0011" % n)
                make_tile.geometry(w, n, 1, [(x * 1000, y * 1000)])
            w.record("99END OF TRANSFER SET")
            w.flush()
        site = os.path.join(folder, "corner.dxf")
        result = run(ntf2dxf, "--merge", "--box", CORNER_BOX, "--clip", "-o", site, tile)
        failures.check(result.returncode == 0, "corner: %r" % result.stderr)
        doc = dxf_check.read_strict(site, failures)
        if doc is None:
            return
        got = [e[2] for e in entities(doc) if e[0] == "INSERT"]
        failures.check(got == CORNER_EXPECTED, "corner: %s, not %s" % (got, CORNER_EXPECTED))
        whole = os.path.join(folder, "whole.dxf")
        run(ntf2dxf, "--merge", "-o", whole, tile)
        check_clipped("the corner against the whole tile", whole, site, box_of(CORNER_BOX),
                      failures)
        print("%-40s %d symbols kept" % ("a symbol written on the corner", len(got)))


def run_no_tile(ntf2dxf, archive, failures):
    with dxf_check.temp_folder() as folder:
        site = os.path.join(folder, "site.dxf")
        result = run(ntf2dxf, "--merge", "--box", "600000,100000,600100,100100", "--clip",
                     "-o", site, archive)
        failures.check(result.returncode == 1, "no tile: exit %d" % result.returncode)
        failures.check(result.stderr == site + ": no Land-Line tile meets the box "
                       "600000,100000,600100,100100\n", "no tile: %r" % result.stderr)
        failures.check(not os.listdir(folder), "no tile: %s written" % os.listdir(folder))
        print("%-40s exit %d" % ("a box meeting no tile", result.returncode))


def main():
    args = dxf_check.arguments()
    failures = dxf_check.Failures()
    with dxf_check.temp_folder() as archive:
        make_archive(archive)
        for case in CASES:
            run_case(args.ntf2dxf, archive, case, failures)
        run_no_tile(args.ntf2dxf, archive, failures)
    run_edges(args.ntf2dxf, failures)
    run_corner(args.ntf2dxf, failures)
    return failures.finish()


if __name__ == "__main__":
    sys.exit(main())
