#!/usr/bin/python3
"""How faceted a picture of the tube looks: prints one number per image.

Usage: settings_facet_score.py IMAGE...

The tube's colours are shaded smoothly across each triangle, so going once
round the tube's far end at a fixed distance, each colour channel runs in
straight pieces that bend where the strips meet. A tube of few points per ring
has few, wide strips: its bends are sparse and sharp, and the channel's second
difference along the circle is concentrated in a few spikes (a high
kurtosis). A fine tube bends a little everywhere (a kurtosis near that of a
bell curve, 3). The score is that kurtosis, averaged over the channels that
vary enough to tell, on a circle of radius 300 around the darkest spot (the
black far end of the tube).
"""
import math
import sys

from PIL import Image, ImageFilter

SAMPLES = 1440  # a quarter of a degree apart
SPAN = 12       # second differences over 3 degrees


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


def score(path):
    image = Image.open(path).convert("RGB")
    cx, cy = far_end(image)
    radius = min(300, cx - 2, cy - 2, image.width - cx - 3, image.height - cy - 3)
    px = image.load()
    ring = [px[int(cx + radius * math.cos(2 * math.pi * i / SAMPLES)), int(cy + radius * math.sin(2 * math.pi * i / SAMPLES))]
            for i in range(SAMPLES)]
    scores = []
    for channel in range(3):
        profile = [p[channel] for p in ring]
        if max(profile) - min(profile) < 20:
            continue  # too flat to show its bends above the 8-bit steps
        bends = [profile[(i + SPAN) % SAMPLES] - 2 * profile[i] + profile[i - SPAN] for i in range(SAMPLES)]
        scores.append(kurtosis(bends))
    return sum(scores) / len(scores) if scores else 0.0


for path in sys.argv[1:]:
    print("%.3f" % score(path))
