/*
 * Keeps one bitmap selected in a memory DC and copies it to a window at a place worked out from
 * the elapsed time. loadBanner fills the state both draw functions read, and releaseBanner must
 * run before another load, which overwrites the handles.
 */
#include "saver/banner_win32.h"

#include "resources/resource_ids.h"

namespace {

struct BannerState {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ firstBitmap = nullptr;  // what a new memory DC holds; put back before the bitmap goes
    int width = 0;
    int height = 0;
    float leftEdge = 0.0f;
};
BannerState banner;

}  // namespace

BannerView bannerView() { return BannerView{banner.dc, banner.bitmap, banner.width, banner.height, banner.leftEdge}; }

void loadBanner(HDC target, HMODULE module) {
    banner.dc = CreateCompatibleDC(target);
    banner.bitmap = LoadBitmapA(module, MAKEINTRESOURCEA(IDB_BANNER));
    BITMAP info = {};
    if (banner.bitmap != nullptr && GetObjectA(banner.bitmap, sizeof info, &info) != 0) {
        banner.width = info.bmWidth;
        banner.height = info.bmHeight;
    }
    // SelectObject returns the bitmap it replaces, which releaseBanner needs to free this one.
    if (banner.dc != nullptr && banner.bitmap != nullptr) banner.firstBitmap = SelectObject(banner.dc, banner.bitmap);
}

namespace {
void copyBannerAt(HDC target, const BannerBand& band, float leftEdge) {
    // With nothing loaded the size is 0 by 0 and the copy draws nothing.
    BitBlt(target, bannerColumn(leftEdge), static_cast<int>(band.top), banner.width, banner.height, banner.dc, 0, 0,
           SRCCOPY);
}
}  // namespace

void drawBanner(HDC target, const BannerBand& band, float elapsedSeconds) {
    banner.leftEdge = bannerLeftEdge(elapsedSeconds, band.areaWidth);
    copyBannerAt(target, band, banner.leftEdge);
}

void drawBannerElsewhere(HDC target, const BannerBand& band, float elapsedSeconds) {
    copyBannerAt(target, band, bannerLeftEdge(elapsedSeconds, band.areaWidth));
}

void releaseBanner() {
    // GDI does not delete a bitmap still selected into a DC, so the first one goes back before
    // DeleteObject.
    if (banner.dc != nullptr && banner.firstBitmap != nullptr) SelectObject(banner.dc, banner.firstBitmap);
    if (banner.bitmap != nullptr) DeleteObject(banner.bitmap);
    if (banner.dc != nullptr) DeleteDC(banner.dc);
    // Null handles and a 0 by 0 size make a second release do nothing and a later draw copy
    // nothing.
    banner = BannerState{};
}
