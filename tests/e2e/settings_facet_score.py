#!/usr/bin/python3
"""How faceted pictures of the tube look: prints one number for all images.

Usage: settings_facet_score.py IMAGE...
       settings_facet_score.py --filled IMAGE   exit code 0 once colour reaches every circle

The viewer looks down the tube, so its walls run from the edges of the picture
toward the middle, where the viewing axis meets the far end, and every edge
between two points of a ring runs along such a ray. The colours are shaded
smoothly across each triangle, so going once round the middle at a fixed
distance, each colour channel runs in straight pieces that bend where the
circle crosses an edge. A tube of few points per ring has few, wide strips: its
bends are sparse and sharp, and the channel's second difference along the
circle is concentrated in a few spikes (a high kurtosis). A fine tube bends a
little everywhere (a kurtosis near that of a bell curve, 3).

Each point of a circle is the mean of a short stretch of its ray: the bends lie
along the rays and stay where they are, while the 8-bit steps and the noise of
the shading average out, so a dim picture, early in the animation, shows its
bends as clearly as a bright one. Where a channel is at full intensity it is
flat because it clips, not because of the strips: those points are left out.
The score is the median kurtosis over the channels that vary enough to tell,
on circles of several radii, in every image.
"""
import math
import statistics
import sys

from PIL import Image

SAMPLES = 1440           # a quarter of a degree apart
SPAN = 10                # second differences over 2.5 degrees, narrower than the coarsest strips
RADII = (150, 200, 250, 300)
RAY = range(-60, 61, 3)  # pixels along the ray averaged into one point of a circle
MIN_RANGE = 20           # levels a channel must vary by round a circle to show its bends
FULL = 255


def middle(image):
    # The capture lacks the surface's first row and column.
    return (image.width + 1) / 2 - 1, (image.height + 1) / 2 - 1


def kurtosis(values):
    mean = sum(values) / len(values)
    variance = sum((v - mean) ** 2 for v in values) / len(values)
    if variance == 0:
        return 0.0
    return sum((v - mean) ** 4 for v in values) / len(values) / variance ** 2


def circle(px, cx, cy, radius):
    """Per channel: the ray-averaged values round the circle, and where a ray touched full intensity."""
    values = [[0.0] * SAMPLES for _ in range(3)]
    clipped = [[False] * SAMPLES for _ in range(3)]
    for i in range(SAMPLES):
        c, s = math.cos(2 * math.pi * i / SAMPLES), math.sin(2 * math.pi * i / SAMPLES)
        for step in RAY:
            p = px[int(cx + (radius + step) * c), int(cy + (radius + step) * s)]
            for channel in range(3):
                values[channel][i] += p[channel] / len(RAY)
                clipped[channel][i] |= p[channel] >= FULL
    return values, clipped


def kurtoses(path, per_radius=False):
    image = Image.open(path).convert("RGB")
    cx, cy = middle(image)
    reach = min(cx, cy, image.width - cx - 1, image.height - cy - 1) - RAY[-1] - 1
    px = image.load()
    found, coloured_radii = [], 0
    for wanted in RADII:
        before = len(found)
        values, clipped = circle(px, cx, cy, min(wanted, reach))
        for profile, full in zip(values, clipped):
            if max(profile) - min(profile) < MIN_RANGE:
                continue  # too flat to show its bends
            usable = [i for i in range(SAMPLES) if not (full[i] or full[i - SPAN] or full[(i + SPAN) % SAMPLES])]
            if len(usable) < SAMPLES // 2:
                continue  # mostly clipped
            bends = [profile[(i + SPAN) % SAMPLES] - 2 * profile[i] + profile[i - SPAN] for i in usable]
            found.append(kurtosis(bends))
        coloured_radii += len(found) > before
    return coloured_radii if per_radius else found


if __name__ == "__main__":
    if sys.argv[1] == "--filled":
        sys.exit(0 if kurtoses(sys.argv[2], per_radius=True) == len(RADII) else 1)
    values = [k for path in sys.argv[1:] for k in kurtoses(path)]
    print("%.3f" % (statistics.median(values) if values else 0.0))
