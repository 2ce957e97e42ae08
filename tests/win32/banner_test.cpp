#include <windows.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "frame/banner_position.h"
#include "resources/resource_ids.h"
#include "saver/banner_win32.h"
#include "saver/saver_window_win32.h"
#include "pixels.h"

namespace {

constexpr std::uint32_t kMarker = 0x00123456;  // a colour the banner art never uses

// A 32-bit top-down DIB in a memory DC, standing in for the saver window's DC
// so that every copied pixel can be read back exactly.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP dib = nullptr;
    HGDIOBJ first = nullptr;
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
        GdiFlush();
        for (int i = 0; i < width * height; ++i) bits[i] = colour;
    }
    std::uint32_t at(int x, int y) const {
        GdiFlush();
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

// Positions the saver window would record at creation for a client area of this size.
void placeBand(int clientWidth, int clientHeight) {
    bannerAreaWidth = static_cast<float>(clientWidth);
    bannerY = static_cast<float>(clientHeight) - 20.0f;
}

// Pixels that differ from "the banner's art at (left, top) over a marker
// background", counted over the whole canvas; the first one is reported.
int mismatches(const Canvas& canvas, int left, int top, const std::vector<std::uint32_t>& art, int artWidth,
               int artHeight, std::uint32_t background) {
    int count = 0;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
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
    void TearDown() override {
        releaseBanner();
        saverDC = nullptr;
        elapsedSeconds = 0.0f;
    }
};

TEST_F(Banner, LoadsBitmap101WithItsOwnSizeIntoAMemoryDC) {
    Canvas canvas(64, 64);
    saverDC = canvas.dc;
    loadBanner();
    EXPECT_EQ(bannerWidth, 230);
    EXPECT_EQ(bannerHeight, 10);
    ASSERT_NE(bannerDC, nullptr);
    ASSERT_NE(bannerBitmap, nullptr);
    EXPECT_EQ(GetObjectType(bannerDC), static_cast<DWORD>(OBJ_MEMDC));
    EXPECT_EQ(GetCurrentObject(bannerDC, OBJ_BITMAP), bannerBitmap);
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
        static_cast<float>(std::acos(77.6 / 39.0 - 1.0) / kBannerRadiansPerSecond);  // edge -77.6 at 152 wide
    const Placement cases[] = {
        {1024, 768, 0.0f, 794},  {1024, 768, 30.0f, 397}, {1024, 768, 60.0f, 0},
        {1024, 768, 15.0f, 677}, {640, 480, 100.0f, 307}, {152, 112, previewEdgeTime, -77},
        {152, 112, 0.0f, -78},   {230, 40, 42.0f, 0},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.elapsed << " s");
        Canvas canvas(c.width, c.height);
        saverDC = canvas.dc;
        loadBanner();
        placeBand(c.width, c.height);
        elapsedSeconds = c.elapsed;
        drawBanner();
        EXPECT_EQ(bannerX, bannerLeftEdge(c.elapsed, static_cast<float>(c.width)));
        EXPECT_EQ(mismatches(canvas, c.left, c.height - 20, art, artWidth, artHeight, kMarker), 0);
        releaseBanner();
    }
}

TEST_F(Banner, ItsBlackEndsWipeTheTrailSoTheBandStaysBlack) {
    // The saver window's background is black; frames come every 40 ms through
    // the fastest part of the swing.
    Canvas canvas(1024, 768);
    canvas.fill(0);
    saverDC = canvas.dc;
    loadBanner();
    placeBand(1024, 768);
    for (int ms = 20000; ms <= 40000; ms += 40) {
        elapsedSeconds = static_cast<float>(ms) / 1000.0f;
        drawBanner();
    }
    int artWidth = 0, artHeight = 0;
    const std::vector<std::uint32_t> art = bannerArt(&artWidth, &artHeight);
    EXPECT_EQ(mismatches(canvas, bannerColumn(bannerX), 748, art, artWidth, artHeight, 0), 0);
}

TEST_F(Banner, AModuleWithoutTheBitmapDrawsNothing) {
    Canvas canvas(400, 60);
    saverDC = canvas.dc;
    loadBannerFrom(GetModuleHandleA("kernel32.dll"));
    EXPECT_EQ(bannerBitmap, nullptr);
    EXPECT_EQ(bannerWidth, 0);
    EXPECT_EQ(bannerHeight, 0);
    placeBand(400, 60);
    elapsedSeconds = 45.0f;
    drawBanner();
    EXPECT_EQ(mismatches(canvas, 0, 0, {}, 0, 0, kMarker), 0);
}

TEST_F(Banner, ReleaseDeletesTheBitmapAndTheMemoryDC) {
    Canvas canvas(400, 60);
    saverDC = canvas.dc;
    loadBanner();
    const HBITMAP bitmap = bannerBitmap;
    const HDC memory = bannerDC;
    ASSERT_NE(GetObjectType(bitmap), 0u);
    releaseBanner();
    EXPECT_EQ(GetObjectType(bitmap), 0u) << "the bitmap outlived the banner";
    EXPECT_EQ(GetObjectType(memory), 0u) << "the memory DC outlived the banner";
    EXPECT_EQ(bannerWidth, 0);
    EXPECT_EQ(bannerHeight, 0);
    placeBand(400, 60);
    drawBanner();
    EXPECT_EQ(mismatches(canvas, 0, 0, {}, 0, 0, kMarker), 0) << "a released banner still draws";
}

}  // namespace
