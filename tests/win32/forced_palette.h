#pragma once
// Wine's displays offer no pixel format that needs a palette. While a
// ForcedPaletteFormat lives, the program's DescribePixelFormat calls describe
// every format as 8-bit RGBA with 3 red bits at shift 0, 3 green at 3 and 2
// blue at 6 that needs a palette, so the surface takes its palette path.
#include <windows.h>

#include "import_patch.h"

class ForcedPaletteFormat {
public:
    ForcedPaletteFormat() : patch_("gdi32.dll", "DescribePixelFormat", reinterpret_cast<void*>(describe)) {}
    bool active() const { return patch_.active(); }

    static PIXELFORMATDESCRIPTOR threeThreeTwo() {
        PIXELFORMATDESCRIPTOR described = {};
        described.nSize = sizeof described;
        described.nVersion = 1;
        described.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_NEED_PALETTE;
        described.iPixelType = PFD_TYPE_RGBA;
        described.cColorBits = 8;
        described.cRedBits = 3;
        described.cRedShift = 0;
        described.cGreenBits = 3;
        described.cGreenShift = 3;
        described.cBlueBits = 2;
        described.cBlueShift = 6;
        described.cDepthBits = 16;
        return described;
    }

private:
    static int WINAPI describe(HDC, int, UINT size, PIXELFORMATDESCRIPTOR* described) {
        if (described && size >= sizeof *described) *described = threeThreeTwo();
        return 1;
    }
    ImportPatch patch_;
};
