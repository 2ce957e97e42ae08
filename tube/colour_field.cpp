#include "tube/colour_field.h"

#include <cmath>
#include <cstring>

#include "saver/frame_clock.h"
#include "settings/settings.h"
#include "tube/random.h"

ColourField colourField;
float injectionRate[ColourComponentCount];
float relaxRate[ColourComponentCount];

namespace {
constexpr double kPi = 3.141592653589793;
constexpr float kAmountUnit = 0.0001f;  // intensity per unit of a random amount
constexpr SettingId kAmountSetting[ColourComponentCount] = {Red, Green, Blue};

// Exclusive upper bound of this step's random amounts, 1..2000.
int injectionBound(float rate, double t) {
    double bound = (1.0 - std::cos(static_cast<double>(rate) * t * kPi)) * 1000.0;
    if (bound < 1.0) bound = 10.0;  // decided before rounding to float, so 0.9999... still gives 10
    return static_cast<int>(static_cast<float>(bound));
}

// Divides the eight-neighbour sum: 8.9 - 0.6 x YRes fraction, swinging by +-0.5.
float relaxDivisor(float rate, double t, double yFraction) {
    return static_cast<float>(0.5 * std::sin(static_cast<double>(rate) * t * kPi) - (0.6 * yFraction - 8.9));
}

// Column c of `out` from the eight neighbours of cell c + 1, c = 1..columns - 2.
// The sum runs in one fixed order and is divided, never multiplied by a
// reciprocal, so every build gives the same bits.
void relaxRow(const float* above, const float* row, const float* below, float* out, int columns, double divisor) {
    for (int c = 1; c <= columns - 2; ++c) {
        double sum = above[c];
        sum += above[c + 1];
        sum += above[c + 2];
        sum += row[c];
        sum += row[c + 2];
        sum += below[c];
        sum += below[c + 1];
        sum += below[c + 2];
        out[c] = static_cast<float>(sum / divisor);
    }
}
}  // namespace

void initColourRates() {
    const double colourFraction = fraction[Colour];
    for (int p = 0; p < ColourComponentCount; ++p) {
        const int injectionNumerator = Random() % 100;
        injectionRate[p] = static_cast<float>(injectionNumerator / (colourFraction * 1000.0 + 100.0));
        const int relaxNumerator = Random() % 100;
        const int relaxDenominator = Random() % 1000;
        relaxRate[p] = static_cast<float>(static_cast<double>(relaxNumerator) / (relaxDenominator + 100));
    }
}

void stepColourField() {
    const int points = ringPoints;
    const int rings = ringCount;
    const double t = elapsedSeconds;

    int bound[ColourComponentCount];
    double divisor[ColourComponentCount];
    double amountScale[ColourComponentCount];
    for (int p = 0; p < ColourComponentCount; ++p) bound[p] = injectionBound(injectionRate[p], t);
    for (int p = 0; p < ColourComponentCount; ++p) divisor[p] = relaxDivisor(relaxRate[p], t, fraction[YRes]);
    for (int p = 0; p < ColourComponentCount; ++p) amountScale[p] = fraction[kAmountSetting[p]];

    auto& front = colourField.frontPlanes;
    auto& back = colourField.backPlanes;

    for (int j = 0; j < points; ++j)
        for (int p = 0; p < ColourComponentCount; ++p)
            front[p][j][rings] = static_cast<float>(static_cast<double>(Random() % bound[p]) * kAmountUnit * amountScale[p]);

    for (int p = 0; p < ColourComponentCount; ++p) {
        for (int j = 0; j < points; ++j) {
            const int above = j == 0 ? points - 1 : j - 1;
            const int below = j == points - 1 ? 0 : j + 1;
            relaxRow(front[p][above], front[p][j], front[p][below], back[p][j], rings, divisor[p]);
            back[p][j][0] = 0.0f;
            back[p][j][rings - 1] = front[p][j][rings];
        }
    }

    for (int p = 0; p < ColourComponentCount; ++p)
        for (int j = 0; j < points; ++j) std::memcpy(front[p][j], back[p][j], sizeof(float) * rings);
}
