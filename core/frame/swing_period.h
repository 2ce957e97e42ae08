#pragma once
// The picture's slow swings share one period of 120 seconds: the twist's
// winding per ring (a sine) and the banner's travel along the band (a cosine).

// pi / 60: the phase, in radians, that such a swing moves on per second.
constexpr double kSwingRadiansPerSecond = 0.05235987755982988;
