"""What a Python test needs from the machine, as tests/needs.sh does for the
shell: a missing need ends the test with 77 and "SKIP: needs WHAT", which ctest
reports as skipped; with ORBIVANE_NO_SKIP=1 (scripts/test) it fails instead.

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    import needs
    needs.programs("chromium:chromium")
    needs.modules("websocket:python3-websocket")
    needs.file(page_dir, "build the web preset")

Check before importing what may be missing, and before starting anything.
"""
import importlib.util
import os
import shutil
import sys


def missing(what):
    if os.environ.get("ORBIVANE_NO_SKIP") == "1":
        print(f"FAIL: needs {what} (ORBIVANE_NO_SKIP=1: every test must run)", file=sys.stderr)
        sys.exit(1)
    print(f"SKIP: needs {what}", file=sys.stderr)
    sys.exit(77)


def _each(pairs, present):
    absent = [pair.split(":", 1) for pair in pairs if not present(pair.split(":", 1)[0])]
    if absent:
        names = " ".join(name for name, _ in absent)
        packages = " ".join(dict.fromkeys(package for _, package in absent))
        missing(f"{names} (apt install {packages})")


def programs(*pairs):
    """Each "PROGRAM:PACKAGE" on the PATH."""
    _each(pairs, shutil.which)


def modules(*pairs):
    """Each "MODULE:PACKAGE" importable."""
    _each(pairs, lambda name: importlib.util.find_spec(name) is not None)


def file(path, how):
    """A file made outside this build; HOW says how to make it."""
    if not os.path.exists(path):
        missing(f"{path} ({how})")
