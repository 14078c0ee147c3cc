"""Hostile inputs and faults, end to end through ntf2dxf: for each case the exact message, the
exit status, what is left of the DXF file, the other files of the batch still translated and
every input byte for byte unchanged."""
import hashlib
import os
import random
import re
import resource
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import dxf_check  # noqa: E402

NOBODY = 65534
# What a layer name may not hold, each in a feature code of its own.
FORBIDDEN_IN_LAYER_NAMES = b"<>/\\\":;?*|,=`" + bytes([0x01, 0x09, 0x1f, 0x7f])
MENDED_CODE = ("ntf2dxf: warning: {ntf}: the feature ending at line %d has a feature code with "
               "characters that no layer name may hold; each is written as \"_\"")
TRAILER = b"0\r\nENDSEC\r\n  0\r\nEOF\r\n"


# --- Tiles ------------------------------------------------------------------------------------

def section_header(scale=1250, x_origin=530000, y_origin=180000, multiplier=10, end=b"\r\n"):
    """The section header record as its three physical lines; cols 21-30 hold the multiplier,
    47-56 and 57-66 the origin and 179-187 the scale. A number is written with leading zeros,
    bytes as they are."""
    def field(value, width):
        return value.ljust(width) if isinstance(value, bytes) else b"%0*d" % (width, value)

    record = bytearray(
        b"07TQ3080SW  1100006200000000100000020000001000000053000000001800000000000000000000"
        b"000000000000000000050000000005000000050000001989031519960712199607121989112019960801"
        b"URBAN       00000125000000%")
    record[20:30] = field(multiplier, 10)
    record[46:56] = field(x_origin, 10)
    record[56:66] = field(y_origin, 10)
    record[178:187] = field(scale, 9)
    record = bytes(record)
    return (record[:76] + b"1%" + end + b"00" + record[76:150] + b"1%" + end + b"00" +
            record[150:] + end)


def geometry(count, pairs, kind=b"2"):
    """A geometry record: the kind in col 9, the pair count field in cols 10-13, the first pair
    in cols 14-25 and each further pair in 13 columns from col 27."""
    return b"21000001" + kind + count + b"".join(p + b" " for p in pairs) + b"0%"


SQUARE = [b"000000000000", b"050000000000", b"050000050000"]

# A feature of each kind: a line, a symbol, a name with its position.
FEATURES = [b"23000001        00010%",
            geometry(b"0003", SQUARE),
            b"15000002OR00045000110%",
            b"2100000210001010000020000 0%",
            b"11000003100005ABCDE0%",
            b"120003025400000%",
            b"2100000310001030000030000 0%"]


def tile(records=FEATURES, scale=1250, x_origin=530000, multiplier=10, end=b"\r\n",
         trailer=True):
    """A tile: the volume header line, the section header (lines 2-4), the records from line 5
    on and the volume termination."""
    text = b"01ORDNANCE SURVEY     HOSTILE TILE 0%" + end
    text += section_header(scale, x_origin, 180000, multiplier, end)
    for record in records:
        text += record + end
    if trailer:
        text += b"99END OF TRANSFER SET0%" + end
    return text


def random_bytes():
    return random.Random(20240605).randbytes(65536)


# A tile that ends too soon names its last line and says where it ended.
ENDS_BEFORE_99 = ': the file ends before its end-of-transfer record "99"'
ENDS_INSIDE = ": the file ends inside a record"
NO_HEADER = "NTF file {ntf} holds no section header record"


# --- The table --------------------------------------------------------------------------------
#
# Every case translates one hostile input ("bad.ntf") in a batch between two good tiles unless
# its setup says otherwise. message is the line ntf2dxf prints for the hostile input, with
# {ntf} and {dxf} for its paths (a list when there are several); state is what is left of its
# DXF file:
#   none      no file: a tile that fails leaves no drawing of its own, whole or cut short;
#   trailer   only the end of the file, which no tile may leave (one without a section header fails);
#   complete  a whole drawing, which ezdxf's strict reader and auditor accept;
#   input     the output path is an input or a folder, which must stay as it was;
#   previous  the drawing that was there before the run, byte for byte (cases with previous=True
#             find one under the hostile input's drawing name);
#   None      the output is a device.
# A case with owner_kept checks that the drawing is still the same file, of the same owner and
# mode; one with at="dxf" expects its message under the drawing's path (a merge's own failure).

CASES = [
    dict(name="output to a full disk", setup="dev_full", ntf=tile(),
         message="Error writing DXF file /dev/full: No space left on device", exit=1, state=None),
    dict(name="output folder without write permission", setup="readonly_folder", ntf=tile(),
         message="Cannot create DXF file {dxf}: Permission denied", exit=1, state="none"),
    dict(name="output to a small file system that fills up", setup="full_tmpfs", ntf=tile(),
         message="Error writing DXF file {dxf}: No space left on device", exit=1, state="none"),
    dict(name="reading failure while the disk is full", setup="dev_full", ntf=tile(trailer=False),
         message="Error reading NTF file at line 11" + ENDS_BEFORE_99, exit=1, state=None),
    dict(name="output path that is a folder", setup="output_folder", ntf=tile(),
         message="Cannot create DXF file {dxf}: Is a directory", exit=1, state="input"),
    dict(name="output folder that does not exist", setup="missing_folder", ntf=tile(),
         message="Cannot create DXF file {dxf}: no such folder", exit=1, state="none"),
    dict(name="output folder that is a file", setup="under_file", ntf=tile(),
         message="Cannot create DXF file {dxf}: Not a directory", exit=1, state="none"),
    dict(name="missing input", setup="missing", ntf=None,
         message="Cannot read NTF file {ntf}: No such file or directory", exit=1, state="none"),
    dict(name="unreadable input", setup="unreadable", ntf=tile(),
         message="Cannot read NTF file {ntf}: Permission denied", exit=1, state="none"),
    dict(name="input that is a folder", setup="folder", ntf=None,
         message="Cannot read NTF file {ntf}: Is a directory", exit=1, state="none"),
    dict(name="output that is the input", setup="output_is_input", ntf=tile(),
         message="DXF file {dxf} is the Land-Line file {ntf}; choose another DXF file so the "
                 "input is not overwritten", exit=1, state="input"),
    dict(name="output that is the input through a link", setup="output_links_to_input",
         ntf=tile(),
         message="DXF file {dxf} is the Land-Line file {ntf}; choose another DXF file so the "
                 "input is not overwritten", exit=1, state="input"),
    dict(name="output that is the input through a hard link", setup="output_hardlinks_input",
         ntf=tile(),
         message="DXF file {dxf} is the Land-Line file {ntf}; choose another DXF file so the "
                 "input is not overwritten", exit=1, state="input"),
    dict(name="batch output that is an input", setup="batch_output_is_input", ntf=tile(),
         message="DXF file {dxf} is the Land-Line file {ntf}; choose another DXF file so the "
                 "input is not overwritten", exit=1, state="input"),
    dict(name="tile cut short over a good drawing", ntf=tile(trailer=False), previous=True,
         message="Error reading NTF file at line 11" + ENDS_BEFORE_99, exit=1, state="previous"),
    dict(name="unknown scale over a good drawing", ntf=tile(scale=5000), previous=True,
         message="Error reading NTF file at line 4: the survey scale 5000 is not one of "
                 "1250, 2500 and 10000", exit=1, state="previous"),
    dict(name="good tile over a good drawing", ntf=tile(FEATURES[:2]), previous=True,
         message=None, exit=0, state="complete"),
    dict(name="empty file", ntf=b"", message=NO_HEADER, exit=1, state="none"),
    dict(name="file of only 99", ntf=b"99", message=NO_HEADER, exit=1, state="none"),
    dict(name="three lines of text", ntf=b"a text file\nof three lines\nand no tile\n",
         message=NO_HEADER, exit=1, state="none"),
    dict(name="99 before any section header", ntf=b"01HEADER0%\r\n99END0%\r\n",
         message="NTF file {ntf} holds no section header record", exit=1, state="none"),
    dict(name="99 before any section header over a good drawing",
         ntf=b"01HEADER0%\r\n99END0%\r\n", previous=True,
         message="NTF file {ntf} holds no section header record", exit=1, state="previous"),
    dict(name="file without 99", ntf=tile(trailer=False),
         message="Error reading NTF file at line 11" + ENDS_BEFORE_99, exit=1, state="none"),
    dict(name="continuation that never ends",
         ntf=tile(FEATURES[:2] + [b"23000002        00011%", b"00 1%", b"00 1%"], trailer=False),
         message="Error reading NTF file at line 9" + ENDS_INSIDE, exit=1, state="none"),
    dict(name="continuation that runs into the volume termination",
         ntf=tile(FEATURES[:2] + [b"23000002        00011%", b"00 1%"]),
         message="Error reading NTF file at line 9" + ENDS_BEFORE_99, exit=1, state="none"),
    dict(name="file that ends inside a record without a line end",
         ntf=tile(FEATURES[:2] + [b"23000002        00011%", b"00 1"], trailer=False)[:-2],
         message="Error reading NTF file at line 8" + ENDS_INSIDE, exit=1, state="none"),
    # A doubled line end leaves an empty line, which inside a continued record would have taken
    # two characters of the line before it for its end mark: the scale 1250 read as 12500000.
    dict(name="CR CR LF line ends in a continued header", ntf=tile(end=b"\r\r\n"),
         message="Error reading NTF file at line 4", exit=1, state="none"),
    dict(name="LF CR line ends in a continued header", ntf=tile(end=b"\n\r"),
         message="Error reading NTF file at line 4", exit=1, state="none"),
    dict(name="empty lines inside a continued record",
         ntf=b"01HEADER0%\r\n071%\r\n\r\n\r\n\r\n99END0%\r\n",
         message="Error reading NTF file at line 3", exit=1, state="none"),
    dict(name="continuation line shorter than its type",
         ntf=tile(FEATURES[:2] + [b"23000002        00011%", b"0", b"00010%"]),
         message="Error reading NTF file at line 8", exit=1, state="none"),
    dict(name="continuation line of its type and no end mark",
         ntf=tile(FEATURES[:2] + [b"23000002        00011%", b"000", b"00010%"]),
         message="Error reading NTF file at line 8", exit=1, state="none"),
    dict(name="100 MB line without a line end", setup="huge_line",
         ntf=tile(FEATURES, trailer=False) + b"90",
         message="Error reading NTF file at line 12", exit=1, state="none"),
    dict(name="NUL byte inside a name",
         ntf=tile(FEATURES[:4] + [b"11000003100005AB\0DE0%"] + FEATURES[5:]),
         message="Error reading NTF file at line 9" + ENDS_BEFORE_99, exit=1, state="none"),
    dict(name="NUL byte inside the section header",
         ntf=tile().replace(b"URBAN", b"UR\0AN"),
         message="Error reading NTF file at line 4" + ENDS_INSIDE, exit=1, state="none"),
    dict(name="random binary bytes", ntf=random_bytes(), message=NO_HEADER, exit=1,
         state="none"),
    dict(name="random binary bytes without NUL", ntf=random_bytes().replace(b"\0", b""),
         message=NO_HEADER, exit=1, state="none"),
    dict(name="origin beyond 32 bits", ntf=tile(x_origin=9876543210), message=None, exit=0,
         state="complete", check="far_origin"),
    dict(name="multiplier beyond 32 bits", ntf=tile(multiplier=9999999999), message=None, exit=0,
         state="complete"),
    dict(name="multiplier beyond the range of a double",
         ntf=tile(FEATURES[:4], multiplier=b"9.9e4000"),
         message="Error reading NTF file at line 6", exit=1, state="none"),
    dict(name="scale beyond 32 bits", ntf=tile(scale=999999999),
         message="Error reading NTF file at line 4: the survey scale 999999999 is not one of "
                 "1250, 2500 and 10000", exit=1, state="none"),
    dict(name="negative pair count",
         ntf=tile([FEATURES[0], geometry(b"-003", SQUARE)]),
         message=None, exit=0, state="complete", check="one_vertex"),
    dict(name="zero pair count",
         ntf=tile([FEATURES[0], geometry(b"0000", SQUARE)]),
         message=None, exit=0, state="complete", check="one_vertex"),
    dict(name="huge pair count",
         ntf=tile([FEATURES[0], geometry(b"9999", SQUARE)]),
         message="Error reading NTF file at line 6", exit=1, state="none"),
    dict(name="pair count larger than the record holds",
         ntf=tile([FEATURES[0], geometry(b"0004", SQUARE)]),
         message="Error reading NTF file at line 6", exit=1, state="none"),
    dict(name="pair count with a blank behind it",
         ntf=tile([FEATURES[0], geometry(b"003 ", SQUARE)]),
         message="Error reading NTF file at line 6", exit=1, state="none"),
    dict(name="CR-only line ends", ntf=tile(end=b"\r"), message=None, exit=0, state="complete",
         check="same_as_crlf"),
    dict(name="LF-only line ends", ntf=tile(end=b"\n"), message=None, exit=0, state="complete",
         check="same_as_crlf"),
    dict(name="name with bytes above 127",
         ntf=tile(FEATURES[:4] + [b"11000003100006Caf\xe9 \xff0%"] + FEATURES[5:]),
         message=None, exit=0, state="complete", check="high_bytes"),
    dict(name="feature code of control characters and bytes above 127",
         ntf=tile([b"23000001        \x01\x1a\t\xff0%", FEATURES[1],
                   b"15000002        \x01\x1a\t\xff0%", FEATURES[3]]),
         message=None, warning=MENDED_CODE % 6, exit=0, state="complete", check="odd_code"),
    dict(name="feature codes with characters no layer name may hold",
         ntf=tile([record for c in FORBIDDEN_IN_LAYER_NAMES
                   for record in (b"15000001        0" + bytes([c]) + b"010%",
                                  b"2100000110001000100000200 0%")]),
         message=None, warning=MENDED_CODE % 6, exit=0, state="complete",
         check="forbidden_characters"),
    dict(name="name whose length runs past its record",
         ntf=tile([b"11000001100010ABC0%", b"120001025000000%", b"2100000110001000100000200 0%",
                   b"11000002100003XYZ", b"120001025000000%", b"2100000210001000100000200 0%"]),
         message=None, exit=0, state="complete", check="name_end"),
    dict(name="scale outside the three", ntf=tile(scale=5000),
         message="Error reading NTF file at line 4: the survey scale 5000 is not one of 1250, "
                 "2500 and 10000", exit=1, state="none"),
    dict(name="two inputs of a batch writing one output", setup="same_output", ntf=tile(),
         message=None, exit=0, state="complete"),
    dict(name="scale beyond the range of a double", ntf=tile(scale=b"1e300    "),
         message="Error reading NTF file at line 4: the survey scale 1e300 is not one of "
                 "1250, 2500 and 10000", exit=1, state="none"),
    dict(name="output folder with a slash that does not exist", setup="missing_folder_slash",
         ntf=tile(), message="Cannot create DXF file {dxf}: no such folder", exit=1,
         state="none"),
    dict(name="merge into a folder that does not exist", setup="merge_missing_folder",
         ntf=tile(), message="Cannot create DXF file {dxf}: no such folder", at="dxf", exit=1,
         state="none"),
    dict(name="tile whose name holds a line feed", setup="line_feed_name",
         ntf=tile(trailer=False), message="Error reading NTF file at line 11" + ENDS_BEFORE_99,
         exit=1, state="none"),
    dict(name="larger drawing over one without room on a full disk",
         setup="full_tmpfs_drawing", ntf=tile(FEATURES * 40), previous=True,
         message="Error writing DXF file {dxf}: No space left on device", exit=1,
         state="previous", owner_kept=True),
    dict(name="read-only drawing", setup="readonly_drawing", ntf=tile(), previous=True,
         message="Cannot create DXF file {dxf}: Permission denied", exit=1, state="previous",
         owner_kept=True),
    # A file-size limit (prlimit --fsize) between the good tiles' drawings and the hostile
    # one's: a write past it fails with a message, never kills the process mid-way by SIGXFSZ.
    dict(name="file-size limit", ntf=tile(FEATURES * 400), fsize=128 << 10,
         message="Error writing DXF file {dxf}: File too large", exit=1, state="none"),
    dict(name="file-size limit over a good drawing", ntf=tile(FEATURES * 400), fsize=128 << 10,
         previous=True, message="Error writing DXF file {dxf}: File too large", exit=1,
         state="previous"),
    dict(name="file-size limit, drawing in a read-only folder", setup="readonly_folder_drawing",
         ntf=tile(FEATURES * 400), fsize=128 << 10, previous=True,
         message="Error writing DXF file {dxf}: File too large", exit=1, state="previous",
         owner_kept=True),
] + [
    # Where no replacement can be made beside the drawing, or it could not keep the drawing's
    # owner: a user's drawing in a folder of its own that is not the user's to write, root's
    # in a folder where nothing may be created, another owner's drawing in a shared folder.
    dict(name="%s, %s" % (what, where), setup=setup, ntf=ntf, previous=True, message=message,
         exit=exit, state=state, owner_kept=True)
    for setup, where in [("readonly_folder_drawing", "drawing in a read-only folder"),
                         ("immutable_folder_drawing", "root's drawing, nothing creatable"),
                         ("sticky_folder_drawing", "another's drawing in a shared folder")]
    for what, ntf, message, exit, state in [
        ("tile cut short", tile(trailer=False),
         "Error reading NTF file at line 11" + ENDS_BEFORE_99, 1, "previous"),
        ("unknown scale", tile(scale=5000), "Error reading NTF file at line 4: the survey "
         "scale 5000 is not one of 1250, 2500 and 10000", 1, "previous"),
        ("empty file", b"", NO_HEADER, 1, "previous"),
        ("good tile", tile(FEATURES[:2]), None, 0, "complete"),
    ]
]


# --- Running a case ---------------------------------------------------------------------------

class Run:
    """One case's files and command: inputs, the hostile input's paths, the batch's good
    tiles and where their drawings go."""

    def __init__(self, folder, case, ntf2dxf):
        self.ntf2dxf = ntf2dxf
        self.original = ntf2dxf
        self.folder = folder
        self.case = case
        self.out = os.path.join(folder, "out")
        os.mkdir(self.out)
        self.good = [self.write("good_a.ntf", tile()), self.write("good_b.ntf", tile(FEATURES[:2]))]
        self.ntf = os.path.join(folder, "bad.ntf")
        self.dxf = os.path.join(self.out, "bad.dxf")
        self.options = ["-o", self.out]
        self.user = None
        self.warning = None
        self.first = None  # an input translated before the hostile one into the same file
        self.mounted = None  # a file system mounted for the case, unmounted after it
        self.jobs = ["-j", "2"]
        self.after_previous = []  # what is done once the earlier drawing is in place
        self.cleanups = []  # what is undone after the case
        if case["ntf"] is not None:
            self.write("bad.ntf", case["ntf"])
        getattr(self, "setup_" + case.get("setup", "batch"))()

    def write(self, name, data):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def inputs(self):
        return [self.good[0], self.ntf, self.good[1]] if self.good else [self.ntf]

    def good_outputs(self):
        if "-o" in self.options and os.path.isdir(self.options[-1]) and len(self.inputs()) > 1:
            folder = self.options[-1]
            return [os.path.join(folder, os.path.basename(p)[:-4] + ".dxf") for p in self.good]
        return [p[:-4] + ".dxf" for p in self.good]

    # Setups: each says how the hostile input is handed over.
    def setup_batch(self):
        pass

    def setup_dev_full(self):
        self.good = []
        self.dxf = "/dev/full"
        self.options = ["-o", "/dev/full"]

    def setup_full_tmpfs(self):
        # A file system of 64 KiB holds less than a drawing's prologue. Mounting needs root and
        # a machine that allows it; elsewhere the case is skipped, saying why.
        self.good = []
        self.options = ["-o", self.dxf]
        result = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", self.out],
                                capture_output=True, text=True)
        if result.returncode != 0:
            raise PermissionError("cannot mount a small tmpfs: %s" % result.stderr.strip())
        self.mounted = self.out

    def setup_readonly_folder(self):
        # The good tiles write beside themselves; the hostile one into a folder it may not
        # write. Root writes anywhere, so the run drops to an ordinary user.
        locked = os.path.join(self.folder, "locked")
        os.mkdir(locked)
        self.ntf = os.path.join(locked, "bad.ntf")
        shutil.move(os.path.join(self.folder, "bad.ntf"), self.ntf)
        self.dxf = os.path.join(locked, "bad.dxf")
        self.options = []
        self.as_ordinary_user()
        os.chmod(locked, 0o555)

    def setup_missing_folder_slash(self):
        self.good = []
        self.dxf = os.path.join(self.out, "newdir") + "/"
        self.options = ["-o", self.dxf]

    def setup_merge_missing_folder(self):
        self.good = []
        self.dxf = os.path.join(self.out, "no", "site.dxf")
        self.options = ["--merge", "-o", self.dxf]
        self.jobs = []

    def setup_line_feed_name(self):
        self.ntf = os.path.join(self.folder, "bad\n.ntf")
        shutil.move(os.path.join(self.folder, "bad.ntf"), self.ntf)
        self.dxf = os.path.join(self.out, "bad\n.dxf")

    def setup_readonly_drawing(self):
        # The user's own drawing, mode 444, in a folder the user may write.
        self.good = []
        self.options = ["-o", self.dxf]
        self.as_ordinary_user()
        self.after_previous.append(lambda: self.give_to_user(self.dxf, 0o444))

    def drawing_in(self, name, mode):
        """The single drawing of the run, in a folder of its own that gets mode once the
        earlier drawing is in place."""
        folder = os.path.join(self.folder, name)
        os.mkdir(folder)
        self.good = []
        self.dxf = os.path.join(folder, "bad.dxf")
        self.options = ["-o", self.dxf]
        self.after_previous.append(lambda: os.chmod(folder, mode))
        self.cleanups.append(lambda: os.chmod(folder, 0o755))
        return folder

    def setup_full_tmpfs_drawing(self):
        # A file system of 72 KiB that just holds the earlier drawing, in a folder the user
        # may not write: the larger new drawing, written aside, finds no room for its copy
        # before a byte of the earlier one is touched.
        folder = self.drawing_in("small", 0o555)
        result = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=72k", "tmpfs", folder],
                                capture_output=True, text=True)
        if result.returncode != 0:
            raise PermissionError("cannot mount a small tmpfs: %s" % result.stderr.strip())
        self.mounted = folder
        self.as_ordinary_user()
        self.after_previous.insert(0, lambda: self.give_to_user(self.dxf, 0o644))

    def setup_readonly_folder_drawing(self):
        self.drawing_in("locked", 0o555)
        self.as_ordinary_user()
        self.after_previous.insert(0, lambda: self.give_to_user(self.dxf, 0o644))

    def setup_immutable_folder_drawing(self):
        # Root creates files anywhere but in a folder marked immutable, whose files it may
        # still write: the failure of the temporary file beside the drawing, made for root.
        if os.geteuid() != 0:
            raise PermissionError("only root can mark a folder immutable")
        folder = self.drawing_in("immutable", 0o755)
        probe = subprocess.run(["chattr", "+i", folder], capture_output=True, text=True)
        subprocess.run(["chattr", "-i", folder], capture_output=True)
        if probe.returncode != 0:
            raise PermissionError("cannot mark a folder immutable: %s" % probe.stderr.strip())
        self.after_previous.append(lambda: subprocess.run(["chattr", "+i", folder], check=True))
        self.cleanups.insert(0, lambda: subprocess.run(["chattr", "-i", folder]))

    def setup_sticky_folder_drawing(self):
        # A shared folder (mode 1777) and a drawing of root's that anyone may write; the user
        # may not take its name away, nor make a replacement of root's.
        if os.geteuid() != 0:
            raise PermissionError("a drawing of another owner needs root to set up")
        self.drawing_in("shared", 0o1777)
        self.as_ordinary_user()
        self.after_previous.append(lambda: os.chmod(self.dxf, 0o666))

    def give_to_user(self, path, mode):
        if self.user is not None:
            os.chown(path, self.user, self.user)
        os.chmod(path, mode)

    def setup_output_folder(self):
        self.good = []
        self.dxf = self.out
        self.options = ["-o", self.out]

    def setup_missing_folder(self):
        self.good = []
        self.dxf = os.path.join(self.out, "no", "such", "bad.dxf")
        self.options = ["-o", self.dxf]

    def setup_under_file(self):
        self.dxf = os.path.join(self.good[0], "bad.dxf")
        self.good = []
        self.options = ["-o", self.dxf]

    def setup_missing(self):
        self.ntf = os.path.join(self.folder, "missing.ntf")
        self.dxf = os.path.join(self.out, "missing.dxf")

    def setup_unreadable(self):
        self.as_ordinary_user()
        os.chmod(self.ntf, 0)

    def setup_folder(self):
        self.ntf = os.path.join(self.folder, "folder.ntf")
        os.mkdir(self.ntf)
        self.dxf = os.path.join(self.out, "folder.dxf")

    def setup_output_is_input(self):
        self.good = []
        self.dxf = self.ntf
        self.options = ["-o", self.ntf]

    def setup_output_links_to_input(self):
        self.good = []
        self.dxf = os.path.join(self.out, "link.dxf")
        os.symlink(self.ntf, self.dxf)
        self.options = ["-o", self.dxf]

    def setup_output_hardlinks_input(self):
        self.good = []
        self.dxf = os.path.join(self.out, "hard.dxf")
        os.link(self.ntf, self.dxf)
        self.options = ["-o", self.dxf]

    def setup_batch_output_is_input(self):
        # An input named like an output: the batch names its DXF file after it, in its folder.
        self.ntf = os.path.join(self.out, "bad.dxf")
        shutil.move(os.path.join(self.folder, "bad.ntf"), self.ntf)
        self.dxf = self.ntf

    def setup_huge_line(self):
        # A line of 100 MB without a line end, written in pieces to keep the test small.
        with open(self.ntf, "ab") as f:
            piece = b"A" * (1 << 20)
            for _ in range(100):
                f.write(piece)

    def setup_same_output(self):
        # Two inputs of one base name from two folders, two workers: they are translated one
        # after the other in list order and the second one's drawing stays.
        other = os.path.join(self.folder, "other")
        os.mkdir(other)
        self.first = os.path.join(other, "bad.ntf")
        with open(self.first, "wb") as f:
            f.write(tile(FEATURES[:2]))
        self.good = []
        self.options = ["-j", "2", "-o", self.out]
        self.warning = ("ntf2dxf: warning: %s, %s all write %s; they are translated in this "
                        "order and the last one wins" % (self.first, self.ntf, self.dxf))

    def all_inputs(self):
        return ([self.first] if self.first else []) + self.inputs()

    def as_ordinary_user(self):
        """Permissions bind root only when it gives them up: the run then drops to nobody, and
        everything but the locked file or folder is opened to it."""
        if os.geteuid() != 0:
            return
        self.user = NOBODY
        for path in [self.folder, self.out, *self.good, self.ntf]:
            if os.path.exists(path):
                os.chmod(path, 0o777 if os.path.isdir(path) else 0o644)
        # The program runs from the case's own folder, which the user may read, whatever the
        # folders of the build; the folders above the test's own must be open to it too.
        self.ntf2dxf = os.path.join(self.folder, "ntf2dxf")
        shutil.copy(self.original, self.ntf2dxf)
        os.chmod(self.ntf2dxf, 0o755)
        probe_tile = self.write("probe.ntf", tile())
        os.chmod(probe_tile, 0o644)
        try:
            probe = subprocess.run([self.ntf2dxf, "-q", "-o", "/dev/null", probe_tile],
                                   capture_output=True, preexec_fn=drop_to_nobody, timeout=120)
        except (OSError, subprocess.SubprocessError) as error:
            raise PermissionError("root cannot run ntf2dxf as an ordinary user: %s" % error)
        if probe.returncode != 0:
            raise PermissionError("an ordinary user cannot translate here: %r" % probe.stderr)

    def command(self, ntf2dxf):
        return [ntf2dxf, "-q", *self.jobs, *self.options, *self.all_inputs()]

    def run(self, ntf2dxf):
        program = self.ntf2dxf if self.user is not None else ntf2dxf
        fsize = self.case.get("fsize")

        def prepare():
            if fsize is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (fsize, fsize))
            if self.user is not None:
                drop_to_nobody()

        return subprocess.run(self.command(program), capture_output=True, timeout=600,
                              preexec_fn=prepare if fsize is not None or self.user else None)


def one_line(text):
    """A message as ntf2dxf prints it: control characters as C escapes."""
    named = {"\n": "\\n", "\r": "\\r", "\t": "\\t"}
    return "".join(named.get(c, "\\x%02x" % ord(c)) if ord(c) < 32 or ord(c) == 127 else c
                   for c in text)


def drop_to_nobody():
    os.setgid(NOBODY)
    os.setuid(NOBODY)


def checksums(paths):
    sums = {}
    for path in paths:
        if os.path.isfile(path):
            with open(path, "rb") as f:
                sums[path] = hashlib.sha256(f.read()).hexdigest()
    return sums


def dxf_state(path):
    if not os.path.exists(path):
        return "none"
    with open(path, "rb") as f:
        data = f.read()
    if data == b"":
        return "empty"
    if data == TRAILER:
        return "trailer"
    if data.startswith(b"  0\r\nSECTION\r\n  2\r\nHEADER\r\n") and data.endswith(TRAILER):
        return "complete"
    if data.startswith(b"  0\r\nSECTION\r\n"):
        return "partial" if b"\r\nEOF\r\n" not in data else "broken"
    return "unknown"


def reference_dxf(ntf2dxf, folder, ntf_bytes):
    """The drawing of a tile translated alone, for cases whose output must equal it."""
    ntf = os.path.join(folder, "reference.ntf")
    with open(ntf, "wb") as f:
        f.write(ntf_bytes)
    dxf = os.path.join(folder, "reference.dxf")
    status, errors = dxf_check.translate(ntf2dxf, ntf, dxf)
    assert status == 0, errors
    with open(dxf, "rb") as f:
        return f.read()


def check_complete(run, case, doc, ntf2dxf, failures):
    """The extra checks of cases that give a whole drawing."""
    where = case["name"]
    check = case.get("check")
    with open(run.dxf, "rb") as f:
        data = f.read()
    entities = list(doc.modelspace())
    if check == "same_as_crlf":
        failures.check(data == reference_dxf(ntf2dxf, run.folder, tile()),
                       "%s: drawing differs from the one of CR LF line ends" % where)
    elif check == "same_output":
        failures.check(data == reference_dxf(ntf2dxf, run.folder, case["ntf"]),
                       "%s: the last input of the list does not win" % where)
    elif check == "one_vertex":
        vertices = [list(e.vertices) for e in entities if e.dxftype() == "POLYLINE"]
        failures.check([len(v) for v in vertices] == [1],
                       "%s: polyline vertices %s, not one" % (where, [len(v) for v in vertices]))
    elif check == "far_origin":
        first = entities[0].vertices[0].dxf.location
        failures.check((first.x, first.y) == (9876543210.0, 180000.0),
                       "%s: first vertex at %s" % (where, first))
    elif check == "odd_code":
        layers = [e.dxf.layer for e in entities]
        failures.check(layers == ["G801___\xff".encode("latin-1").decode("cp1252")] * 2,
                       "%s: layers read back %r" % (where, layers))
    elif check == "forbidden_characters":
        layers = [e.dxf.layer for e in entities]
        failures.check(layers == ["G8010_01"] * len(FORBIDDEN_IN_LAYER_NAMES),
                       "%s: layers read back %r" % (where, layers))
    elif check == "name_end":
        # The end mark is never part of a name; a record without one is cut nowhere.
        texts = [e.dxf.text for e in entities if e.dxftype() == "TEXT"]
        failures.check(texts == ["ABC", "XYZ"], "%s: texts read back %r" % (where, texts))
    elif check == "high_bytes":
        texts = [e.dxf.text for e in entities if e.dxftype() == "TEXT"]
        failures.check(texts == [b"Caf\xe9 \xff".decode("cp1252")],
                       "%s: texts read back %r" % (where, texts))
        failures.check(b"\r\nCaf\xe9 \xff\r\n" in data, "%s: bytes of the name changed" % where)
    failures.check(len(entities) > 0, "%s: no entities" % where)


def run_case(ntf2dxf, case, failures):
    where = case["name"]
    with dxf_check.temp_folder() as folder:
        os.chmod(folder, 0o755)
        try:
            run = Run(folder, case, ntf2dxf)
        except PermissionError as error:
            print("SKIPPED: %s: %s" % (where, error))
            return
        if case.get("setup") == "same_output":
            case = dict(case, check="same_output")
        try:
            check_run(run, case, ntf2dxf, failures)
        finally:
            if run.mounted:
                subprocess.run(["umount", run.mounted], check=False)
            for cleanup in run.cleanups:
                cleanup()


def check_run(run, case, ntf2dxf, failures):
    where = case["name"]
    inputs = run.all_inputs()
    before = checksums(inputs)
    previous = None
    if case.get("previous"):
        previous = reference_dxf(ntf2dxf, run.folder, tile())
        os.remove(os.path.join(run.folder, "reference.dxf"))
        os.remove(os.path.join(run.folder, "reference.ntf"))
        with open(run.dxf, "wb") as f:
            f.write(previous)
    for step in run.after_previous:
        step()
    earlier = os.stat(run.dxf) if case.get("owner_kept") else None
    try:
        result = run.run(ntf2dxf)
    except subprocess.SubprocessError as error:
        failures.check(False, "%s: %s" % (where, error))
        return
    after = checksums(inputs)
    failures.check(before == after, "%s: an input changed" % where)
    failures.check(set(before) == {p for p in inputs if os.path.isfile(p)},
                   "%s: an input vanished" % where)

    expected = []
    if run.warning:
        expected.append(run.warning)
    if case.get("warning"):
        expected.append(case["warning"].format(ntf=run.ntf))
    messages = case["message"] or []
    at = run.dxf if case.get("at") == "dxf" else run.ntf
    for message in [messages] if isinstance(messages, str) else messages:
        expected.append(one_line("%s: %s" % (at, message.format(ntf=run.ntf, dxf=run.dxf))))
    lines = result.stderr.decode("utf-8", "replace").splitlines()
    failures.check(lines == expected, "%s: stderr %r, not %r" % (where, lines[:5], expected))
    failures.check(result.returncode == case["exit"],
                   "%s: exit status %d, not %d" % (where, result.returncode, case["exit"]))

    if case["state"] == "previous":
        with open(run.dxf, "rb") as f:
            failures.check(f.read() == previous, "%s: the earlier drawing changed" % where)
    elif case["state"] not in (None, "input"):
        state = dxf_state(run.dxf)
        failures.check(state == case["state"],
                       "%s: DXF file is %s, not %s" % (where, state, case["state"]))
        if state == "complete":
            doc = dxf_check.read_strict(run.dxf, failures)
            if doc is not None:
                check_complete(run, case, doc, ntf2dxf, failures)
    if earlier is not None:
        now = os.stat(run.dxf)
        failures.check((now.st_ino, now.st_uid, now.st_gid, now.st_mode)
                       == (earlier.st_ino, earlier.st_uid, earlier.st_gid, earlier.st_mode),
                       "%s: the drawing is no longer the same file of the same owner and mode"
                       % where)
    leftovers = [name for _, _, names in os.walk(run.folder) for name in names
                 if name.endswith(".part")]
    failures.check(not leftovers, "%s: temporary files left: %s" % (where, leftovers))
    for good in run.good_outputs() if run.good else []:
        failures.check(dxf_state(good) == "complete",
                       "%s: %s of the batch not translated" % (where, good))
        if dxf_state(good) == "complete":
            dxf_check.read_strict(good, failures)
    print("%-55s exit %d  %s" % (where, result.returncode, " | ".join(lines) or "-"))


def main():
    args = dxf_check.arguments()
    failures = dxf_check.Failures()
    for case in CASES:
        run_case(args.ntf2dxf, case, failures)
    return failures.finish()


if __name__ == "__main__":
    sys.exit(main())
