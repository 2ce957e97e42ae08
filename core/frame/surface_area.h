#pragma once
// Where the OpenGL surface sits in the saver window's client area.

// Height of the band at the bottom of the saver window that the surface leaves free.
constexpr int kBannerBandHeight = 30;

struct SurfaceArea {
    int width;
    int height;
};

// All of the client area but the bottom band. A client area too small to leave
// the surface a row (a tiny preview) still gets a surface of one pixel row, and
// a zero width one pixel column, so the viewport and aspect ratio stay defined.
SurfaceArea surfaceAreaFor(int clientWidth, int clientHeight);
