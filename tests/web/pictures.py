#!/usr/bin/python3
"""The page's still frames (?seed=N&time=MS) in headless Chromium against
orbivane-snapshot's frames of the same state and size.

  pictures.py PAGE_DIR ORBIVANE_SNAPSHOT

Each case must match in brightness (ratio 0.99..1.01) and pixel by pixel (a
mean difference of at most half a level), show a lit disc (a black page
fails), and leave no WebGL error or warning in the browser's log.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import PageServer, needs_page, screenshot, webgl_problems  # noqa: E402
from image import LIT, read_ppm  # noqa: E402

# (what, seed, time, CSS width, height, devicePixelRatio)
CASES = [
    ("seed 7 at the start", 7, 0, 1280, 720, 1),
    ("seed 42 a minute on", 42, 60000, 1280, 720, 1),
    ("seed 3 after a new disc", 3, 125000, 1280, 720, 1),
    ("seed 1 at devicePixelRatio 2", 1, 10000, 1280, 720, 2),
]
# The page's lit share against the snapshot's: a black or half-drawn page
# falls far below (the discs here light 8 to 16 % of the frame).
MIN_LIT_SHARE = 0.95


def ppm(png, out):
    subprocess.run(["convert", png, "-alpha", "off", out], check=True)
    return read_ppm(out)


def compare(page, reference):
    """Brightness ratio, mean absolute difference in levels, lit shares."""
    (w, h, a), (w2, h2, b) = page, reference
    if (w, h) != (w2, h2):
        raise AssertionError(f"the page is {w}x{h}, the snapshot {w2}x{h2}")
    total_a, total_b = sum(a), sum(b)
    difference = sum(abs(x - y) for x, y in zip(a, b)) / len(a)

    def lit(pixels):
        return sum(max(pixels[i : i + 3]) > LIT for i in range(0, len(pixels), 3)) / (w * h)

    return total_a / max(total_b, 1), difference, lit(a), lit(b)


def main(page_dir, snapshot_tool):
    needs_page(page_dir)
    failures = []
    print("| case | size | brightness ratio | mean difference (levels) | lit (page, snapshot) |")
    print("|---|---|---|---|---|")
    with tempfile.TemporaryDirectory(prefix="orbivane-web-") as work, PageServer(page_dir) as server:
        for what, seed, time_ms, width, height, scale in CASES:
            size = f"{width * scale}x{height * scale}"
            reference = os.path.join(work, "snapshot.png")
            subprocess.run([snapshot_tool, "--seed", str(seed), "--time", str(time_ms), "--size",
                            size, "--output", reference], check=True)
            shot = os.path.join(work, "page.png")
            log = screenshot(f"{server.base}index.html?seed={seed}&time={time_ms}", shot, width,
                             height, scale)
            ratio, difference, lit_page, lit_snapshot = compare(
                ppm(shot, os.path.join(work, "page.ppm")),
                ppm(reference, os.path.join(work, "snapshot.ppm")))
            print(f"| {what} | {size} | {ratio:.4f} | {difference:.3f} | "
                  f"{lit_page:.4f}, {lit_snapshot:.4f} |")
            if not 0.99 <= ratio <= 1.01:
                failures.append(f"{what}: brightness ratio {ratio:.4f}")
            if difference > 0.5:
                failures.append(f"{what}: mean difference {difference:.3f} levels")
            if lit_page < MIN_LIT_SHARE * lit_snapshot or lit_snapshot == 0:
                failures.append(f"{what}: {lit_page:.4f} of the page is lit, "
                                f"{lit_snapshot:.4f} of the snapshot")
            failures += [f"{what}: the browser logged: {line}" for line in webgl_problems(log)]
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(CASES) - len({f.split(':')[0] for f in failures})} passed, "
          f"{len({f.split(':')[0] for f in failures})} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
