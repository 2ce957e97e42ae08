#pragma once
// Where the banner stands along the bottom band: a cosine of period 120 s.
#include "frame/swing_period.h"

// The banner's travel is worked out for art this wide, whatever the bitmap's own width.
constexpr double kBannerTravelWidth = 230.0;

// Left edge, in pixels, for a frame `elapsed` seconds after the start in a window
// `areaWidth` pixels wide: areaWidth - 230 at 0 s, 0 at 60 s. Negative (partly off
// the window) when the window is narrower than the banner.
float bannerLeftEdge(float elapsed, float areaWidth);

// The pixel column the banner is copied to: the edge with its fraction dropped
// (towards zero, so -77.6 gives -77).
int bannerColumn(float leftEdge);

// Where the banner runs in a saver window: the width its travel is worked out
// for, and its top row, 20 rows above the window's bottom edge.
struct BannerBand {
    float areaWidth;
    float top;
};

// The band for a client area of this size; fixed when the window is created.
BannerBand bannerBandFor(int clientWidth, int clientHeight);
