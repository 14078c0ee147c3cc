"""Reads a drawing of ours back with an independent DXF reader (ezdxf) and checks that it is
whole: it loads strictly, the auditor finds nothing to mend, and everything it names exists."""
import argparse
import os
import subprocess
import sys
import tempfile

import ezdxf
from ezdxf import recover

# A release-12 file has no handles and no class or object sections; the auditor notes
# these as fixes it would make when upgrading, not as faults of the file.
KNOWN_READER_QUIRKS = ()


class Failures:
    """Collects failed checks so that one run reports all of them."""

    def __init__(self):
        self.passed = 0
        self.failed = []

    def check(self, condition, what):
        if condition:
            self.passed += 1
        else:
            self.failed.append(what)
            print("FAILED:", what, file=sys.stderr)

    def finish(self):
        print("%d passed, %d failed" % (self.passed, len(self.failed)))
        return 1 if self.failed else 0


def read_strict(path, failures):
    """Loads a DXF with the strict reader and audits it; returns the document or None."""
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # the reader's own exceptions differ by version
        failures.check(False, "%s: strict reader failed: %s" % (path, error))
        return None
    auditor = doc.audit()
    errors = [str(e.message) for e in auditor.errors
              if not any(q in str(e.message) for q in KNOWN_READER_QUIRKS)]
    failures.check(not errors, "%s: auditor errors %s" % (path, errors[:5]))
    # The recovering reader must agree with the strict one about the entities.
    doc2, _ = recover.readfile(path)
    failures.check(len(doc2.modelspace()) == len(doc.modelspace()),
                   "%s: recover reader sees a different number of entities" % path)
    check_references(doc, path, failures)
    return doc


def check_references(doc, path, failures):
    """Every block, layer, linetype and style that something names is defined."""
    blocks = {b.name for b in doc.blocks}
    layers = {layer.dxf.name for layer in doc.layers}
    linetypes = {lt.dxf.name.upper() for lt in doc.linetypes}
    styles = {s.dxf.name.upper() for s in doc.styles}
    for insert in doc.modelspace().query("INSERT"):
        failures.check(insert.dxf.name in blocks,
                       "%s: INSERT names undefined block %r" % (path, insert.dxf.name))
    for layer in doc.layers:
        failures.check(layer.dxf.linetype.upper() in linetypes,
                       "%s: layer %s names undefined linetype %s" % (path, layer.dxf.name, layer.dxf.linetype))
    for text in doc.modelspace().query("TEXT"):
        failures.check(text.dxf.style.upper() in styles,
                       "%s: TEXT names undefined style %s" % (path, text.dxf.style))
    return blocks, layers


def translate(ntf2dxf, ntf, dxf, *options):
    """Runs ntf2dxf on one tile; returns its exit status and standard error."""
    result = subprocess.run([ntf2dxf, "-q", *options, "-o", dxf, ntf],
                            capture_output=True, text=True, timeout=120)
    return result.returncode, result.stderr


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--ntf2dxf", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--examples", required=True)
    return parser.parse_args()


def temp_folder():
    return tempfile.TemporaryDirectory(prefix="zondar-readback-")


def tiles_in(folder):
    return sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.lower().endswith(".ntf"))
