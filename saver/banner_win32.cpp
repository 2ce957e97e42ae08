/*
 * Keeps the banner bitmap selected in a memory device context and copies it to the saver window's
 * at a column worked out from elapsedSeconds. saverDC has to exist before loading, because the
 * memory context is made compatible with it. The handles and size are globals that loading fills,
 * drawing reads and release resets.
 */
#include "saver/banner_win32.h"

#include "frame/banner_position.h"
#include "resources/resource_ids.h"
#include "saver/saver_window_win32.h"

float bannerAreaWidth = 0.0f;
float bannerY = 0.0f;
float bannerX = 0.0f;

HDC bannerDC = nullptr;
HBITMAP bannerBitmap = nullptr;
int bannerWidth = 0;
int bannerHeight = 0;

// The bitmap a new memory DC starts with; put back before bannerBitmap is deleted.
static HGDIOBJ bannerDCFirstBitmap = nullptr;

void loadBanner() { loadBannerFrom(GetModuleHandleA(nullptr)); }

void loadBannerFrom(HMODULE module) {
    bannerDC = CreateCompatibleDC(saverDC);
    bannerBitmap = LoadBitmapA(module, MAKEINTRESOURCEA(IDB_BANNER));
    BITMAP info = {};
    if (bannerBitmap != nullptr && GetObjectA(bannerBitmap, sizeof info, &info) != 0) {
        bannerWidth = info.bmWidth;
        bannerHeight = info.bmHeight;
    }
    if (bannerDC != nullptr && bannerBitmap != nullptr) {
        bannerDCFirstBitmap = SelectObject(bannerDC, bannerBitmap);
    }
}

void drawBanner() {
    bannerX = bannerLeftEdge(elapsedSeconds, bannerAreaWidth);
    // With nothing loaded the size is 0 by 0 and the copy draws nothing.
    BitBlt(saverDC, bannerColumn(bannerX), static_cast<int>(bannerY), bannerWidth, bannerHeight, bannerDC, 0, 0,
           SRCCOPY);
}

void releaseBanner() {
    if (bannerDC != nullptr && bannerDCFirstBitmap != nullptr) {
        SelectObject(bannerDC, bannerDCFirstBitmap);
    }
    // GDI won't delete a bitmap while it is selected into a device context, hence the swap above.
    if (bannerBitmap != nullptr) {
        DeleteObject(bannerBitmap);
    }
    if (bannerDC != nullptr) {
        DeleteDC(bannerDC);
    }
    // Null handles make a repeated release harmless, and the zero size makes a later drawBanner
    // copy nothing.
    bannerDC = nullptr;
    bannerBitmap = nullptr;
    bannerDCFirstBitmap = nullptr;
    bannerWidth = 0;
    bannerHeight = 0;
}
