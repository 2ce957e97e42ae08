// The page's side of the web shell (see page_view.h), through Module.page,
// which index.html defines.
#include <emscripten.h>

#include <cstdlib>

#include "web/page_settings.h"
#include "web/page_view.h"

namespace {

// EM_JS passes only numbers, so a flag arrives as 0 or 1 and !! makes it a JavaScript boolean;
// text arrives as an address that UTF8ToString reads.
EM_JS(void, jsReport, (const char* state, int inWindow), { Module.page.report(UTF8ToString(state), !!inWindow); });
EM_JS(void, jsGraphicsLost, (int lost), { Module.page.graphicsLost(!!lost); });
EM_JS(void, jsFail, (const char* what, const char* detail),
      { Module.page.fail(UTF8ToString(what), UTF8ToString(detail)); });
EM_JS(int, jsWidth, (), { return window.innerWidth; });
EM_JS(int, jsHeight, (), { return window.innerHeight; });
// An undefined or zero ratio counts as 1, so sizes multiplied by it stay usable.
EM_JS(double, jsPixelRatio, (), { return window.devicePixelRatio || 1; });
EM_JS(void, jsLayOut, (int cssWidth, int cssHeight, int width, int height, int band),
      { Module.page.layOut(cssWidth, cssHeight, width, height, band); });
// slice copies the bytes out of the module's memory, so the page may still be decoding them after
// this call has returned.
EM_JS(void, jsLoadBanner, (const unsigned char* bytes, int size),
      { Module.page.loadBanner(HEAPU8.slice(bytes, bytes + size)); });
EM_JS(void, jsDrawBanner, (int column, int row), { Module.page.drawBanner(column, row); });
// `values` is a byte address while HEAP32 is indexed in 4-byte integers, hence the shift: address
// 4096 is index 1024. Array.from makes a copy that the page can keep. The names are split at
// commas, so no name may contain one.
EM_JS(void, jsShowSettings, (const char* names, const int* values, int count, int largest), {
    const list = Array.from(HEAP32.subarray(values >> 2, (values >> 2) + count));
    Module.page.showSettings(UTF8ToString(names).split(","), list, largest);
});
// A string from the page in memory that the caller frees, or 0 for none.
EM_JS(char*, jsText, (int stored, const char* name), {
    const text = stored ? Module.page.storedText(UTF8ToString(name)) : Module.page.queryText(UTF8ToString(name));
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(void, jsFullscreen, (int on), { Module.page.fullscreen(!!on); });
EM_JS(int, jsFullscreenAvailable, (), { return Module.page.fullscreenAvailable(); });
EM_JS(double, jsClockOrigin, (), { return performance.timeOrigin; });
EM_JS(void, jsCountFrame, (float elapsed, int vertices, int steps), { Module.page.countFrame(elapsed, vertices, steps); });

// Owns the copy that jsText allocates. An empty text and no text both return an empty string; only
// `found` tells them apart, so it must point to a bool.
std::string text(bool stored, const char* name, bool* found) {
    char* copy = jsText(stored, name);
    *found = copy != nullptr;
    // Tested before the conversion below, since a std::string cannot be built from a null pointer.
    if (!copy) return std::string();
    std::string result = copy;
    // Pairs with the _malloc in jsText; `result` has its own copy by now.
    std::free(copy);
    return result;
}

}  // namespace

void viewReport(const char* state, bool inWindow) { jsReport(state, inWindow); }
void viewReportGraphicsLost(bool lost) { jsGraphicsLost(lost); }
// The pointer from c_str() need only last for the call, as jsFail turns it into a JavaScript
// string at once.
void viewFail(const char* what, const std::string& detail) { jsFail(what, detail.c_str()); }
int viewWidth() { return jsWidth(); }
int viewHeight() { return jsHeight(); }
double viewPixelRatio() { return jsPixelRatio(); }
void viewLayOut(int surfaceCssWidth, int surfaceCssHeight, int surfaceWidth, int surfaceHeight, int bandCssHeight) {
    jsLayOut(surfaceCssWidth, surfaceCssHeight, surfaceWidth, surfaceHeight, bandCssHeight);
}
void viewLoadBanner(const unsigned char* bytes, std::size_t size) { jsLoadBanner(bytes, static_cast<int>(size)); }
void viewDrawBanner(int column, int row) { jsDrawBanner(column, row); }
void viewShowSettings(const SliderValues& values) {
    std::string names;
    // The comma goes before each name but the first, giving "red,green,...". Names follow the
    // index order of `values`, which is how the page can match the two lists.
    for (int k = 0; k < SettingCount; ++k) names += std::string(k ? "," : "") + settingPageName(k);
    // The upper limit goes along, so the page need not keep its own copy of kSliderMax.
    jsShowSettings(names.c_str(), values.data(), SettingCount, kSliderMax);
}
std::string viewQueryText(const char* name, bool* found) { return text(false, name, found); }
std::string viewStoredText(const char* name, bool* found) { return text(true, name, found); }
void viewRequestFullscreen() { jsFullscreen(1); }
void viewExitFullscreen() { jsFullscreen(0); }
bool viewFullscreenAvailable() { return jsFullscreenAvailable() != 0; }
double viewClockOrigin() { return jsClockOrigin(); }
void viewCountFrame(float elapsedSeconds, int vertices, int steps) { jsCountFrame(elapsedSeconds, vertices, steps); }
