#include <gtest/gtest.h>

#include "gl_recorder.h"
#include "tube/gl_api.h"
#include "tube_test_support.h"

namespace {
auto& front = colourField.frontPlanes;

// Distinct colours and positions, so that every vertex shows which row, column,
// ring and point it was taken from.
void fillDistinctTube() {
    for (int j = 0; j < kMaxRingPoints; ++j)
        for (int c = 0; c < kFrontPlaneColumns; ++c) {
            front[RedPlane][j][c] = 1000.0f * j + c;
            front[GreenPlane][j][c] = 1000.0f * j + c + 0.5f;
            front[BluePlane][j][c] = -(1000.0f * j + c);
        }
    for (int k = 0; k < kMaxRings; ++k) {
        ringCentres[k].x = 0.25f * k;
        ringCentres[k].y = -0.5f * k;
    }
}

void expectCall(std::size_t index, GlOp op) {
    ASSERT_LT(index, glRecorderCount());
    EXPECT_EQ(glRecorderCall(index).op, op) << "call " << index;
}

// Checks the colour and position calls at `index` against vertex (ring, point).
void expectVertex(std::size_t index, int ring, int point) {
    const GlCall& colour = glRecorderCall(index);
    const GlCall& vertex = glRecorderCall(index + 1);
    ASSERT_EQ(colour.op, GlOp::Colour) << "call " << index;
    ASSERT_EQ(vertex.op, GlOp::Vertex) << "call " << index + 1;
    EXPECT_EQ(colour.v[0], front[RedPlane][point][ring]);
    EXPECT_EQ(colour.v[1], front[GreenPlane][point][ring]);
    EXPECT_EQ(colour.v[2], front[BluePlane][point][ring]);
    EXPECT_EQ(colour.v[3], 1.0f);
    EXPECT_EQ(vertex.v[0], ringCentres[ring].x + ringCircle[point].x);
    EXPECT_EQ(vertex.v[1], ringCentres[ring].y + ringCircle[point].y);
    EXPECT_EQ(vertex.v[2], -ringCentres[ring].z);
}

// Call index of the first colour call of strip `strip`, after the push, the
// translation and the scaling; each strip is a begin, 2 x (2P + 2) calls and an end.
std::size_t stripStart(int strip) { return 3 + static_cast<std::size_t>(strip) * (4 * ringPoints + 6) + 1; }
}  // namespace

TEST(DrawTube, SendsRingCountMinusOneClosedStripsInsideItsOwnMatrix) {
    struct Case {
        SliderValues sliders;
        int strips, verticesPerStrip;
    } cases[] = {{{150, 150, 150, 0, 0, 75}, 29, 62}, {{150, 150, 150, 150, 150, 75}, 149, 302},
                 {{150, 150, 150, 0, 150, 75}, 149, 62}};
    for (const Case& c : cases) {
        startFreshTube(1, c.sliders);
        SCOPED_TRACE(testing::Message() << ringPoints << " x " << ringCount);
        fillDistinctTube();
        glRecorderReset();
        drawTube();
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

        for (int strip = 0; strip < c.strips; ++strip) {
            const std::size_t first = stripStart(strip);
            ASSERT_EQ(glRecorderCall(first - 1).op, GlOp::Begin) << "strip " << strip;
            ASSERT_EQ(glRecorderCall(first - 1).mode, static_cast<unsigned>(GL_TRIANGLE_STRIP));
            for (int j = 0; j <= ringPoints; ++j) {
                const int point = j % ringPoints;  // the last pair closes the wall at point 0
                SCOPED_TRACE(testing::Message() << "strip " << strip << " pair " << j);
                expectVertex(first + 4 * j, strip, point);
                expectVertex(first + 4 * j + 2, strip + 1, point);
            }
            ASSERT_EQ(glRecorderCall(first + 4 * (ringPoints + 1)).op, GlOp::End) << "strip " << strip;
        }
    }
}

TEST(DrawTube, ColourOfPointThreeOnRingSevenComesFromRowThreeColumnSeven) {
    startFreshTube(1, {150, 150, 150, 0, 0, 75});
    resetTubeState();
    front[RedPlane][3][7] = 0.25f;
    front[GreenPlane][3][7] = 0.5f;
    front[BluePlane][3][7] = 0.75f;
    front[RedPlane][7][3] = 1.0f;
    glRecorderReset();
    drawTube();
    // Ring 7 is the second ring of strip 6 and the first of strip 7.
    for (const std::size_t colour : {stripStart(6) + 4 * 3 + 2, stripStart(7) + 4 * 3}) {
        const GlCall& call = glRecorderCall(colour);
        ASSERT_EQ(call.op, GlOp::Colour);
        EXPECT_EQ(call.v[0], 0.25f);
        EXPECT_EQ(call.v[1], 0.5f);
        EXPECT_EQ(call.v[2], 0.75f);
    }
}

TEST(DrawTube, FrameClearsThenStepsAndTwistsBeforeDrawing) {
    startFreshTube(1, {150, 150, 150, 0, 0, 75});
    twistPhase = 100.0f;
    glRecorderReset();
    drawTubeFrame(0.0f);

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

    // The drawing shows this frame's step (the last ring carries the amounts just
    // poured in, which are not all zero) and this frame's twist (phase 100).
    int lit = 0;
    const std::size_t lastStrip = 2 + stripStart(28);
    for (int j = 0; j < ringPoints; ++j) {
        const GlCall& colour = glRecorderCall(lastStrip + 4 * j + 2);
        const GlCall& vertex = glRecorderCall(lastStrip + 4 * j + 3);
        ASSERT_EQ(colour.op, GlOp::Colour);
        EXPECT_EQ(colour.v[0], front[RedPlane][j][29]);
        EXPECT_EQ(colour.v[0], front[RedPlane][j][30]);
        lit += colour.v[0] != 0.0f;
        EXPECT_EQ(vertex.v[0], baseCircle[100].x + ringCircle[j].x);
        EXPECT_EQ(vertex.v[1], baseCircle[100].y + ringCircle[j].y);
    }
    EXPECT_GT(lit, 0);
}
