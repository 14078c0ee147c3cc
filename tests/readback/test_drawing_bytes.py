"""The drawings of the example tiles and the reference tiles, in both naming styles, byte for
byte as committed in data/drawings.sha256: a change of the code must not move a single byte
of a drawing unless it means to (then the sums are written anew, and the change says why)."""
import hashlib
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import dxf_check  # noqa: E402


def main():
    args = dxf_check.arguments()
    failures = dxf_check.Failures()
    expected = {}
    with open(os.path.join(args.data, "drawings.sha256")) as f:
        for line in f:
            digest, name = line.split()
            expected[name] = digest
    tiles = {os.path.basename(t): t for t in dxf_check.tiles_in(args.examples)}
    tiles.update({os.path.basename(t): t for t in dxf_check.tiles_in(args.data)})
    with dxf_check.temp_folder() as folder:
        for name, digest in sorted(expected.items()):
            style, drawing = name.split("/")
            tile = tiles.get(drawing[:-len(".dxf")])
            if tile is None:
                failures.check(False, "%s: no tile %s" % (name, drawing[:-4]))
                continue
            dxf = os.path.join(folder, style + "-" + drawing)
            options = ["--descriptive"] if style == "descriptive" else []
            result = subprocess.run([args.ntf2dxf, "-q", *options, "-o", dxf, tile],
                                    capture_output=True)
            failures.check(result.returncode == 0, "%s: %r" % (name, result.stderr))
            if result.returncode != 0:
                continue
            with open(dxf, "rb") as f:
                actual = hashlib.sha256(f.read()).hexdigest()
            failures.check(actual == digest, "%s: sha256 %s, not %s" % (name, actual, digest))
            print("%-45s %s" % (name, "same bytes" if actual == digest else "CHANGED"))
    return failures.finish()


if __name__ == "__main__":
    sys.exit(main())
