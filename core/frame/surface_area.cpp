/*
 * Takes the banner band off the height; 0 x 20 gives 1 x 1.
 */
#include "frame/surface_area.h"

SurfaceArea surfaceAreaFor(int clientWidth, int clientHeight) {
    const int height = clientHeight - kBannerBandHeight;
    return SurfaceArea{clientWidth < 1 ? 1 : clientWidth, height < 1 ? 1 : height};
}
