/*
 * Scores every usable visual with a tuple of six numbers and keeps the greatest. The window's own
 * visual is looked up first, because the scores compare against its depth and class. An earlier
 * element outweighs all later ones together.
 */
#include "x11/gl_visual_choice.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kEnoughDepthBits = 24;
using Rank = std::array<int, 6>;

// Larger is better, compared element by element.
Rank rank(const GlVisualTraits& visual, const GlVisualTraits* preferred, unsigned long preferredId) {
    const bool sameDepth = preferred && visual.depth == preferred->depth;
    const bool sameClass = sameDepth && visual.visualClass == preferred->visualClass;
    // Class counts only once the depth matches. With an unlisted preferredId the first and last
    // elements are 0 throughout.
    return {sameClass ? 2 : sameDepth ? 1 : 0,
            visual.samples <= 1,
            visual.stencilBits == 0,
            visual.accumBits == 0,
            std::min(visual.depthBits, kEnoughDepthBits),
            visual.id == preferredId};
}

}  // namespace

int chooseGlVisualIndex(const GlVisualTraits* visuals, int count, unsigned long preferredId) {
    const GlVisualTraits* preferred = nullptr;
    for (int i = 0; i < count; ++i)
        if (visuals[i].id == preferredId) preferred = &visuals[i];
    int best = -1;
    Rank bestRank = {};
    for (int i = 0; i < count; ++i) {
        if (!visuals[i].drawsGl || visuals[i].depthBits <= 0) continue;
        const Rank r = rank(visuals[i], preferred, preferredId);
        // Strictly greater, so a tie keeps the earlier visual.
        if (best < 0 || r > bestRank) {
            best = i;
            bestRank = r;
        }
    }
    return best;
}
