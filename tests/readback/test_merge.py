"""One drawing from several tiles through ntf2dxf --merge, read back with ezdxf: tiles of two
scales made by tools/make_tile.py, the header's extents the union of their squares, the
ENTITIES section byte for byte the tiles' own drawings' one after the other, each insertion at
its own tile's symbol scale; a tile that fails, a tile given twice and a merge without -o."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import dxf_check  # noqa: E402

MAKE_TILE = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "make_tile.py")
ENTITIES = b" 0\r\nSECTION\r\n 2\r\nENTITIES\r\n"
END = b"0\r\nENDSEC\r\n  0\r\nEOF\r\n"
TILE_SIZE = {1250: 500, 2500: 1000, 10000: 5000}
SYMBOL_SCALE = {1250: 0.13, 2500: 0.25, 10000: 1.0}
EXTENT_VARIABLES = (b"$EXTMIN", b"$EXTMAX", b"$LIMMIN", b"$LIMMAX")

# Two 1:1250 tiles side by side, a 1:2500 tile to the south-east and a 1:10000 one far off.
TILES = {"west": (1250, 530000, 180000), "east": (1250, 530500, 180000),
         "large": (2500, 531000, 179000), "far": (10000, 540000, 190000)}

# Each case: the inputs of --merge in order ("bad" is a tile cut short, "again" the first tile
# again through a symbolic link), the options, the exit status, the lines on standard error
# ({bad}, {again} and {first} stand for paths) and the tiles expected in the drawing (None: no
# drawing is written).
CASES = [
    dict(name="tiles of three scales", inputs=["west", "east", "large", "far"], options=[],
         exit=0, stderr=[], drawn=["west", "east", "large", "far"]),
    dict(name="descriptive layer names", inputs=["large", "west"], options=["--descriptive"],
         exit=0, stderr=[], drawn=["large", "west"]),
    dict(name="a tile that fails among them", inputs=["west", "bad", "large"], options=[],
         exit=1, stderr=["{bad}: Error reading NTF file at line 7: the file ends inside a record"],
         drawn=["west", "large"]),
    dict(name="a tile given twice through a link", inputs=["west", "east", "again"],
         options=[], exit=2,
         stderr=["{again}: Land-Line file {again} is the same file as {first}; one drawing "
                 "takes each tile once"], drawn=None),
    dict(name="--merge without -o", inputs=["west", "east"], options=["no -o"], exit=2,
         stderr=None, drawn=None),
]


def make_tiles(folder):
    paths = {}
    for seed, (name, (scale, x, y)) in enumerate(sorted(TILES.items()), start=1):
        path = os.path.join(folder, name + ".ntf")
        subprocess.run([sys.executable, MAKE_TILE, "--scale", str(scale), "--x", str(x),
                        "--y", str(y), "--size-mb", "0.05", "--seed", str(seed), path],
                       check=True)
        paths[name] = path
    paths["bad"] = os.path.join(folder, "bad.ntf")
    with open(paths["west"], "rb") as f:
        lines = f.read().split(b"\r\n")
    # Cut short after a few records, so some of its entities were written before it failed.
    with open(paths["bad"], "wb") as f:
        f.write(b"\r\n".join(lines[:7]) + b"\r\n")
    paths["again"] = os.path.join(folder, "again.ntf")
    os.symlink(paths["west"], paths["again"])
    return paths


def entities_of(data):
    start = data.find(ENTITIES)
    if start < 0 or not data.endswith(END):
        return None
    return data[start + len(ENTITIES):len(data) - len(END)]


def prologue_without_extents(data):
    """The bytes before ENTITIES with the values of the extents and limits blanked."""
    prologue = data[:data.find(ENTITIES)]
    for variable in EXTENT_VARIABLES:
        prologue = re.sub(re.escape(variable) + rb"\r\n 10\r\n[^\r]*\r\n 20\r\n[^\r]*\r\n",
                          variable + b"\r\n 10\r\n-\r\n 20\r\n-\r\n", prologue)
    return prologue


def alone(ntf2dxf, folder, path, options):
    dxf = os.path.join(folder, "alone-" + os.path.basename(path)[:-4] + ".dxf")
    status, errors = dxf_check.translate(ntf2dxf, path, dxf, *options)
    assert status == 0, errors
    with open(dxf, "rb") as f:
        return f.read()


def check_drawing(ntf2dxf, folder, case, paths, site, failures):
    where = case["name"]
    with open(site, "rb") as f:
        data = f.read()
    singles = [alone(ntf2dxf, folder, paths[name], case["options"]) for name in case["drawn"]]
    expected = b"".join(entities_of(single) for single in singles)
    failures.check(entities_of(data) == expected,
                   "%s: ENTITIES are not the tiles' own, one after the other" % where)
    failures.check(prologue_without_extents(data) == prologue_without_extents(singles[0]),
                   "%s: the prologue differs from a tile's beyond its extents" % where)
    doc = dxf_check.read_strict(site, failures)
    if doc is None:
        return
    squares = [TILES[name] for name in case["drawn"]]
    low = (min(x for _, x, _ in squares), min(y for _, _, y in squares))
    high = (max(x + TILE_SIZE[s] for s, x, _ in squares),
            max(y + TILE_SIZE[s] for s, _, y in squares))
    for variable, corner in (("$EXTMIN", low), ("$EXTMAX", high), ("$LIMMIN", low),
                             ("$LIMMAX", high)):
        value = doc.header[variable]
        failures.check((value[0], value[1]) == corner,
                       "%s: %s %s, not %s" % (where, variable, value, corner))
    # Every insertion lies in one tile's square and has that tile's symbol scale.
    inserts = list(doc.modelspace().query("INSERT"))
    failures.check(len(inserts) > 0, "%s: no insertions" % where)
    for insert in inserts:
        p = insert.dxf.insert
        owners = [s for s, x, y in squares
                  if x - 50 <= p.x <= x + TILE_SIZE[s] + 50 and y - 50 <= p.y <= y + TILE_SIZE[s] + 50]
        failures.check(len(owners) >= 1 and
                       any(insert.dxf.xscale == SYMBOL_SCALE[s] for s in owners),
                       "%s: insertion at %s with scale %s" % (where, p, insert.dxf.xscale))
    scales = {insert.dxf.xscale for insert in inserts}
    failures.check(scales == {SYMBOL_SCALE[s] for s, _, _ in squares},
                   "%s: symbol scales %s" % (where, scales))


def run_case(ntf2dxf, case, paths, failures):
    where = case["name"]
    with dxf_check.temp_folder() as folder:
        site = os.path.join(folder, "site.dxf")
        inputs = [paths[name] for name in case["inputs"]]
        output = [] if case["options"] == ["no -o"] else ["-o", site]
        options = [o for o in case["options"] if o != "no -o"]
        result = subprocess.run([ntf2dxf, "-q", "--merge", *options, *output, *inputs],
                                capture_output=True, text=True, timeout=120, cwd=folder)
        failures.check(result.returncode == case["exit"],
                       "%s: exit status %d, not %d" % (where, result.returncode, case["exit"]))
        lines = result.stderr.splitlines()
        if case["stderr"] is None:
            failures.check(len(lines) > 1 and "Usage: ntf2dxf" in result.stderr,
                           "%s: stderr %r" % (where, lines[:3]))
        else:
            expected = [line.format(bad=paths["bad"], again=paths["again"], first=paths["west"])
                        for line in case["stderr"]]
            failures.check(lines == expected, "%s: stderr %r, not %r" % (where, lines, expected))
        leftovers = [name for name in os.listdir(folder)
                     if name.endswith(".part") or name.startswith(".zondar")]
        failures.check(not leftovers, "%s: temporary files left: %s" % (where, leftovers))
        if case["drawn"] is None:
            failures.check(not os.path.exists(site), "%s: a drawing was written" % where)
        else:
            check_drawing(ntf2dxf, folder, case, paths, site, failures)
        print("%-40s exit %d  %s" % (where, result.returncode, " | ".join(lines[:1]) or "-"))


def main():
    args = dxf_check.arguments()
    failures = dxf_check.Failures()
    with dxf_check.temp_folder() as tiles:
        paths = make_tiles(tiles)
        for case in CASES:
            run_case(args.ntf2dxf, case, paths, failures)
    return failures.finish()


if __name__ == "__main__":
    sys.exit(main())
