#pragma once
// Where the banner stands along the bottom band: a cosine of period 120 s.

// The banner's travel is worked out for art this wide, whatever the bitmap's own width.
constexpr double kBannerTravelWidth = 230.0;
// pi / 60: one swing from the right end to the left and back takes 120 seconds.
constexpr double kBannerRadiansPerSecond = 0.05235987755982988;

// Left edge, in pixels, for a frame `elapsed` seconds after the start in a window
// `areaWidth` pixels wide: areaWidth - 230 at 0 s, 0 at 60 s. Negative (partly off
// the window) when the window is narrower than the banner.
float bannerLeftEdge(float elapsed, float areaWidth);

// The pixel column the banner is copied to: the edge with its fraction dropped
// (towards zero, so -77.6 gives -77).
int bannerColumn(float leftEdge);
