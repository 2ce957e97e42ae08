/*
 * Runs client sizes through surfaceAreaFor and checks that the width is kept, the height loses 30
 * rows and neither falls below 1. A height of 31 leaves 1 row, and 30, 10 or 0 also give 1.
 */
#include <gtest/gtest.h>

#include "frame/surface_area.h"

namespace {

TEST(SurfaceArea, CoversAllButTheBottomThirtyRowsAndNeverCollapses) {
    const struct {
        int width, height;
        int surfaceWidth, surfaceHeight;
    } rows[] = {
        {1024, 768, 1024, 738}, {1920, 1080, 1920, 1050}, {152, 112, 152, 82},
        {100, 31, 100, 1},      {100, 30, 100, 1},         {100, 10, 100, 1},
        {100, 0, 100, 1},       {0, 0, 1, 1},              {-5, -5, 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "client " << row.width << " x " << row.height);
        const SurfaceArea area = surfaceAreaFor(row.width, row.height);
        EXPECT_EQ(area.width, row.surfaceWidth);
        EXPECT_EQ(area.height, row.surfaceHeight);
    }
}

}  // namespace
