"""Interrupted runs and outputs that are no plain files, through ntf2dxf: SIGINT and SIGTERM
mid-way through a large tile, or through the writing of a merged drawing, leave neither a
drawing nor a temporary file and end the process by that signal; a new drawing takes the mode a plain create gives, a replaced one keeps its
own; devices and pipes are written straight through."""
import glob
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import dxf_check  # noqa: E402
from test_faults import FEATURES, section_header  # noqa: E402


def large_tile(path, megabytes):
    """A tile of about this many megabytes, its features repeated, written in pieces."""
    body = b"".join(record + b"\r\n" for record in FEATURES)
    with open(path, "wb") as f:
        f.write(b"01LARGE TILE\r\n" + section_header())
        for _ in range(megabytes * (1 << 20) // len(body)):
            f.write(body)
        f.write(b"99END OF TRANSFER\r\n")


def interrupt(ntf2dxf, folder, ntf, sig, failures, options=()):
    """Starts a translation, waits until its temporary file has grown past some megabytes,
    then sends the signal. A merge fills its temporary file last, from its scratch file."""
    dxf = os.path.join(folder, "large.dxf")
    process = subprocess.Popen([ntf2dxf, "-q", *options, "-o", dxf, ntf],
                               stderr=subprocess.PIPE)
    grown = 0
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and process.poll() is None:
        for part in glob.glob(dxf + ".*.part"):
            try:
                grown = os.path.getsize(part)
            except OSError:
                pass
        if grown > 8 << 20:
            break
        time.sleep(0.002)
    still_running = process.poll() is None
    process.send_signal(sig)
    process.wait(timeout=60)
    name = " ".join([signal.Signals(sig).name, *options])
    failures.check(still_running and grown > 8 << 20,
                   "%s: the run was not caught mid-way (%d bytes written)" % (name, grown))
    failures.check(process.returncode == -sig,
                   "%s: ended with %d, not by the signal" % (name, process.returncode))
    left = sorted(os.listdir(folder))
    failures.check(left == ["large.ntf"], "%s: left behind %s" % (name, left))
    print("%-8s after %5.1f MB written: exit by signal %d, folder holds %s"
          % (name, grown / (1 << 20), -process.returncode, left))


def modes(ntf2dxf, folder, tile, failures):
    old = os.umask(0o027)
    try:
        fresh = os.path.join(folder, "fresh.dxf")
        status, errors = dxf_check.translate(ntf2dxf, tile, fresh)
        mode = os.stat(fresh).st_mode & 0o777
        failures.check(status == 0 and mode == 0o640,
                       "a new drawing has mode %o under umask 027, not 640" % mode)
        kept = os.path.join(folder, "kept.dxf")
        with open(kept, "wb") as f:
            f.write(b"earlier")
        os.chmod(kept, 0o604)
        dxf_check.translate(ntf2dxf, tile, kept)
        mode = os.stat(kept).st_mode & 0o777
        failures.check(mode == 0o604, "a replaced drawing has mode %o, not 604" % mode)
        with open(kept, "rb") as f:
            failures.check(f.read() != b"earlier", "the drawing was not replaced")
    finally:
        os.umask(old)


def devices(ntf2dxf, tile, failures):
    reference = subprocess.run([ntf2dxf, "-q", "-o", "/dev/stdout", tile], capture_output=True)
    failures.check(reference.returncode == 0 and reference.stdout.endswith(b"EOF\r\n"),
                   "-o /dev/stdout into a pipe: exit %d, %d bytes"
                   % (reference.returncode, len(reference.stdout)))
    null = subprocess.run([ntf2dxf, "-q", "-o", "/dev/null", tile], capture_output=True)
    failures.check(null.returncode == 0 and os.path.exists("/dev/null")
                   and not os.path.isfile("/dev/null"), "-o /dev/null: exit %d" % null.returncode)


def main():
    args = dxf_check.arguments()
    failures = dxf_check.Failures()
    tile = os.path.join(args.examples, "tq3080sw.ntf")
    with dxf_check.temp_folder() as folder:
        modes(args.ntf2dxf, folder, tile, failures)
    devices(args.ntf2dxf, tile, failures)
    with dxf_check.temp_folder() as folder:
        ntf = os.path.join(folder, "large.ntf")
        large_tile(ntf, 100)
        for sig in (signal.SIGINT, signal.SIGTERM):
            interrupt(args.ntf2dxf, folder, ntf, sig, failures)
        interrupt(args.ntf2dxf, folder, ntf, signal.SIGINT, failures, ("--merge",))
    return failures.finish()


if __name__ == "__main__":
    sys.exit(main())
