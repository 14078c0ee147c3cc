"""Translates the reference tiles and compares every entity, read back with ezdxf, with what
GDAL's NTF reader makes of the same tile: coordinates, codes, block names, rotations, texts."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import dxf_check  # noqa: E402

BLOCKS = {"0011": "BDYPOST", "0013": "BDYMEREI", "0025": "TRIGP", "0026": "BENCHM",
          "0027": "SPOTH", "0049": "PYLON", "0057": "POINT", "0069": "FLARROW",
          "0321": "BUILDSED", "0323": "GLASSEED", "0372": "TREEC", "0373": "TREENC",
          "0377": "BOULDERS", "0378": "BOULDSC", "0379": "TREESC", "0380": "TREECSC",
          "0381": "COPPICE", "0382": "MARSH", "0384": "TREESNC", "0385": "TREENCSC",
          "0386": "ORCHARD", "0387": "HEATH", "0388": "ROCKS", "0389": "ROCKSCAT",
          "0390": "ROUGHGR", "0392": "SCRUB", "0395": "ULC", "0396": "CLIFF", "0397": "SLOPE",
          "0400": "WATER", "1210": "SCREE", "1211": "BOULDER"}
SYMBOL_SCALE = {1250: 0.13, 2500: 0.25, 10000: 1.0}


def load_gdal(path):
    with open(path) as f:
        return json.load(f)


def compare(tile, gdal, doc, failures, scale):
    msp = list(doc.modelspace())
    features = gdal["features"]
    failures.check(len(msp) == len(features),
                   "%s: %d entities for %d features" % (tile, len(msp), len(features)))
    for entity, feature in zip(msp, features):
        where = "%s feature %s" % (tile, feature["fid"])
        layer = "G801" + feature["code"]
        failures.check(entity.dxf.layer == layer, "%s: layer %s, not %s" % (where, entity.dxf.layer, layer))
        if feature["kind"] == "line":
            ok = entity.dxftype() == "POLYLINE"
            failures.check(ok, "%s: %s, not POLYLINE" % (where, entity.dxftype()))
            if ok:
                ours = [(round(v.dxf.location.x, 2), round(v.dxf.location.y, 2)) for v in entity.vertices]
                theirs = [(round(x, 2), round(y, 2)) for x, y in feature["vertices"]]
                failures.check(ours == theirs, "%s: vertices differ" % where)
                failures.check(not entity.is_closed, "%s: polyline is closed" % where)
        elif feature["kind"] == "point":
            block = BLOCKS.get(feature["code"])
            expected_type = "INSERT" if block else "POINT"
            ok = entity.dxftype() == expected_type
            failures.check(ok, "%s: %s, not %s" % (where, entity.dxftype(), expected_type))
            if not ok:
                continue
            location = entity.dxf.insert if block else entity.dxf.location
            failures.check((round(location.x, 2), round(location.y, 2)) == (feature["x"], feature["y"]),
                           "%s: point at %s" % (where, location))
            if block:
                failures.check(entity.dxf.name == block, "%s: block %s" % (where, entity.dxf.name))
                failures.check(math.isclose(entity.dxf.xscale, SYMBOL_SCALE[scale]), "%s: scale" % where)
                failures.check(math.isclose(entity.dxf.rotation, feature["orient"], abs_tol=1e-9),
                               "%s: rotation %s" % (where, entity.dxf.rotation))
        else:
            ok = entity.dxftype() == "TEXT"
            failures.check(ok, "%s: %s, not TEXT" % (where, entity.dxftype()))
            if not ok:
                continue
            failures.check(entity.dxf.text == feature["text"], "%s: text %r" % (where, entity.dxf.text))
            failures.check(math.isclose(entity.dxf.height, feature["height"]), "%s: height" % where)
            failures.check(math.isclose(entity.dxf.rotation, feature["orient"], abs_tol=1e-9),
                           "%s: angle %s" % (where, entity.dxf.rotation))
            moved = math.hypot(entity.dxf.insert.x - feature["x"], entity.dxf.insert.y - feature["y"])
            if feature["dig_postn"] == 0:
                failures.check(moved < 0.006, "%s: position 0 text moved by %s" % (where, moved))
            else:
                # Never further than the text's own box from its digitised point.
                box = 1.6 * feature["height"]
                failures.check(0 < moved <= box * (1 + 10 * len(feature["text"])),
                               "%s: text moved by %s" % (where, moved))


def main():
    args = dxf_check.arguments()
    failures = dxf_check.Failures()
    with dxf_check.temp_folder() as out:
        for tile in dxf_check.tiles_in(args.data):
            gdal_path = tile[:-4] + ".gdal.json"
            if not os.path.exists(gdal_path):
                continue
            dxf = os.path.join(out, os.path.basename(tile)[:-4] + ".dxf")
            status, errors = dxf_check.translate(args.ntf2dxf, tile, dxf)
            failures.check(status == 0 and errors == "", "%s: ntf2dxf said %d %s" % (tile, status, errors))
            doc = dxf_check.read_strict(dxf, failures)
            if doc is None:
                continue
            failures.check(doc.dxfversion == "AC1009", "%s: version %s" % (tile, doc.dxfversion))
            gdal = load_gdal(gdal_path)
            scale = {"small_2500_lf.ntf": 2500, "small_10000.ntf": 10000}.get(os.path.basename(tile), 1250)
            compare(tile, gdal, doc, failures, scale)
    return failures.finish()


if __name__ == "__main__":
    sys.exit(main())
