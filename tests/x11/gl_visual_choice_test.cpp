// The surface's visual: what the tube needs and no buffer it never uses, as
// like the window's own as the screen allows.
#include <gtest/gtest.h>

#include <X11/X.h>

#include <vector>

#include "x11/gl_visual_choice.h"

namespace {

// id, class, depth, draws GL, depth bits, stencil, accumulation, samples
GlVisualTraits visual(unsigned long id, int depthBits, int stencil, int accum = 0, int samples = 0, int depth = 24,
                      int visualClass = TrueColor, bool drawsGl = true) {
    // The depth, class and GL flag come last here, though the struct holds them earlier, so that a
    // row can leave them out and get a 24-deep TrueColor visual that draws GL. For instance,
    // visual(0x50, 24, 0, 0, 0, 32) has 24 depth bits, no stencil and a visual depth of 32.
    return GlVisualTraits{id, visualClass, depth, drawsGl, depthBits, stencil, accum, samples};
}

TEST(GlVisualChoice, TakesTheLeanestVisualLikeTheWindowsOwn) {
    const struct {
        const char* what;
        // In the server's order, which settles ties: 0xa0 and 0xa1 are equally lean, and the
        // earlier one must win.
        std::vector<GlVisualTraits> visuals;
        // The preferred visual still sets the class and depth to match when it can't draw GL
        // itself: 0xb1, 24 deep, beats the leaner 0xb0, 32 deep. No row uses 0 as an id, so 0 is
        // free to mean none.
        unsigned long preferred, expected;  // expected 0: none
    } cases[] = {
        {"the window's own has a stencil: a twin without one",
         {visual(0x21, 24, 8), visual(0x30, 24, 8, 16), visual(0x31, 24, 0)}, 0x21, 0x31},
        {"stencil everywhere: the window's own", {visual(0x40, 24, 8), visual(0x21, 24, 8)}, 0x21, 0x21},
        {"a lean visual of another depth loses to the window's depth",
         {visual(0x50, 24, 0, 0, 0, 32), visual(0x21, 24, 8)}, 0x21, 0x21},
        {"a lean visual of another class loses to the window's class",
         {visual(0x51, 24, 0, 0, 0, 24, DirectColor), visual(0x52, 24, 8)}, 0x52, 0x52},
        {"multisampling weighs more than a stencil", {visual(0x60, 24, 0, 0, 4), visual(0x61, 24, 8)}, 0x61, 0x61},
        {"no accumulation buffer", {visual(0x70, 24, 0, 16), visual(0x71, 24, 0)}, 0x70, 0x71},
        {"24 depth bits over 16", {visual(0x80, 16, 0), visual(0x81, 24, 0)}, 0x80, 0x81},
        {"beyond 24 bits the window's own", {visual(0x90, 32, 0), visual(0x91, 24, 0)}, 0x91, 0x91},
        {"equal ones: the server's first", {visual(0xa0, 24, 0), visual(0xa1, 24, 0), visual(0x21, 24, 8)}, 0x21,
         0xa0},
        {"the window's own draws no GL: one of its class and depth",
         {visual(0x21, 0, 0, 0, 0, 24, TrueColor, false), visual(0xb0, 24, 0, 0, 0, 32), visual(0xb1, 16, 8)}, 0x21,
         0xb1},
        {"no depth buffer or no GL: none",
         {visual(0xc0, 0, 8), visual(0xc1, 24, 0, 0, 0, 24, TrueColor, false)}, 0xc0, 0},
        {"an empty screen: none", {}, 0x21, 0},
    };
    for (const auto& c : cases) {
        const int index = chooseGlVisualIndex(c.visuals.data(), static_cast<int>(c.visuals.size()), c.preferred);
        // A negative index means no visual will do, so it is tested before it is used as a
        // subscript; the empty list depends on this.
        EXPECT_EQ(index < 0 ? 0 : c.visuals[static_cast<std::size_t>(index)].id, c.expected) << c.what;
    }
}

}  // namespace
