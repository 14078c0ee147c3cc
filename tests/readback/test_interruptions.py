"""Interrupted runs and outputs that are no plain files, through ntf2dxf: SIGINT and SIGTERM
mid-way through a large tile, or through the writing of a merged drawing, leave neither a
drawing nor a temporary file and end the process by that signal; a new drawing takes the mode a
plain create gives, a replaced one keeps its own; devices and pipes are written straight
through. The first signal ends a wait for a pipe and endless input, which is read in a few
megabytes, as is a header after tens of megabytes under --box; two signals at once leave
no temporary file however many jobs run; a drawing in a folder where no replacement can be
made stays byte for byte through every signal, and two writers leave one whole drawing.

ntf2dxf is started from Python, not as a background job of a shell, which would start it with
SIGINT ignored."""
import filecmp
import glob
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import threading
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


SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)


def ended_by(process, sig, name, failures, patience=5):
    """Sends the signal and checks the process ends by it; a process that ignores the first
    signal is still running long after."""
    start = time.monotonic()
    process.send_signal(sig)
    try:
        process.wait(timeout=patience)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        failures.check(False, "%s: still running %d s after %s" % (name, patience, sig.name))
        return
    failures.check(process.returncode == -sig, "%s: ended with %d after %s, not by it"
                   % (name, process.returncode, sig.name))
    print("%-45s ended by %s after %.2f s" % (name, sig.name, time.monotonic() - start))


def waits(ntf2dxf, folder, failures):
    """A pipe that nothing writes, a pipe that nothing reads and endless input."""
    tile = os.path.join(folder, "tile.ntf")
    large_tile(tile, 1)
    for sig in SIGNALS:
        fifo = os.path.join(folder, "fifo")
        os.mkfifo(fifo)
        cases = [("tile from a pipe that nothing writes", ["-o", fifo + ".dxf", fifo], None),
                 ("drawing to a pipe that nothing reads", ["-o", fifo, tile], None),
                 ("endless input", ["-o", os.path.join(folder, "endless.dxf"), "/dev/stdin"],
                  subprocess.PIPE)]
        for name, arguments, stdin in cases:
            process = subprocess.Popen([ntf2dxf, "-q", *arguments], stdin=stdin,
                                       stderr=subprocess.PIPE)
            feeder = None
            if stdin is not None:
                feeder = threading.Thread(target=feed_endlessly, args=(process.stdin,))
                feeder.start()
            time.sleep(0.3)
            ended_by(process, sig, name, failures)
            if feeder is not None:
                feeder.join()
            left = sorted(os.listdir(folder))
            failures.check(left == ["fifo", "tile.ntf"], "%s: left behind %s" % (name, left))
        os.remove(fifo)


def feed_endlessly(pipe):
    line = b"90ABCDEFGH0%\r\n" * 4096
    try:
        while True:
            pipe.write(line)
    except (BrokenPipeError, ValueError, OSError):
        pass


def built_with_address_sanitizer(ntf2dxf):
    """AddressSanitizer reserves terabytes of address space at start, so no program built with
    it runs under a limit of address space at all."""
    with open(ntf2dxf, "rb") as f:
        return b"__asan_init" in f.read()


def peak_memory_kb(pid):
    """The most resident memory the process has had, from the kernel's account of it."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def limited_address_space(megabytes):
    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (megabytes << 20, megabytes << 20))
    return limit


def bounded_memory(ntf2dxf, folder, failures):
    """A tile is read in pieces: endless input and a header after tens of megabytes of other
    lines are read in the same few megabytes, under a limit of address space that a tile held
    whole would break."""
    if built_with_address_sanitizer(ntf2dxf):
        print("%-45s skipped: built with AddressSanitizer, which cannot start under a limit "
              "of address space" % "reading under a memory limit")
        return
    dxf = os.path.join(folder, "endless.dxf")
    process = subprocess.Popen([ntf2dxf, "-q", "-j", "1", "-o", dxf, "/dev/stdin"],
                               stdin=subprocess.PIPE, stderr=subprocess.PIPE,
                               preexec_fn=limited_address_space(400))
    feeder = threading.Thread(target=feed_endlessly, args=(process.stdin,))
    feeder.start()
    time.sleep(3)
    running = process.poll() is None
    peak = peak_memory_kb(process.pid) if running else 0
    if not running:
        failures.check(False, "endless input: ended by itself (%r)" % process.stderr.read())
        feeder.join()
        return
    failures.check(peak < 16 << 10, "endless input: %d kB of memory after 3 s" % peak)
    ended_by(process, signal.SIGTERM, "endless input under a memory limit", failures)
    feeder.join()
    failures.check(os.listdir(folder) == [], "endless input: left %s" % os.listdir(folder))
    print("%-45s %.1f MB of memory after 3 s" % ("endless input under a memory limit",
                                                   peak / 1024))

    # The header after 64 MB of lines: held whole, or read further eight times as far each time,
    # such a tile takes hundreds of megabytes.
    tile = os.path.join(folder, "late.ntf")
    comments = b"".join(b"90COMMENT LINE %06d OF A LONG PREAMBLE BEFORE THE HEADER0%%\r\n" % i
                        for i in range(4096))
    with open(tile, "wb") as f:
        f.write(b"01LATE HEADER\r\n")
        for _ in range((64 << 20) // len(comments)):
            f.write(comments)
        f.write(section_header())
        f.write(b"".join(record + b"\r\n" for record in FEATURES))
        f.write(b"99END OF TRANSFER\r\n")
    out = os.path.join(folder, "out")
    os.mkdir(out)
    result = subprocess.run([ntf2dxf, "-q", "-j", "1", "--box", "530100,180100,530200,180200",
                             "-o", out, tile], stderr=subprocess.PIPE,
                            preexec_fn=limited_address_space(256))
    failures.check(result.returncode == 0 and result.stderr == b"",
                   "late header under --box: exit %d, %r" % (result.returncode, result.stderr))
    whole = os.path.join(folder, "whole.dxf")
    subprocess.run([ntf2dxf, "-q", "-o", whole, tile], check=True)
    drawn = os.path.join(out, "late.dxf")
    failures.check(os.path.exists(drawn) and filecmp.cmp(drawn, whole, shallow=False),
                   "late header under --box: the drawing is not the tile's own")
    print("%-45s exit %d under a limit of 256 MB of address space"
          % ("header after 64 MB of lines, --box", result.returncode))


def double_signals(ntf2dxf, folder, failures, runs=20, jobs=100):
    """Many jobs, two signals a moment apart while their temporary files come and go: no
    temporary file may stay. (That a handler knows of more temporary files than a run of this
    machine keeps open at once is checked in output_file_test.)"""
    tiles = os.path.join(folder, "tiles")
    out = os.path.join(folder, "out")
    os.mkdir(tiles)
    os.mkdir(out)
    first = os.path.join(tiles, "t000.ntf")
    large_tile(first, 1)
    for i in range(1, jobs + 20):
        os.link(first, os.path.join(tiles, "t%03d.ntf" % i))
    inputs = sorted(glob.glob(os.path.join(tiles, "*.ntf")))
    left_in = 0
    for run in range(runs):
        for name in os.listdir(out):
            os.remove(os.path.join(out, name))
        process = subprocess.Popen([ntf2dxf, "-q", "-j", str(jobs), "-o", out, *inputs],
                                   stderr=subprocess.PIPE)
        deadline = time.monotonic() + 30
        while (time.monotonic() < deadline and process.poll() is None
               and len(glob.glob(os.path.join(out, "*.part"))) < 8):
            time.sleep(0.005)
        parts = len(glob.glob(os.path.join(out, "*.part")))
        first_signal, second_signal = SIGNALS[run % 3], SIGNALS[(run + 1) % 3]
        process.send_signal(first_signal)
        time.sleep(0.001 * (run % 4))
        process.send_signal(second_signal)
        _, errors = process.communicate(timeout=60)
        left = glob.glob(os.path.join(out, "*.part"))
        if left:
            left_in += 1
        failures.check(not left, "two signals, run %d (%d temporary files at the first): %d "
                       "left" % (run, parts, len(left)))
        # A tile that was stopped, or whose drawing the second signal removed, is no failure.
        failures.check(errors == b"", "two signals, run %d: said %r" % (run, errors[:300]))
        failures.check(process.returncode in (-first_signal, -second_signal),
                       "two signals, run %d: exit %d" % (run, process.returncode))
    print("%-45s %d runs of -j %d, temporary files left in %d" % ("two signals a moment apart",
                                                                  runs, jobs, left_in))


def deep_double_signals(ntf2dxf, folder, failures, runs=10, jobs=100):
    """Two signals a moment apart while the drawings go to a folder whose absolute path is
    longer than 4,096 characters, reached by a short relative path from the working folder:
    no temporary file may stay there either."""
    tiles = os.path.join(folder, "tiles")
    os.mkdir(tiles)
    first = os.path.join(tiles, "t000.ntf")
    large_tile(first, 1)
    for i in range(1, jobs + 20):
        os.link(first, os.path.join(tiles, "t%03d.ntf" % i))
    inputs = sorted(glob.glob(os.path.join(tiles, "*.ntf")))
    level = "d" * 200
    deep = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    depth = 0
    while len(folder) + depth * (len(level) + 1) < 4200:
        os.mkdir(level, dir_fd=deep)
        inner = os.open(level, os.O_RDONLY | os.O_DIRECTORY, dir_fd=deep)
        os.close(deep)
        deep, depth = inner, depth + 1
    os.mkdir("out", dir_fd=deep)
    out = os.open("out", os.O_RDONLY | os.O_DIRECTORY, dir_fd=deep)
    left_in = 0
    try:
        for run in range(runs):
            for name in os.listdir(out):
                os.remove(name, dir_fd=out)
            process = subprocess.Popen([os.path.abspath(ntf2dxf), "-q", "-j", str(jobs), "-o",
                                        "out", *inputs],
                                       stderr=subprocess.PIPE, preexec_fn=lambda: os.fchdir(deep))
            deadline = time.monotonic() + 30
            while (time.monotonic() < deadline and process.poll() is None
                   and sum(n.endswith(".part") for n in os.listdir(out)) < 8):
                time.sleep(0.005)
            first_signal, second_signal = SIGNALS[run % 3], SIGNALS[(run + 1) % 3]
            process.send_signal(first_signal)
            time.sleep(0.001 * (run % 4))
            process.send_signal(second_signal)
            _, errors = process.communicate(timeout=60)
            left = [n for n in os.listdir(out) if n.endswith(".part")]
            if left:
                left_in += 1
            failures.check(not left, "two signals, path of %d characters, run %d: %d left"
                           % (len(folder) + depth * 201 + 4, run, len(left)))
            failures.check(errors == b"", "two signals, long path, run %d: said %r"
                           % (run, errors[:300]))
    finally:
        os.close(out)
        os.close(deep)
    print("%-45s %d runs of -j %d, temporary files left in %d"
          % ("two signals, a path of %d characters" % (len(folder) + depth * 201 + 4), runs,
             jobs, left_in))


def too_many_workers(ntf2dxf, failures, jobs=100):
    """-j 100 where the system allows fewer threads (a limit of processes, or of address space):
    one line says so, and the job goes on with the workers that started, every drawing made.
    Root runs it as nobody, whom the limit of processes binds. Each tile comes through a pipe
    that is filled only once the last worker has been asked for, so no worker can finish its
    tiles and make room for another first, however slowly the system starts them."""
    if os.geteuid() != 0:
        print("SKIPPED: workers the system will not start: only root can run as a user whom "
              "the limit binds alone")
        return
    limits = [("processes", resource.RLIMIT_NPROC, 50)]
    if not built_with_address_sanitizer(ntf2dxf):
        limits.append(("address space", resource.RLIMIT_AS, 400 << 20))
    with dxf_check.temp_folder() as folder:
        os.chmod(folder, 0o755)
        program = os.path.join(folder, "ntf2dxf")
        shutil.copy(ntf2dxf, program)
        os.chmod(program, 0o755)
        tiles = os.path.join(folder, "tiles")
        out = os.path.join(folder, "out")
        os.mkdir(tiles)
        os.mkdir(out)
        os.chmod(out, 0o777)
        large = os.path.join(folder, "large.ntf")
        large_tile(large, 1)
        with open(large, "rb") as f:
            content = f.read()
        inputs = []
        for i in range(jobs + 20):
            pipe = os.path.join(tiles, "t%03d.ntf" % i)
            os.mkfifo(pipe)
            os.chmod(pipe, 0o644)
            inputs.append(pipe)
        errors_path = os.path.join(folder, "errors")
        for what, limit, value in limits:
            for name in os.listdir(out):
                os.remove(os.path.join(out, name))

            def limited():
                as_user(65534)()
                resource.setrlimit(limit, (value, value))

            with open(errors_path, "wb") as errors:
                process = subprocess.Popen([program, "-q", "-j", str(jobs), "-o", out, *inputs],
                                           stderr=errors, preexec_fn=limited)
            all_started = wait_for_workers(process, errors_path, jobs)
            feeders = [threading.Thread(target=feed_pipe, args=(process, pipe, content))
                       for pipe in inputs]
            for feeder in feeders:
                feeder.start()
            try:
                process.wait(timeout=300)
            finally:
                if process.poll() is None:
                    process.kill()
                    process.wait()
                for feeder in feeders:
                    feeder.join()
            with open(errors_path, "rb") as f:
                lines = f.read().decode("utf-8", "replace").splitlines()
            made = sorted(os.listdir(out))
            if all_started and not lines and process.returncode == 0:
                # Not every system holds a user to these limits: there every worker starts.
                print("SKIPPED: -j %d under a limit of %s: the system here started every "
                      "worker; %d drawings of %d tiles" % (jobs, what, len(made), len(inputs)))
                failures.check(len(made) == len(inputs), "a limit of %s: %d drawings of %d"
                               % (what, len(made), len(inputs)))
                continue
            expected = "ntf2dxf: cannot start %d workers: the system allows no more threads; " \
                       "going on with " % jobs
            said = [line for line in lines if line.startswith("ntf2dxf: cannot start ")]
            others = [line for line in lines if line not in said]
            failures.check(len(said) == 1 and said[0].startswith(expected),
                           "a limit of %s: said %r" % (what, said[:5]))
            if limit == resource.RLIMIT_NPROC:
                failures.check(not others and process.returncode == 0,
                               "a limit of %s: exit %d, said %r"
                               % (what, process.returncode, others[:5]))
                failures.check(len(made) == len(inputs), "a limit of %s: %d drawings of %d"
                               % (what, len(made), len(inputs)))
            else:
                # The stacks of the workers take much of the room, and a worker that finds none
                # left for a tile fails it in one line of our own, even before the last worker
                # is asked for.
                failed = [line for line in others
                          if not re.fullmatch(r"(\S+): not enough memory to (read \1 after \d+ "
                                              r"MB|translate \1)", line)]
                failures.check(not failed and process.returncode == (1 if others else 0),
                               "a limit of %s: exit %d, said %r"
                               % (what, process.returncode, failed[:5]))
                failures.check(len(made) == len(inputs) - len(others),
                               "a limit of %s: %d drawings for %d tiles, %d failed"
                               % (what, len(made), len(inputs), len(others)))
            failures.check(all(n.endswith(".dxf") for n in made), "a limit of %s: left %s"
                           % (what, [n for n in made if not n.endswith(".dxf")]))
            print("%-45s %s; %d drawings of %d tiles"
                  % ("-j %d under a limit of %s" % (jobs, what), said[0] if said else "-",
                     len(made), len(inputs)))


def wait_for_workers(process, errors_path, jobs):
    """Waits until the program has said that it cannot start all its workers, or has them all
    running beside its own thread; returns whether they all started."""
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and process.poll() is None:
        with open(errors_path, "rb") as f:
            if b"ntf2dxf: cannot start " in f.read():
                return False
        try:
            with open("/proc/%d/status" % process.pid) as f:
                threads = int(re.search(r"^Threads:\s*(\d+)", f.read(), re.M).group(1))
        except (OSError, AttributeError):
            threads = 0
        if threads > jobs:
            return True
        time.sleep(0.01)
    return False


def feed_pipe(process, pipe, content):
    """Writes a tile into its pipe once a worker opens it, unless the program ends first; a
    worker that gives the tile up midway only ends the writing."""
    while process.poll() is None:
        try:
            fd = os.open(pipe, os.O_WRONLY | os.O_NONBLOCK)
        except OSError:  # no reader yet
            time.sleep(0.01)
            continue
        os.set_blocking(fd, True)
        try:
            with os.fdopen(fd, "wb") as f:
                f.write(content)
        except BrokenPipeError:
            pass
        return


def as_user(uid):
    def drop():
        os.setgroups([])
        os.setgid(uid)
        os.setuid(uid)
    return drop


def without_room(ntf2dxf, examples, failures):
    """A drawing of the user in a folder where the user can create nothing: a failure, a stop
    and every signal leave the earlier drawing byte for byte, a whole new one replaces it, and
    of two writers at once one whole drawing stays. Root runs it as nobody, from a folder of
    its own that nobody may read."""
    uid = 65534 if os.geteuid() == 0 else None
    with dxf_check.temp_folder() as folder:
        os.chmod(folder, 0o755)
        program = os.path.join(folder, "ntf2dxf")
        shutil.copy(ntf2dxf, program)
        os.chmod(program, 0o755)
        large = os.path.join(folder, "large.ntf")
        large_tile(large, 30)
        small = os.path.join(folder, "small.ntf")
        shutil.copy(os.path.join(examples, "tq3080sw.ntf"), small)
        for path in (large, small):
            os.chmod(path, 0o644)
        drawings = {}
        for name, tile in (("large", large), ("small", small)):
            reference = os.path.join(folder, name + ".dxf")
            status, errors = dxf_check.translate(ntf2dxf, tile, reference)
            failures.check(status == 0, "reference drawing of %s: %s" % (name, errors))
            with open(reference, "rb") as f:
                drawings[name] = f.read()
            os.remove(reference)
        locked = os.path.join(folder, "locked")
        os.mkdir(locked)
        dxf = os.path.join(locked, "site.dxf")
        with open(dxf, "wb") as f:
            f.write(drawings["small"])
        if uid is not None:
            os.chown(dxf, uid, uid)
        os.chmod(locked, 0o555)
        run_as = as_user(uid) if uid is not None else None
        probe = subprocess.run([program, "-q", "-o", "/dev/null", small], capture_output=True,
                               preexec_fn=run_as)
        if probe.returncode != 0:
            print("SKIPPED: a drawing without room: the user cannot run ntf2dxf here: %r"
                  % probe.stderr)
            return
        try:
            without_room_runs(program, large, small, dxf, drawings, run_as, failures)
        finally:
            os.chmod(locked, 0o755)


def without_room_runs(program, large, small, dxf, drawings, run_as, failures):
    def unchanged(name):
        with open(dxf, "rb") as f:
            failures.check(f.read() == drawings["small"], "%s: the earlier drawing changed" % name)
        failures.check(os.listdir(os.path.dirname(dxf)) == ["site.dxf"],
                       "%s: left %s" % (name, os.listdir(os.path.dirname(dxf))))

    for sig in SIGNALS:
        process = subprocess.Popen([program, "-q", "-o", dxf, large], stderr=subprocess.PIPE,
                                   preexec_fn=run_as)
        written = aside_bytes(process, 8 << 20)
        name = "%s without room" % sig.name
        failures.check(written > 8 << 20, "%s: not caught mid-way (%d bytes)" % (name, written))
        ended_by(process, sig, name, failures)
        unchanged(name)
    cut = os.path.join(os.path.dirname(large), "cut.ntf")
    with open(large, "rb") as f, open(cut, "wb") as g:
        g.write(f.read(10 << 20))
    os.chmod(cut, 0o644)
    result = subprocess.run([program, "-q", "-o", dxf, cut], capture_output=True,
                            preexec_fn=run_as)
    failures.check(result.returncode == 1, "tile cut short without room: exit %d"
                   % result.returncode)
    unchanged("tile cut short without room")

    signals_during_copy(program, large, dxf, drawings, run_as, failures)
    closed_standard_error(program, large, dxf, drawings, run_as, failures)

    # Two writers of different drawings at once, five times over: each run leaves one of the
    # two whole, and neither fails.
    for round_ in range(5):
        processes = [subprocess.Popen([program, "-q", "-o", dxf, tile], stderr=subprocess.PIPE,
                                      preexec_fn=run_as)
                     for tile in ((large, small) if round_ % 2 else (small, large))]
        statuses = [p.wait(timeout=600) for p in processes]
        failures.check(statuses == [0, 0], "two writers, round %d: exits %s" % (round_, statuses))
        with open(dxf, "rb") as f:
            data = f.read()
        failures.check(data in (drawings["large"], drawings["small"]),
                       "two writers, round %d: the drawing is neither one (%d bytes)"
                       % (round_, len(data)))
    print("%-45s the earlier drawing kept through %s and a failure; two writers leave one"
          % ("a drawing without room", ", ".join(s.name for s in SIGNALS)))


def put_back(dxf, data):
    """Writes the earlier drawing again into the same file, keeping its owner and mode."""
    with open(dxf, "r+b") as f:
        f.write(data)
        f.truncate()


def signals_during_copy(program, large, dxf, drawings, run_as, failures):
    """Every signal that would end the process, and those that are ignored, sent while the new
    drawing is copied over the earlier one: the copy ends whole first."""
    small, whole = len(drawings["small"]), len(drawings["large"])

    def prepare():
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        if run_as is not None:
            run_as()

    for sig, status in ((signal.SIGPIPE, 0), (signal.SIGXFSZ, 0), (signal.SIGQUIT, -signal.SIGQUIT),
                        (signal.SIGUSR1, -signal.SIGUSR1), (signal.SIGALRM, -signal.SIGALRM)):
        name = "%s during the copy" % sig.name
        caught = False
        for _ in range(5):
            put_back(dxf, drawings["small"])
            process = subprocess.Popen([program, "-q", "-o", dxf, large], stderr=subprocess.PIPE,
                                       preexec_fn=prepare)
            size = 0
            deadline = time.monotonic() + 120
            while time.monotonic() < deadline and process.poll() is None:
                size = os.stat(dxf).st_size
                if small < size < whole:
                    break
                time.sleep(0.001)
            caught = process.poll() is None and small < size < whole
            process.send_signal(sig)
            _, errors = process.communicate(timeout=120)
            if caught:
                break
        failures.check(caught, "%s: the copy was not caught under way" % name)
        failures.check(process.returncode == status, "%s: exit %d, not %d"
                       % (name, process.returncode, status))
        failures.check(errors == b"", "%s: said %r" % (name, errors[:300]))
        with open(dxf, "rb") as f:
            failures.check(f.read() == drawings["large"], "%s: the drawing is not the new one "
                           "whole" % name)
        failures.check(os.listdir(os.path.dirname(dxf)) == ["site.dxf"],
                       "%s: left %s" % (name, os.listdir(os.path.dirname(dxf))))
        print("%-45s at %5.1f of %5.1f MB copied: exit %d, the new drawing whole"
              % (name, size / (1 << 20), whole / (1 << 20), process.returncode))
    put_back(dxf, drawings["small"])


def closed_standard_error(program, large, dxf, drawings, run_as, failures):
    """ntf2dxf -j 2 ... 2>&1 | head -1, head gone: the message of a tile that fails while the
    drawing of another is copied over its earlier one stops the job as a kill would, and the
    process ends by SIGPIPE; the drawing is one of the two whole."""
    folder = os.path.dirname(large)
    tile = os.path.join(folder, "site.ntf")
    failing = os.path.join(folder, "failing.ntf")
    os.link(large, tile)
    # Its own earlier drawing, so that it too is written aside and fails only at its end.
    failed = os.path.join(os.path.dirname(dxf), "failing.dxf")
    with open(failed, "wb") as f:
        f.write(drawings["small"])
    stat = os.stat(dxf)
    os.chown(failed, stat.st_uid, stat.st_gid)
    try:
        # The other tile fails at its end, when its last line is no "99": a little before, at
        # about or a little after the time the copy runs.
        for round_, megabytes in enumerate((28, 30, 32)):
            large_tile(failing, megabytes)
            os.truncate(failing, os.path.getsize(failing) - len(b"99END OF TRANSFER\r\n"))
            os.chmod(failing, 0o644)
            put_back(dxf, drawings["small"])
            reader, writer = os.pipe()
            os.close(reader)
            process = subprocess.Popen([program, "-q", "-j", "2", "-o", os.path.dirname(dxf),
                                        tile, failing], stderr=writer, preexec_fn=run_as)
            os.close(writer)
            process.wait(timeout=300)
            name = "closed standard error, round %d" % round_
            failures.check(process.returncode == -signal.SIGPIPE, "%s: exit %d, not by SIGPIPE"
                           % (name, process.returncode))
            with open(dxf, "rb") as f:
                data = f.read()
            failures.check(data in (drawings["small"], drawings["large"]),
                           "%s: the drawing is neither one (%d bytes)" % (name, len(data)))
            with open(failed, "rb") as f:
                failures.check(f.read() == drawings["small"],
                               "%s: the failing tile's earlier drawing changed" % name)
            failures.check(sorted(os.listdir(os.path.dirname(dxf))) == ["failing.dxf", "site.dxf"],
                           "%s: left %s" % (name, os.listdir(os.path.dirname(dxf))))
            print("%-45s exit by signal %d, the %s drawing whole"
                  % (name, -process.returncode,
                     "new" if data == drawings["large"] else "earlier"))
    finally:
        os.remove(tile)
        os.remove(failing)
        os.remove(failed)
        put_back(dxf, drawings["small"])


def aside_bytes(process, enough):
    """Waits until the drawing that process writes aside, in a file no name holds, has grown
    past enough bytes; returns its size."""
    grown = 0
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and process.poll() is None and grown <= enough:
        for fd in glob.glob("/proc/%d/fd/*" % process.pid):
            try:
                if os.readlink(fd).endswith("(deleted)"):
                    grown = max(grown, os.stat(fd).st_size)
            except OSError:
                pass
        time.sleep(0.002)
    return grown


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
    with dxf_check.temp_folder() as folder:
        waits(args.ntf2dxf, folder, failures)
    with dxf_check.temp_folder() as folder:
        bounded_memory(args.ntf2dxf, folder, failures)
    with dxf_check.temp_folder() as folder:
        double_signals(args.ntf2dxf, folder, failures)
    with dxf_check.temp_folder() as folder:
        deep_double_signals(args.ntf2dxf, folder, failures)
    too_many_workers(args.ntf2dxf, failures)
    without_room(args.ntf2dxf, args.examples, failures)
    return failures.finish()


if __name__ == "__main__":
    sys.exit(main())
