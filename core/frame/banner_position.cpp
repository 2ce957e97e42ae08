/*
 * Turns elapsed time and window width into the banner's left edge and pixel column.
 */
#include "frame/banner_position.h"

#include <cmath>

#include "numeric/round_to_float.h"

float bannerLeftEdge(float elapsed, float areaWidth) {
    const double halfTravel = (static_cast<double>(areaWidth) - kBannerTravelWidth) * 0.5;
    // Runs from 2 down to 0 and back, hence the halved travel: width 800 gives 570 at 0 s, 285 at
    // 30 s.
    const double swing = std::cos(static_cast<double>(elapsed) * kSwingRadiansPerSecond) + 1.0;
    return roundToFloat(swing * halfTravel);  // truncated to a column from the float
}

int bannerColumn(float leftEdge) { return static_cast<int>(leftEdge); }

BannerBand bannerBandFor(int clientWidth, int clientHeight) {
    constexpr float kRowsAboveBottom = 20.0f;
    return BannerBand{static_cast<float>(clientWidth), static_cast<float>(clientHeight) - kRowsAboveBottom};
}
