#include <gtest/gtest.h>

#include <cstdint>

#include "gl_recorder.h"
#include "tube/gl_api.h"
#include "tube/tube_digest.h"
#include "tube_test_support.h"

namespace {
// Distinct colours and positions, so that every vertex shows which row, column,
// ring and point it was taken from.
void fillDistinctTube(TubeState& tube) {
    auto& front = tube.colourField.frontPlanes;
    for (int j = 0; j < kMaxRingPoints; ++j)
        for (int c = 0; c < kFrontPlaneColumns; ++c) {
            front[RedPlane][j][c] = 1000.0f * j + c;
            front[GreenPlane][j][c] = 1000.0f * j + c + 0.5f;
            front[BluePlane][j][c] = -(1000.0f * j + c);
        }
    for (int k = 0; k < kMaxRings; ++k) {
        tube.ringCentres[k].x = 0.25f * k;
        tube.ringCentres[k].y = -0.5f * k;
    }
}

void expectCall(std::size_t index, GlOp op) {
    ASSERT_LT(index, glRecorderCount());
    EXPECT_EQ(glRecorderCall(index).op, op) << "call " << index;
}

// Checks the colour and position calls at `index` against vertex (ring, point) of `tube`.
void expectVertex(const TubeState& tube, std::size_t index, int ring, int point) {
    const GlCall& colour = glRecorderCall(index);
    const GlCall& vertex = glRecorderCall(index + 1);
    ASSERT_EQ(colour.op, GlOp::Colour) << "call " << index;
    ASSERT_EQ(vertex.op, GlOp::Vertex) << "call " << index + 1;
    const auto& front = tube.colourField.frontPlanes;
    EXPECT_EQ(colour.v[0], front[RedPlane][point][ring]);
    EXPECT_EQ(colour.v[1], front[GreenPlane][point][ring]);
    EXPECT_EQ(colour.v[2], front[BluePlane][point][ring]);
    EXPECT_EQ(colour.v[3], 1.0f);
    EXPECT_EQ(vertex.v[0], tube.ringCentres[ring].x + tube.ringCircle[point].x);
    EXPECT_EQ(vertex.v[1], tube.ringCentres[ring].y + tube.ringCircle[point].y);
    EXPECT_EQ(vertex.v[2], -tube.ringCentres[ring].z);
}

// Call index of the first colour call of strip `strip` of a tube of `points`
// ring points, after the push, the translation and the scaling; each strip is a
// begin, 2 x (2P + 2) calls and an end.
std::size_t stripStart(int points, int strip) { return 3 + static_cast<std::size_t>(strip) * (4 * points + 6) + 1; }

// Every strip of the recorded drawing from call `offset` on shows `tube`, ring by
// ring and point by point, each strip closed by a repeat of point 0.
void expectStripsOf(const TubeState& tube, std::size_t offset) {
    const int points = tube.ringPoints;
    for (int strip = 0; strip + 1 < tube.ringCount; ++strip) {
        const std::size_t first = offset + stripStart(points, strip);
        ASSERT_EQ(glRecorderCall(first - 1).op, GlOp::Begin) << "strip " << strip;
        ASSERT_EQ(glRecorderCall(first - 1).mode, static_cast<unsigned>(GL_TRIANGLE_STRIP));
        for (int j = 0; j <= points; ++j) {
            const int point = j % points;  // the last pair closes the wall at point 0
            SCOPED_TRACE(testing::Message() << "strip " << strip << " pair " << j);
            expectVertex(tube, first + 4 * j, strip, point);
            expectVertex(tube, first + 4 * j + 2, strip + 1, point);
        }
        ASSERT_EQ(glRecorderCall(first + 4 * (points + 1)).op, GlOp::End) << "strip " << strip;
    }
}
}  // namespace

TEST(DrawTube, SendsRingCountMinusOneClosedStripsInsideItsOwnMatrix) {
    struct Case {
        SliderValues sliders;
        int strips, verticesPerStrip;
    } cases[] = {{{150, 150, 150, 0, 0, 75}, 29, 62}, {{150, 150, 150, 150, 150, 75}, 149, 302},
                 {{150, 150, 150, 0, 150, 75}, 149, 62}};
    for (const Case& c : cases) {
        TubeState& tube = startFreshTube(1, c.sliders);
        SCOPED_TRACE(testing::Message() << tube.ringPoints << " x " << tube.ringCount);
        fillDistinctTube(tube);
        glRecorderReset();
        drawTubeState(tube);
        ASSERT_FALSE(glRecorderOverflowed());
        ASSERT_EQ(glRecorderCount(), 3 + static_cast<std::size_t>(c.strips) * (2 * c.verticesPerStrip + 2) + 1);

        expectCall(0, GlOp::PushMatrix);
        expectCall(1, GlOp::Translate);
        EXPECT_EQ(glRecorderCall(1).v[0], 0.0f);
        EXPECT_EQ(glRecorderCall(1).v[1], 0.0f);
        EXPECT_EQ(glRecorderCall(1).v[2], 1.2f);
        expectCall(2, GlOp::Scale);
        for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(glRecorderCall(2).v[axis], 0.1f);
        expectCall(glRecorderCount() - 1, GlOp::PopMatrix);
        expectStripsOf(tube, 0);
    }
}

TEST(DrawTube, ColourOfPointThreeOnRingSevenComesFromRowThreeColumnSeven) {
    TubeState& tube = startFreshTube(1, {150, 150, 150, 0, 0, 75});
    auto& front = tube.colourField.frontPlanes;
    front[RedPlane][3][7] = 0.25f;
    front[GreenPlane][3][7] = 0.5f;
    front[BluePlane][3][7] = 0.75f;
    front[RedPlane][7][3] = 1.0f;
    glRecorderReset();
    drawTubeState(tube);
    // Ring 7 is the second ring of strip 6 and the first of strip 7.
    for (const std::size_t colour : {stripStart(30, 6) + 4 * 3 + 2, stripStart(30, 7) + 4 * 3}) {
        const GlCall& call = glRecorderCall(colour);
        ASSERT_EQ(call.op, GlOp::Colour);
        EXPECT_EQ(call.v[0], 0.25f);
        EXPECT_EQ(call.v[1], 0.5f);
        EXPECT_EQ(call.v[2], 0.75f);
    }
}

// The shells' call: the picture it sends is the tube as this very frame's step
// and twist left it, between a clear and the frame's own matrix.
TEST(DrawTube, FrameClearsThenStepsAndTwistsBeforeDrawing) {
    startTube(1, {150, 150, 150, 0, 0, 75});
    for (int frame = 0; frame < 10; ++frame) advanceTube(30.0f + 0.016f * frame);  // the twist swings widest
    const TubeState& tube = tubeState();
    const std::uint64_t fieldBefore = frontPlanesDigest();
    const std::uint64_t centresBefore = ringCentresDigest();
    glRecorderReset();
    drawTubeFrame(30.2f);
    ASSERT_NE(frontPlanesDigest(), fieldBefore);
    ASSERT_NE(ringCentresDigest(), centresBefore);

    ASSERT_FALSE(glRecorderOverflowed());
    ASSERT_EQ(glRecorderCount(), 2 + 3 + 29u * (2 * 62 + 2) + 1 + 1);
    expectCall(0, GlOp::Clear);
    EXPECT_EQ(glRecorderCall(0).mode, static_cast<unsigned>(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    expectCall(1, GlOp::PushMatrix);
    expectCall(2, GlOp::PushMatrix);
    expectCall(3, GlOp::Translate);
    expectCall(4, GlOp::Scale);
    expectCall(glRecorderCount() - 2, GlOp::PopMatrix);
    expectCall(glRecorderCount() - 1, GlOp::PopMatrix);
    expectStripsOf(tube, 2);
}

// A frame and a redraw of it clear the same buffers: a stencil buffer that
// came with the surface is cleared by both, or by neither.
TEST(DrawTube, FrameAndRedrawClearTheStencilOnlyWhenTheShellSaysItsSurfaceHasOne) {
    const unsigned colourAndDepth = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    const struct {
        bool clearsStencil;
        unsigned mask;
    } cases[] = {{true, colourAndDepth | GL_STENCIL_BUFFER_BIT}, {false, colourAndDepth}};
    startTube(1, {150, 150, 150, 0, 0, 75});
    for (const auto& c : cases) {
        setFrameClearsStencil(c.clearsStencil);
        for (void (*draw)() : {+[] { drawTubeFrame(0.0f); }, redrawTubeFrame}) {
            glRecorderReset();
            draw();
            expectCall(0, GlOp::Clear);
            EXPECT_EQ(glRecorderCall(0).mode, c.mask) << "stencil " << c.clearsStencil;
        }
    }
    setFrameClearsStencil(false);
}

// A redraw shows the latest frame as it was: nothing steps or twists.
TEST(DrawTube, RedrawSendsTheLatestFrameAgainWithoutAdvancing) {
    startTube(1, {150, 150, 150, 0, 0, 75});
    drawTubeFrame(30.0f);
    const std::uint64_t field = frontPlanesDigest(), centres = ringCentresDigest();
    const float phase = tubeState().twistPhase;
    glRecorderReset();
    redrawTubeFrame();
    EXPECT_EQ(frontPlanesDigest(), field);
    EXPECT_EQ(ringCentresDigest(), centres);
    EXPECT_EQ(tubeState().twistPhase, phase);
    ASSERT_FALSE(glRecorderOverflowed());
    ASSERT_EQ(glRecorderCount(), 1 + 3 + 29u * (2 * 62 + 2) + 1);
    expectStripsOf(tubeState(), 1);
}

// A tube of its own (another monitor's) is drawn and moved on by the same
// frame, and the shells' tube stays as it was.
TEST(DrawTube, AFrameOfATubeOfItsOwnDrawsThatTubeAndLeavesTheShellsAlone) {
    startTube(1, {150, 150, 150, 0, 0, 75});
    drawTubeFrame(30.0f);
    const std::uint64_t shellField = frontPlanesDigest(), shellCentres = ringCentresDigest();
    TubeState& own = startFreshTube(2, {150, 150, 150, 0, 0, 75});
    advanceTubeState(own, 30.0f);
    const std::uint64_t ownField = frontPlanesDigest(own);
    glRecorderReset();
    drawTubeFrameState(own, 30.016f);
    EXPECT_NE(frontPlanesDigest(own), ownField);
    EXPECT_EQ(frontPlanesDigest(), shellField);
    EXPECT_EQ(ringCentresDigest(), shellCentres);
    ASSERT_FALSE(glRecorderOverflowed());
    ASSERT_EQ(glRecorderCount(), 2 + 3 + 29u * (2 * 62 + 2) + 1 + 1);
    expectStripsOf(own, 2);
}
