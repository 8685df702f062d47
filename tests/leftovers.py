#!/usr/bin/env python3
"""Fails when a process a test started outlived the run.

Run by ctest after the last test (tests/CTestCustom.cmake.in): every process a
test starts inherits the run's mark, ORBIVANE_TEST_RUN, in its environment.
Processes with the mark still alive after a short grace (a test's clean-up
may still be ending them) are listed with their command lines and working
folders, killed by their ids, and the run fails. Processes of other runs carry
other marks and are left alone; so are this check and its callers.
"""
import os
import signal
import sys
import time


def ancestors(pid):
    chain = set()
    while pid > 1 and pid not in chain:
        chain.add(pid)
        try:
            with open(f"/proc/{pid}/stat") as stat:
                pid = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            break
    return chain


def marked(mark):
    """pid -> (command line, working folder) of the live processes carrying `mark`."""
    wanted = b"ORBIVANE_TEST_RUN=" + mark.encode()
    skip = ancestors(os.getpid())
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) in skip:
            continue
        pid = int(entry)
        try:
            with open(f"/proc/{pid}/environ", "rb") as environ:
                if wanted not in environ.read().split(b"\0"):
                    continue
            with open(f"/proc/{pid}/stat") as stat:
                if stat.read().rsplit(")", 1)[1].split()[0] == "Z":
                    continue
            with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                command = cmdline.read().replace(b"\0", b" ").decode(errors="replace").strip()
            folder = os.readlink(f"/proc/{pid}/cwd")
        except OSError:
            continue
        found[pid] = (command, folder)
    return found


def main():
    mark = os.environ.get("ORBIVANE_TEST_RUN")
    if not mark:
        print("leftovers: no ORBIVANE_TEST_RUN: not run by ctest, nothing to check")
        return 0
    grace = float(os.environ.get("ORBIVANE_LEFTOVER_GRACE", "10"))
    deadline = time.monotonic() + grace
    left = marked(mark)
    while left and time.monotonic() < deadline:
        time.sleep(0.2)
        left = marked(mark)
    if not left:
        return 0
    print(f"leftovers: {len(left)} process(es) started by the tests are still running:")
    for pid, (command, folder) in sorted(left.items()):
        print(f"  pid {pid} in {folder}: {command}")
    for pid in left:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    return 1


if __name__ == "__main__":
    sys.exit(main())
