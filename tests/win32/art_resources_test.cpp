/*
 * Checks the bitmaps and the icon linked into the test program against what the code that draws
 * them relies on. Bitmaps are loaded as DIB sections to read their stored depth, the dialog face
 * is compared pixel by pixel with the window region, and the icon group is read from its raw
 * resource bytes. Each test deletes the GDI objects it made.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "resources/resource_ids.h"
#include "pixels.h"

namespace {

struct ArtSize {
    int id;
    int width;
    int height;
    int bits;  // as stored in the resource
};

// A resource bitmap as a DIB section, which keeps the depth it was stored with.
HBITMAP loadAsStored(int id) {
    // Zero width and height without LR_DEFAULTSIZE keep the resource's own size. The caller owns
    // the bitmap and must delete it.
    return static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

TEST(Art, BitmapsLoadWithTheirSizesAndDepths) {
    const ArtSize sizes[] = {
        {IDB_BANNER, 230, 10, 24},
        {IDB_DIALOG_FACE, 500, 294, 8},
        {IDB_SLIDER_PANEL, 424, 133, 8},
        {IDB_SLIDER_KNOB, 5, 10, 8},
    };
    for (const ArtSize& s : sizes) {
        SCOPED_TRACE(testing::Message() << "bitmap " << s.id);
        HBITMAP bitmap = loadAsStored(s.id);
        ASSERT_NE(bitmap, nullptr);
        DIBSECTION section = {};
        // GetObjectA fills a whole DIBSECTION only for a DIB section, so the returned size shows
        // that biBitCount below is valid.
        ASSERT_EQ(GetObjectA(bitmap, sizeof section, &section), static_cast<int>(sizeof section));
        EXPECT_EQ(section.dsBm.bmWidth, s.width);
        EXPECT_EQ(section.dsBm.bmHeight, s.height);
        EXPECT_EQ(section.dsBmih.biBitCount, s.bits);
        DeleteObject(bitmap);
    }
}

TEST(Art, FaceIsBlackExactlyOutsideTheDialogsWindowRegion) {
    // The region the dialog cuts its 500 x 294 face with.
    HRGN region = CreateRoundRectRgn(0, 0, 501, 294, 46, 46);
    ASSERT_NE(region, nullptr);
    const Image face = loadBitmapResource(IDB_DIALOG_FACE);
    ASSERT_EQ(face.width, 500);
    ASSERT_EQ(face.height, 294);
    // The region leaves out its bottom row, so row 293 of the face counts as outside and must be
    // black, whereas column 499 is still inside.
    auto inside = [&](int x, int y) { return PtInRegion(region, x, y) != FALSE; };
    int litOutside = 0;
    int blackEdge = 0;
    for (int y = 0; y < 294; ++y) {
        for (int x = 0; x < 500; ++x) {
            const std::uint32_t colour = face.at(x, y);
            if (!inside(x, y)) {
                // The count rises only for lit pixels, and only the first is reported by position;
                // the total is checked after the loops.
                if (colour != 0 && litOutside++ == 0) ADD_FAILURE() << "(" << x << ", " << y << ") outside is lit";
                continue;
            }
            // Neighbours may lie at -1 or just past the face. PtInRegion simply answers no there,
            // and the face is not read.
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (edge && colour == 0 && blackEdge++ == 0) ADD_FAILURE() << "(" << x << ", " << y << ") on the edge is black";
        }
    }
    EXPECT_EQ(litOutside, 0) << "pixels outside the region that are not black";
    EXPECT_EQ(blackEdge, 0) << "pixels along the region's edge that are black";
    DeleteObject(region);
}

TEST(Art, IconGroupHoldsA16And32PixelImage) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(IDI_FALDUNE), MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
    ASSERT_NE(found, nullptr);
    const BYTE* group = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    ASSERT_NE(group, nullptr);
    // The group starts with a 6-byte header whose last two bytes are the entry count, low byte
    // first. The 14-byte entries follow.
    const int count = group[4] | (group[5] << 8);
    std::vector<int> sizes;
    for (int i = 0; i < count; ++i) {
        const BYTE* entry = group + 6 + 14 * i;  // width, height, colours, reserved, planes, bits, bytes, id
        const int bits = entry[6] | (entry[7] << 8);
        if (entry[0] == entry[1] && bits == 32) sizes.push_back(entry[0]);
    }
    // The order matters too: the 32-pixel image must come first in the group.
    EXPECT_EQ(sizes, (std::vector<int>{32, 16}));
    for (int size : {16, 32}) {
        SCOPED_TRACE(size);
        // LoadImageA can scale an image of another size, so the list above is what proves that
        // both sizes are stored. Without LR_SHARED the icon must be destroyed.
        HICON icon = static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(IDI_FALDUNE), IMAGE_ICON, size, size, 0));
        EXPECT_NE(icon, nullptr);
        DestroyIcon(icon);
    }
}

}  // namespace
