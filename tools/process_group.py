"""Ending a program that was started in a process group of its own
(start_new_session=True): a browser, its driver, an X11 front end under test."""
import os
import signal
import subprocess


def end_process_group(process, grace=10):
    """Asks the whole group to end (SIGTERM), gives its leader `grace` seconds, then
    kills whatever of the group is left and reaps the leader."""
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(timeout=grace)
    except (ProcessLookupError, subprocess.TimeoutExpired):
        pass
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()
