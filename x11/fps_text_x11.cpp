/*
 * Counts frames and, once at least a second has passed, draws their average rate near the window's
 * bottom-left corner and starts a new count. loadFpsText must come first: until it has made the
 * graphics context, drawFpsText returns without counting.
 */
#include "x11/fps_text_x11.h"

#include <cstdio>
#include <cstring>

#include "x11/frame_pacing.h"

namespace {

constexpr std::int64_t kMicrosecondsPerSecond = 1000000;

struct FpsState {
    Window window;
    GC gc;
    XFontStruct* font;
    std::int64_t countedSince;
    int frames;
};
FpsState fps;

}  // namespace

void loadFpsText(Display* display, Window saverWindow, Visual* visual) {
    fps.window = saverWindow;
    fps.font = XLoadQueryFont(display, "fixed");
    XGCValues values = {};
    values.foreground = visual->red_mask | visual->green_mask | visual->blue_mask;  // white on TrueColor
    values.background = 0;
    unsigned long mask = GCForeground | GCBackground;
    // Without the font, the context keeps the server's default one.
    if (fps.font) {
        values.font = fps.font->fid;
        mask |= GCFont;
    }
    fps.gc = XCreateGC(display, saverWindow, mask, &values);
    fps.countedSince = monotonicMicroseconds();
}

void drawFpsText(Display* display, int saverHeight) {
    if (!fps.gc) return;
    ++fps.frames;
    const std::int64_t now = monotonicMicroseconds();
    if (now - fps.countedSince < kMicrosecondsPerSecond) return;
    char text[32];
    // Divides by the time really elapsed: 61 frames in 1020000 microseconds print as 59.8.
    std::snprintf(text, sizeof text, "%.1f fps ",
                  fps.frames * static_cast<double>(kMicrosecondsPerSecond) / static_cast<double>(now - fps.countedSince));
    const int descent = fps.font ? fps.font->descent : 2;
    // This call also paints the background behind the characters, so new text replaces old. The
    // trailing space covers the character left over when the rate loses a digit.
    XDrawImageString(display, fps.window, fps.gc, 2, saverHeight - descent, text, static_cast<int>(std::strlen(text)));
    fps.countedSince = now;
    fps.frames = 0;
}

void releaseFpsText(Display* display) {
    if (fps.gc) XFreeGC(display, fps.gc);
    if (fps.font) XFreeFont(display, fps.font);
    fps = FpsState{};
}
