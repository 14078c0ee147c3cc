"""Translates the example tiles in both layer-naming styles and reads every drawing back with
ezdxf: a whole release-12 drawing with the tile's extents, 69 layers, 34 blocks and entities
that name only what the drawing defines."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import dxf_check  # noqa: E402

TILE_SIZE = {"0.13": 500, "0.25": 1000, "1": 5000}


def section_header(tile):
    """Origin and scale from the tile's section header, read independently of the translator."""
    lines = open(tile, "rb").read().decode("latin-1").splitlines()
    index = next(i for i, line in enumerate(lines) if i > 0 and line.startswith("07"))
    record = lines[index]
    while record.endswith("1%"):
        index += 1
        record = record[:-2] + lines[index][2:]
    return float(record[46:56]), float(record[56:66]), int(record[178:187])


def main():
    args = dxf_check.arguments()
    failures = dxf_check.Failures()
    tiles = dxf_check.tiles_in(args.examples)
    failures.check(len(tiles) >= 2, "examples: %d tiles" % len(tiles))
    with dxf_check.temp_folder() as out:
        for tile in tiles:
            x0, y0, scale = section_header(tile)
            size = {1250: 500, 2500: 1000, 10000: 5000}[scale]
            for style, options in (("standard", ()), ("descriptive", ("--descriptive",))):
                dxf = os.path.join(out, "%s-%s.dxf" % (os.path.basename(tile)[:-4], style))
                status, errors = dxf_check.translate(args.ntf2dxf, tile, dxf, *options)
                failures.check(status == 0 and errors == "", "%s: %d %s" % (tile, status, errors))
                doc = dxf_check.read_strict(dxf, failures)
                if doc is None:
                    continue
                where = "%s (%s)" % (tile, style)
                failures.check(doc.dxfversion == "AC1009", "%s: version" % where)
                extmin, extmax = doc.header["$EXTMIN"], doc.header["$EXTMAX"]
                failures.check((extmin[0], extmin[1]) == (x0, y0), "%s: $EXTMIN %s" % (where, extmin))
                failures.check((extmax[0], extmax[1]) == (x0 + size, y0 + size), "%s: $EXTMAX %s" % (where, extmax))
                ours = [b.name for b in doc.blocks if not b.name.startswith("*")]
                failures.check(len(ours) == 34, "%s: %d blocks" % (where, len(ours)))
                names = [layer.dxf.name for layer in doc.layers if layer.dxf.name not in ("0", "Defpoints")]
                failures.check(len(names) >= 69, "%s: %d layers" % (where, len(names)))
                failures.check(all(n.startswith("G801") for n in names) == (style == "standard"),
                               "%s: layer naming" % where)
                kinds = {e.dxftype() for e in doc.modelspace()}
                failures.check({"POLYLINE", "INSERT", "TEXT"} <= kinds, "%s: entity kinds %s" % (where, kinds))
                for e in doc.modelspace():
                    p = e.dxf.insert if e.dxftype() in ("INSERT", "TEXT") else None
                    if p is not None:
                        failures.check(x0 - 50 <= p.x <= x0 + size + 50 and y0 - 50 <= p.y <= y0 + size + 50,
                                       "%s: %s outside the tile at %s" % (where, e.dxftype(), p))
            # The same tile twice gives the same bytes.
            again = os.path.join(out, "again.dxf")
            dxf_check.translate(args.ntf2dxf, tile, again)
            first = os.path.join(out, "%s-standard.dxf" % os.path.basename(tile)[:-4])
            failures.check(open(first, "rb").read() == open(again, "rb").read(), "%s: not repeatable" % tile)
        # A batch with several workers writes the same files as one worker.
        one, many = os.path.join(out, "one"), os.path.join(out, "many")
        os.mkdir(one)
        os.mkdir(many)
        for folder, jobs in ((one, "1"), (many, "3")):
            subprocess.run([args.ntf2dxf, "-q", "-j", jobs, "-o", folder, *tiles], check=True, timeout=120)
        for tile in tiles:
            name = os.path.basename(tile)[:-4] + ".dxf"
            failures.check(open(os.path.join(one, name), "rb").read() == open(os.path.join(many, name), "rb").read(),
                           "%s: -j 3 differs from -j 1" % name)
    return failures.finish()


if __name__ == "__main__":
    sys.exit(main())
