#pragma once
// Where the banner stands along the bottom band: a cosine of period 120 s.

// Left edge for a frame `elapsed` seconds after the start, in a window `areaWidth` wide.
float bannerLeftEdge(float elapsed, float areaWidth);
