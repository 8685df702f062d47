#!/usr/bin/python3
"""Measures screenshots (binary PPM, as `import -window root x.ppm` writes them).

  image.py stats FILE [X Y W H]   brightness, lit and coloured shares, where the
                                   lit pixels lie (centroid, spread)
  image.py diff A B [X Y W H]     share of pixels that differ between two shots
  image.py colour FILE R,G,B [X Y W H]   share of pixels of that colour (each
                                   channel within NEAR)
  image.py reduced FILE X Y W H X2 Y2 W2 H2   the first region box-filtered down
                                   to the second's size (W = N W2, H = N H2)
                                   against the second: brightness ratio and
                                   mean absolute difference in levels

Output is KEY=VALUE lines for the shell. Pixels are sampled on a 2-pixel grid,
which is plenty for these measures and keeps pure Python quick.
"""
import sys

STEP = 2
LIT = 40  # a channel above this counts as lit; the saver's black is 0
# max - min channel above this counts as coloured, lit or not: a lone glow of
# a saturated palette colour on black spreads its channels by 16 to 23 (its
# 0.09 alpha of 255), too faint to be lit; the white cores and halo add none.
COLOURED = 12
CHANGED = 30  # a channel difference above this counts as a change
NEAR = 6  # a channel this close counts as the same colour


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos : pos + 1].isspace():
            pos += 1
        if data[pos : pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end : end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or int(fields[3]) not in (255, 65535):
        raise SystemExit(f"{path}: not a binary PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1 :]
    if int(fields[3]) == 65535:
        pixels = pixels[::2]  # big-endian samples: keep the high bytes
    return width, height, pixels


def region(args, width, height):
    if not args:
        return 0, 0, width, height
    x, y, w, h = (int(a) for a in args)
    x0, y0 = max(0, x), max(0, y)
    x1, y1 = min(width, x + w), min(height, y + h)
    return x0, y0, x1 - x0, y1 - y0


def samples(width, x0, y0, w, h):
    """Byte offsets of the sampled pixels of a region, row by row."""
    return [
        3 * (y * width + x) for y in range(y0, y0 + h, STEP) for x in range(x0, x0 + w, STEP)
    ]


def percentile(sorted_values, share):
    if not sorted_values:
        return 0
    return sorted_values[min(len(sorted_values) - 1, int(share * len(sorted_values)))]


def stats(path, args):
    width, height, pixels = read_ppm(path)
    x0, y0, w, h = region(args, width, height)
    total = lit = coloured = brightness = 0
    xs, ys = [], []
    for y in range(y0, y0 + h, STEP):
        row = y * width * 3
        for x in range(x0, x0 + w, STEP):
            i = row + 3 * x
            r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
            hi = max(r, g, b)
            total += 1
            brightness += r + g + b
            if hi - min(r, g, b) > COLOURED:
                coloured += 1
            if hi > LIT:
                lit += 1
                xs.append(x)
                ys.append(y)
    xs.sort()
    ys.sort()
    total = max(total, 1)
    out = {
        "mean": brightness / (3 * 255 * total),
        "lit": lit / total,
        "coloured": coloured / total,
        # Centroid and the spread of the middle 90 % of lit pixels, in screen pixels.
        "cx": sum(xs) / len(xs) if xs else -1,
        "cy": sum(ys) / len(ys) if ys else -1,
        "spanx": percentile(xs, 0.95) - percentile(xs, 0.05),
        "spany": percentile(ys, 0.95) - percentile(ys, 0.05),
        # The span of nearly all of them: the disc's rim.
        "extentx": percentile(xs, 0.99) - percentile(xs, 0.01),
    }
    for key, value in out.items():
        print(f"{key}={value:.4f}" if isinstance(value, float) else f"{key}={value}")


def diff(path_a, path_b, args):
    width, height, a = read_ppm(path_a)
    width_b, height_b, b = read_ppm(path_b)
    if (width, height) != (width_b, height_b):
        raise SystemExit("the shots differ in size")
    offsets = samples(width, *region(args, width, height))
    changed = sum(any(abs(a[i + k] - b[i + k]) > CHANGED for k in range(3)) for i in offsets)
    print(f"changed={changed / max(len(offsets), 1):.4f}")


def colour(path, rgb, args):
    width, height, pixels = read_ppm(path)
    want = [int(c) for c in rgb.split(",")]
    offsets = samples(width, *region(args, width, height))
    same = sum(all(abs(pixels[i + k] - want[k]) <= NEAR for k in range(3)) for i in offsets)
    print(f"share={same / max(len(offsets), 1):.4f}")


def reduced(path, args):
    width, height, pixels = read_ppm(path)
    x, y, w, h, x2, y2, w2, h2 = (int(a) for a in args)
    n = w // w2
    if w != n * w2 or h != n * h2 or n < 1:
        raise SystemExit("the first region is not a whole multiple of the second")
    if x + w > width or y + h > height or x2 + w2 > width or y2 + h2 > height:
        raise SystemExit("a region lies outside the shot")
    big_sum = small_sum = diff = 0
    for row in range(h2):
        for col in range(w2):
            for k in range(3):
                total = 0
                for dy in range(n):
                    base = 3 * ((y + row * n + dy) * width + x + col * n) + k
                    total += sum(pixels[base + 3 * dx] for dx in range(n))
                mine = pixels[3 * ((y2 + row) * width + x2 + col) + k]
                big_sum += total
                small_sum += mine
                diff += abs(total / (n * n) - mine)
    ratio = big_sum / (n * n) / max(small_sum, 1)
    print(f"ratio={ratio:.4f}")
    print(f"diff={diff / (3 * w2 * h2):.3f}")


def main(argv):
    if len(argv) >= 2 and argv[0] == "stats" and len(argv) in (2, 6):
        stats(argv[1], argv[2:])
    elif len(argv) >= 3 and argv[0] == "diff" and len(argv) in (3, 7):
        diff(argv[1], argv[2], argv[3:])
    elif len(argv) >= 3 and argv[0] == "colour" and len(argv) in (3, 7):
        colour(argv[1], argv[2], argv[3:])
    elif len(argv) == 10 and argv[0] == "reduced":
        reduced(argv[1], argv[2:])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
