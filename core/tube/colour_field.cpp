#include "tube/colour_field.h"

#include <cmath>
#include <cstring>

#include "numeric/round_to_float.h"
#include "settings/settings.h"
#include "tube/colour_relax.h"
#include "tube/random.h"
#include "tube/tube_state.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr float kAmountUnit = 0.0001f;  // intensity per unit of a random amount
constexpr SettingId kAmountSetting[ColourComponentCount] = {Red, Green, Blue};

// Exclusive upper bound of this step's random amounts, 1..2000.
int injectionBound(float rate, double t) {
    double bound = (1.0 - std::cos(static_cast<double>(rate) * t * kPi)) * 1000.0;
    if (bound < 1.0) bound = 10.0;  // decided before rounding to float, so 0.9999... still gives 10
    // Truncated from the float: 1999.99999 rounds up to 2000 first.
    return static_cast<int>(roundToFloat(bound));
}

// Divides the eight-neighbour sum: 8.9 - 0.6 x YRes fraction, swinging by +-0.5.
float relaxDivisor(float rate, double t, double yFraction) {
    return roundToFloat(0.5 * std::sin(static_cast<double>(rate) * t * kPi) - (0.6 * yFraction - 8.9));
}

// Point j of every plane after its relaxation: the edge columns, then the copy
// back into the front planes, which no later relaxation in this step reads.
void finishPoint(ColourField& field, int j, int rings) {
    for (int p = 0; p < ColourComponentCount; ++p) {
        float* relaxed = field.backPlanes[p][j];
        float* row = field.frontPlanes[p][j];
        relaxed[0] = 0.0f;
        relaxed[rings - 1] = row[rings];  // the amount just poured in, not relaxed
        std::memcpy(row, relaxed, sizeof(float) * rings);
    }
}
}  // namespace

void initColourRates(TubeState& tube) {
    const double colourFraction = tube.fraction[Colour];
    RandomSource& random = tube.random;
    for (int p = 0; p < ColourComponentCount; ++p) {
        const int injectionNumerator = Random(random) % 100;
        tube.injectionRate[p] = roundToFloat(injectionNumerator / (colourFraction * 1000.0 + 100.0));
        const int relaxNumerator = Random(random) % 100;
        const int relaxDenominator = Random(random) % 1000;
        tube.relaxRate[p] = roundToFloat(static_cast<double>(relaxNumerator) / (relaxDenominator + 100));
    }
}

void stepColourField(TubeState& tube, float elapsedSeconds) {
    const int points = tube.ringPoints;
    const int rings = tube.ringCount;
    if (points < 1) return;  // no tube set up yet
    const double t = elapsedSeconds;

    int bound[ColourComponentCount];
    double divisor[ColourComponentCount];
    double amountScale[ColourComponentCount];
    for (int p = 0; p < ColourComponentCount; ++p) bound[p] = injectionBound(tube.injectionRate[p], t);
    for (int p = 0; p < ColourComponentCount; ++p)
        divisor[p] = relaxDivisor(tube.relaxRate[p], t, tube.fraction[YRes]);
    for (int p = 0; p < ColourComponentCount; ++p) amountScale[p] = tube.fraction[kAmountSetting[p]];

    ColourField& field = tube.colourField;
    auto& front = field.frontPlanes;
    auto& back = field.backPlanes;

    // Drawn from a copy in a register, stored back once.
    RandomSource random = tube.random;
    for (int j = 0; j < points; ++j)
        for (int p = 0; p < ColourComponentCount; ++p)
            front[p][j][rings] =
                roundToFloat(static_cast<double>(Random(random) % bound[p]) * kAmountUnit * amountScale[p]);
    tube.random = random;

    // Every relaxed cell must see the front planes as the injection left them.
    // A point's front row is read by the relaxation of the points before, at and
    // after it, so point j - 1 is copied back right after point j is relaxed, and
    // point 0, which the last point reads, at the end. The wrap of the ring is
    // resolved once per point, never per cell.
    static const RelaxRow relaxRowFast = fastestRelaxRow();
    for (int j = 0; j < points; ++j) {
        const int above = j == 0 ? points - 1 : j - 1;
        const int below = j == points - 1 ? 0 : j + 1;
        for (int p = 0; p < ColourComponentCount; ++p)
            relaxRowFast(front[p][above], front[p][j], front[p][below], back[p][j], rings, divisor[p]);
        if (j >= 2) finishPoint(field, j - 1, rings);
    }
    if (points >= 2) finishPoint(field, points - 1, rings);
    finishPoint(field, 0, rings);
}
