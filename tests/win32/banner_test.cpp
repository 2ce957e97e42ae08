#include <windows.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "frame/banner_position.h"
#include "resources/resource_ids.h"
#include "saver/banner_win32.h"
#include "pixels.h"

namespace {

constexpr std::uint32_t kMarker = 0x00123456;  // a colour the banner art never uses

// A 32-bit top-down DIB in a memory DC, standing in for the saver window's DC
// so that every copied pixel can be read back exactly.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP dib = nullptr;
    // The bitmap the DC came with. It must be selected again before the DIB is deleted, since GDI
    // does not delete a bitmap that is still selected into a DC.
    HGDIOBJ first = nullptr;
    // Points into the DIB's own memory, so it is valid only until the DIB is deleted.
    std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;

    Canvas(int w, int h) : width(w), height(h) {
        BITMAPINFO info = topDownRgbInfo(w, h);
        void* memory = nullptr;
        dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        bits = static_cast<std::uint32_t*>(memory);
        dc = CreateCompatibleDC(nullptr);
        first = SelectObject(dc, dib);
        fill(kMarker);
    }
    ~Canvas() {
        SelectObject(dc, first);
        DeleteObject(dib);
        DeleteDC(dc);
    }
    void fill(std::uint32_t colour) {
        // GDI may still hold batched drawing calls. They must finish before the memory is touched
        // directly, or a late one could overwrite the fill.
        GdiFlush();
        for (int i = 0; i < width * height; ++i) bits[i] = colour;
    }
    std::uint32_t at(int x, int y) const {
        GdiFlush();
        // The top byte of a 32-bit RGB pixel carries no colour, so it is masked off before
        // comparing.
        return bits[y * width + x] & 0x00FFFFFF;
    }
};

// Bitmap 101 as 0x00RRGGBB values, row by row from the top.
std::vector<std::uint32_t> bannerArt(int* width, int* height) {
    const Image art = loadBitmapResource(IDB_BANNER);
    *width = art.width;
    *height = art.height;
    return art.pixels;
}

HMODULE ownModule() { return GetModuleHandleA(nullptr); }

// Pixels that differ from "the banner's art at (left, top) over a marker
// background", counted over the whole canvas; the first one is reported.
int mismatches(const Canvas& canvas, int left, int top, const std::vector<std::uint32_t>& art, int artWidth,
               int artHeight, std::uint32_t background) {
    int count = 0;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            // With a negative left edge only the visible part counts: at -77 canvas column 0 is
            // compared with art column 77. With a zero-sized art nothing is covered, so the empty
            // vector is never indexed.
            const bool covered = x >= left && x < left + artWidth && y >= top && y < top + artHeight;
            const std::uint32_t expected = covered ? art[(y - top) * artWidth + (x - left)] : background;
            if (canvas.at(x, y) != expected) {
                if (count == 0) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << canvas.at(x, y)
                                  << ", expected " << expected;
                }
                ++count;
            }
        }
    }
    return count;
}

class Banner : public testing::Test {
protected:
    // Runs after a failed assertion as well, and after tests that have already released the
    // banner, so a repeated release must do no harm. The test's Canvas is gone by then, so the
    // release cannot depend on its DC.
    void TearDown() override { releaseBanner(); }
};

TEST_F(Banner, LoadsBitmap101WithItsOwnSizeIntoAMemoryDC) {
    Canvas canvas(64, 64);
    loadBanner(canvas.dc, ownModule());
    const BannerView banner = bannerView();
    EXPECT_EQ(banner.width, 230);
    EXPECT_EQ(banner.height, 10);
    ASSERT_NE(banner.dc, nullptr);
    ASSERT_NE(banner.bitmap, nullptr);
    EXPECT_EQ(GetObjectType(banner.dc), static_cast<DWORD>(OBJ_MEMDC));
    // The bitmap must stay selected in the memory DC, as a copy from that DC reads whatever is
    // selected there.
    EXPECT_EQ(GetCurrentObject(banner.dc, OBJ_BITMAP), banner.bitmap);
}

struct Placement {
    int width;
    int height;
    float elapsed;
    int left;  // the column the banner must land on
};

TEST_F(Banner, CopiesTheArtToItsCosinePositionInTheBand) {
    int artWidth = 0, artHeight = 0;
    const std::vector<std::uint32_t> art = bannerArt(&artWidth, &artHeight);
    ASSERT_EQ(artWidth, 230);
    const float previewEdgeTime =
        static_cast<float>(std::acos(77.6 / 39.0 - 1.0) / kSwingRadiansPerSecond);  // edge -77.6 at 152 wide
    // The positions' rows are tests/native/banner_position_test's; these show the
    // copy lands on them, in a full screen, partly off a preview and in a band
    // exactly as wide as the art.
    const Placement cases[] = {{1024, 768, 15.0f, 677}, {152, 112, previewEdgeTime, -77}, {230, 40, 42.0f, 0}};
    for (const Placement& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.elapsed << " s");
        Canvas canvas(c.width, c.height);
        loadBanner(canvas.dc, ownModule());
        drawBanner(canvas.dc, bannerBandFor(c.width, c.height), c.elapsed);
        EXPECT_EQ(bannerView().leftEdge, bannerLeftEdge(c.elapsed, static_cast<float>(c.width)));
        EXPECT_EQ(mismatches(canvas, c.left, c.height - 20, art, artWidth, artHeight, kMarker), 0);
        releaseBanner();
    }
}

TEST_F(Banner, ItsBlackEndsWipeTheTrailSoTheBandStaysBlack) {
    // The saver window's background is black; frames come every 40 ms through
    // the fastest part of the swing.
    Canvas canvas(1024, 768);
    canvas.fill(0);
    loadBanner(canvas.dc, ownModule());
    // The swing is fastest at 30 s, about 397 x pi / 60 = 20.8 columns a second, or 0.83 in 40 ms.
    // The banner thus moves at most one column a frame, and its black end column has to cover what
    // the last frame left.
    for (int ms = 20000; ms <= 40000; ms += 40) drawBanner(canvas.dc, bannerBandFor(1024, 768), static_cast<float>(ms) / 1000.0f);
    int artWidth = 0, artHeight = 0;
    const std::vector<std::uint32_t> art = bannerArt(&artWidth, &artHeight);
    EXPECT_EQ(mismatches(canvas, bannerColumn(bannerView().leftEdge), 748, art, artWidth, artHeight, 0), 0);
}

// A failed load must leave an empty view that drawBanner can still be called with; the whole
// canvas keeps its marker.
TEST_F(Banner, AModuleWithoutTheBitmapDrawsNothing) {
    Canvas canvas(400, 60);
    loadBanner(canvas.dc, GetModuleHandleA("kernel32.dll"));
    EXPECT_EQ(bannerView().bitmap, nullptr);
    EXPECT_EQ(bannerView().width, 0);
    EXPECT_EQ(bannerView().height, 0);
    drawBanner(canvas.dc, bannerBandFor(400, 60), 45.0f);
    EXPECT_EQ(mismatches(canvas, 0, 0, {}, 0, 0, kMarker), 0);
}

TEST_F(Banner, ReleaseDeletesTheBitmapAndTheMemoryDC) {
    Canvas canvas(400, 60);
    loadBanner(canvas.dc, ownModule());
    // The handles are copied first because the release empties the view. GetObjectType returns 0
    // for a handle that no longer names an object.
    const HBITMAP bitmap = bannerView().bitmap;
    const HDC memory = bannerView().dc;
    ASSERT_NE(GetObjectType(bitmap), 0u);
    releaseBanner();
    EXPECT_EQ(GetObjectType(bitmap), 0u) << "the bitmap outlived the banner";
    EXPECT_EQ(GetObjectType(memory), 0u) << "the memory DC outlived the banner";
    EXPECT_EQ(bannerView().width, 0);
    EXPECT_EQ(bannerView().height, 0);
    drawBanner(canvas.dc, bannerBandFor(400, 60), 0.0f);
    EXPECT_EQ(mismatches(canvas, 0, 0, {}, 0, 0, kMarker), 0) << "a released banner still draws";
}

}  // namespace
