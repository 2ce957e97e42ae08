#!/usr/bin/python3
"""How faceted pictures of the tube look: prints one number for all images.

Usage: settings_facet_score.py IMAGE...
       settings_facet_score.py --filled IMAGE   exit code 0 once colour reaches every circle

The tube's colours are shaded smoothly across each triangle, so going once
round the tube's far end at a fixed distance, each colour channel runs in
straight pieces that bend where the strips meet. A tube of few points per ring
has few, wide strips: its bends are sparse and sharp, and the channel's second
difference along the circle is concentrated in a few spikes (a high
kurtosis). A fine tube bends a little everywhere (a kurtosis near that of a
bell curve, 3). The score is the median of that kurtosis over the channels
that vary enough to tell, on circles of several radii around the darkest spot
(the black far end of the tube), in every image.
"""
import math
import statistics
import sys

from PIL import Image, ImageFilter

SAMPLES = 1440  # a quarter of a degree apart
SPAN = 16       # second differences over 4 degrees
RADII = (150, 200, 250, 300)


def far_end(image):
    small = image.convert("L").resize((image.width // 8, image.height // 8), Image.BOX).filter(ImageFilter.BoxBlur(2))
    px = small.load()
    _, x, y = min((px[x, y], x, y) for y in range(2, small.height - 2) for x in range(2, small.width - 2))
    return x * 8 + 4, y * 8 + 4


def kurtosis(values):
    mean = sum(values) / len(values)
    variance = sum((v - mean) ** 2 for v in values) / len(values)
    if variance == 0:
        return 0.0
    return sum((v - mean) ** 4 for v in values) / len(values) / variance ** 2


def kurtoses(path, per_radius=False):
    image = Image.open(path).convert("RGB")
    cx, cy = far_end(image)
    px = image.load()
    found, coloured_radii = [], 0
    for wanted in RADII:
        before = len(found)
        radius = min(wanted, cx - 2, cy - 2, image.width - cx - 3, image.height - cy - 3)
        ring = [px[int(cx + radius * math.cos(2 * math.pi * i / SAMPLES)),
                   int(cy + radius * math.sin(2 * math.pi * i / SAMPLES))] for i in range(SAMPLES)]
        for channel in range(3):
            profile = [p[channel] for p in ring]
            if max(profile) - min(profile) < 20:
                continue  # too flat to show its bends above the 8-bit steps
            bends = [profile[(i + SPAN) % SAMPLES] - 2 * profile[i] + profile[i - SPAN] for i in range(SAMPLES)]
            found.append(kurtosis(bends))
        coloured_radii += len(found) > before
    return coloured_radii if per_radius else found


if sys.argv[1] == "--filled":
    sys.exit(0 if kurtoses(sys.argv[2], per_radius=True) == len(RADII) else 1)
values = [k for path in sys.argv[1:] for k in kurtoses(path)]
print("%.3f" % (statistics.median(values) if values else 0.0))
