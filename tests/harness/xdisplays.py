#!/usr/bin/env python3
"""The one allocator of X displays for every test: each Xvfb a test starts
takes its number from FALDUNE_DISPLAYS (LOW-HIGH, or one number; default
100-899), so that runners given different ranges never meet.

A number is free when no lock /tmp/.X<N>-lock and no socket /tmp/.X11-unix/X<N>
claims it. A lock whose process is gone (a server that was killed) is cleared
with its socket, so that no number is lost for good. Servers end with TERM,
then KILL for one that outlives 5 s; whatever lock a killed one leaves is
cleared. Under scripts/test.sh (FALDUNE_TEST_RUN set), every server started is
noted in /tmp/faldune-displays-<run>, which `left` reads at the run's end.

From Python:
    with xdisplays.xvfb("1024x768x24") as display:   # ":N"; ended on leaving
From the shell (harness_core.sh, which starts the server itself, so that it is
the test's own child and ends with the test's process tree):
    xdisplays.py free                              prints a free number of the range
    xdisplays.py started N PID                     notes the server PID on N for the run
    xdisplays.py stop PID N                        ends it, then clears its lock
    xdisplays.py left RUN                          names the servers RUN left behind
                                                   (lock or socket still there), clears
                                                   them and exits 1 if there are any
"""
import contextlib
import os
import random
import re
import select
import signal
import subprocess
import sys
import time

DEFAULT_RANGE = "100-899"


def display_range():
    """(LOW, HIGH) of FALDUNE_DISPLAYS; ValueError if it is malformed."""
    text = os.environ.get("FALDUNE_DISPLAYS", DEFAULT_RANGE)
    match = re.fullmatch(r"([0-9]{1,5})(?:-([0-9]{1,5}))?", text)
    if match:
        low, high = int(match[1]), int(match[2] or match[1])
        if low <= high:
            return low, high
    raise ValueError(f"FALDUNE_DISPLAYS must be LOW-HIGH with LOW <= HIGH, e.g. 100-899 (it is '{text}')")


def lock_path(number):
    return f"/tmp/.X{number}-lock"


def socket_path(number):
    return f"/tmp/.X11-unix/X{number}"


def _lock_owner(number):
    """The pid in a display's lock; None without a lock, 0 for a lock that names none."""
    try:
        text = open(lock_path(number)).read().strip()
    except FileNotFoundError:
        return None
    except OSError:
        return 0
    return int(text) if text.isdigit() else 0


def _alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


def clear_stale(number):
    """Removes the lock and socket of a display whose server is gone; whether the number is now free."""
    owner = _lock_owner(number)
    if owner is None:
        return not os.path.exists(socket_path(number))  # a socket alone: someone's, left as it is
    if owner == 0 or _alive(owner):
        return False
    for path in (socket_path(number), lock_path(number)):
        with contextlib.suppress(FileNotFoundError):
            os.remove(path)
    return True


def free_number():
    """A free number of the range, tried from a random one on; None if there is none."""
    low, high = display_range()
    count = high - low + 1
    first = random.randrange(count)
    for attempt in range(count):
        number = low + (first + attempt) % count
        if clear_stale(number):
            return number
    return None


def note(number, pid):
    run = os.environ.get("FALDUNE_TEST_RUN")
    if run:
        with open(f"/tmp/faldune-displays-{run}", "a") as notes:
            notes.write(f"{number} {pid}\n")


def start(screen, log, extra=()):
    """Starts Xvfb on a free number of the range; returns (number, Popen). The server leads
    a session of its own and answers once this returns."""
    for attempt in range(20):
        number = free_number()
        if number is None:
            break
        ready, told = os.pipe()
        with open(log, "ab") as output:
            process = subprocess.Popen(["Xvfb", f":{number}", "-displayfd", str(told), "-screen", "0", screen,
                                        "-nolisten", "tcp", "-noreset", *extra],
                                       pass_fds=(told,), stdin=subprocess.DEVNULL, stdout=output, stderr=output,
                                       start_new_session=True)
        os.close(told)
        # Xvfb writes its number and then a newline once it accepts clients, or exits (another server
        # took the number). It dies if the pipe closes between the two writes: read up to the newline.
        told_number, deadline = b"", time.monotonic() + 20
        while not told_number.endswith(b"\n") and select.select([ready], [], [], max(0, deadline - time.monotonic()))[0]:
            chunk = os.read(ready, 32)
            if not chunk:
                break
            told_number += chunk
        os.close(ready)
        answered = told_number == f"{number}\n".encode()
        if answered and process.poll() is None:
            note(number, process.pid)
            return number, process
        stop(process.pid, number, process)
    raise RuntimeError("could not start Xvfb on any free display of %d-%d" % display_range())


def stop(pid, number, process=None):
    """Ends the server PID leads (TERM, then KILL after 5 s) and clears the lock it may leave.
    PROCESS, its Popen when it is this process's child, is reaped, keeping its exit status."""
    alive = (lambda: process.poll() is None) if process else (lambda: _alive(pid))
    for sig in (signal.SIGTERM, signal.SIGKILL):
        with contextlib.suppress(ProcessLookupError):
            os.killpg(pid, sig)
        deadline = time.monotonic() + 5
        while alive() and time.monotonic() < deadline:
            time.sleep(0.02)
        if not alive():
            break
    if _lock_owner(number) == pid:
        clear_stale(number)


@contextlib.contextmanager
def xvfb(screen="1024x768x24", log=os.devnull, extra=()):
    """A private X display of the range for the `with` block; yields its name, ":N"."""
    number, process = start(screen, log, extra)
    try:
        yield f":{number}"
    finally:
        stop(process.pid, number, process)


def left(run):
    """The servers RUN started whose lock or socket is still there (its own: the lock names its
    pid, or there is none); clears them. Prints one line each; returns how many."""
    notes = f"/tmp/faldune-displays-{run}"
    try:
        started = [line.split() for line in open(notes)]
    except FileNotFoundError:
        started = []
    found = 0
    for number, pid in ((int(n), int(p)) for n, p in started):
        owner = _lock_owner(number)
        if owner == pid or (owner is None and os.path.exists(socket_path(number))):
            state = "still running" if _alive(pid) else "gone"
            print(f":{number} (Xvfb {pid}, {state}) left {'its lock' if owner else 'its socket'} behind")
            found += 1
            if _alive(pid):
                stop(pid, number)
            elif owner:
                clear_stale(number)
            else:
                with contextlib.suppress(FileNotFoundError):
                    os.remove(socket_path(number))
    with contextlib.suppress(FileNotFoundError):
        os.remove(notes)
    return found


def main(argv):
    try:
        if argv == ["free"]:
            number = free_number()
            if number is None:
                raise RuntimeError("could not start Xvfb on any free display of %d-%d" % display_range())
            print(number)
            return 0
        if argv[:1] == ["started"] and len(argv) == 3:
            note(int(argv[1]), int(argv[2]))
            return 0
        if argv[:1] == ["stop"] and len(argv) == 3:
            stop(int(argv[1]), int(argv[2]))
            return 0
        if argv[:1] == ["left"] and len(argv) == 2:
            return 1 if left(argv[1]) else 0
    except ValueError as error:
        print(f"harness: {error}", file=sys.stderr)
        return 2
    except RuntimeError as error:
        print(f"harness: {error}", file=sys.stderr)
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
