// Frame rate of the saver under Wine: the real saver window, created by the
// screen saver library full screen, with its surface's paints counted. In
// "saver" mode every paint is the program's own frame; "clear" replaces it by a
// clear and a buffer swap only (the floor of this OpenGL stack); "arrays" draws
// the same frame but sends each strip's vertices through one glDrawArrays.
//
//   faldune_frame_rate.exe saver|clear|arrays SECONDS
//
// Prints one line: mode, the primary's surface and tube size, frames, seconds,
// frames per second (the primary's: its frames also paint the other monitors'
// tubes), monitors. The tube size comes from the registry, as for the saver.
#include <windows.h>

#include <GL/gl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "saver/saver_window_win32.h"
#include "saver/surface_win32.h"
#include "saverlib/saverlib_win32.h"
#include "tube/colour_field.h"
#include "tube/tube.h"
#include "tube/tube_geometry.h"
#include "tube/tube_state.h"

namespace {

enum class Mode { Saver, Clear, Arrays };

Mode mode = Mode::Saver;
WNDPROC surfaceProcedure = nullptr;
LARGE_INTEGER counterFrequency, firstCounted, lastCounted;
double measureSeconds = 10.0;
constexpr double kWarmUpSeconds = 1.0;  // frames of the first second are not counted
double warmUpSeconds = kWarmUpSeconds;  // a short measurement warms up for as long as it measures
long framesCounted = -1;                // -1 until the warm-up has passed

double secondsSince(const LARGE_INTEGER& from) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart - from.QuadPart) / static_cast<double>(counterFrequency.QuadPart);
}

// Interleaved colour (r, g, b, a) and position (x, y, z) of every vertex of a
// frame, strip after strip, in the order drawTube emits them.
constexpr int kFloatsPerVertex = 7;
constexpr int kMaxStripVertices = 2 * kMaxRingPoints + 2;
float vertexStream[(kMaxRings - 1) * kMaxStripVertices * kFloatsPerVertex];

void putVertex(float*& to, const TubeState& tube, int ring, int point) {
    const auto& planes = tube.colourField.frontPlanes;
    *to++ = planes[RedPlane][point][ring];
    *to++ = planes[GreenPlane][point][ring];
    *to++ = planes[BluePlane][point][ring];
    *to++ = 1.0f;
    const Point3& centre = tube.ringCentres[ring];
    *to++ = static_cast<float>(static_cast<double>(centre.x) + tube.ringCircle[point].x);
    *to++ = static_cast<float>(static_cast<double>(centre.y) + tube.ringCircle[point].y);
    *to++ = -centre.z;
}

// drawTube's picture, one glDrawArrays per strip.
void drawTubeWithArrays() {
    const TubeState& tube = tubeState();
    const int ringPoints = tube.ringPoints;
    const int ringCount = tube.ringCount;
    float* to = vertexStream;
    for (int ring = 0; ring + 1 < ringCount; ++ring)
        for (int j = 0; j <= ringPoints; ++j) {
            const int point = j == ringPoints ? 0 : j;
            putVertex(to, tube, ring, point);
            putVertex(to, tube, ring + 1, point);
        }
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, 1.2f);
    glScalef(0.1f, 0.1f, 0.1f);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glColorPointer(4, GL_FLOAT, stride, vertexStream);
    glVertexPointer(3, GL_FLOAT, stride, vertexStream + 4);
    const int stripVertices = 2 * ringPoints + 2;
    for (int strip = 0; strip + 1 < ringCount; ++strip)
        glDrawArrays(GL_TRIANGLE_STRIP, strip * stripVertices, stripVertices);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glPopMatrix();
}

// The saver's frame with the arrays in place of the per-vertex calls.
void arraysFrame() {
    const float elapsedSeconds = beginFrame();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    advanceTube(elapsedSeconds);
    drawTubeWithArrays();
    glPopMatrix();
    swapSurfaceBuffers();
}

void countFrame() {
    if (framesCounted < 0) {
        if (secondsSince(firstCounted) < warmUpSeconds) return;
        QueryPerformanceCounter(&firstCounted);
        framesCounted = 0;
        return;
    }
    ++framesCounted;
    QueryPerformanceCounter(&lastCounted);
    if (secondsSince(firstCounted) >= measureSeconds) PostMessageA(saverWindowState().window, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK countingSurfaceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        switch (mode) {
            case Mode::Saver:
                CallWindowProcA(surfaceProcedure, window, message, wParam, lParam);
                break;
            case Mode::Clear:
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                swapSurfaceBuffers();
                break;
            case Mode::Arrays:
                arraysFrame();
                break;
        }
        countFrame();
        return 0;
    }
    return CallWindowProcA(surfaceProcedure, window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    const char* const modeNames[] = {"saver", "clear", "arrays"};
    int chosen = 0;
    while (argc == 3 && chosen < 3 && std::strcmp(argv[1], modeNames[chosen])) ++chosen;
    if (argc != 3 || chosen == 3) {
        std::fprintf(stderr, "usage: faldune_frame_rate saver|clear|arrays SECONDS\n");
        return 2;
    }
    mode = static_cast<Mode>(chosen);
    measureSeconds = std::atof(argv[2]);
    warmUpSeconds = std::min(kWarmUpSeconds, measureSeconds);

    QueryPerformanceFrequency(&counterFrequency);
    HWND window = createSaverWindow(GetModuleHandleA(nullptr), nullptr);
    HWND surfaceWindow = surfaceHandles().window;
    if (!window || !surfaceWindow) {
        std::fprintf(stderr, "faldune_frame_rate: no saver window\n");
        return 1;
    }
    surfaceProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(surfaceWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(countingSurfaceProc)));
    RECT surface = {};
    GetClientRect(surfaceWindow, &surface);
    const int monitors = GetSystemMetrics(SM_CMONITORS);
    QueryPerformanceCounter(&firstCounted);
    runMessageLoop();

    const double seconds = static_cast<double>(lastCounted.QuadPart - firstCounted.QuadPart) /
                           static_cast<double>(counterFrequency.QuadPart);
    const TubeState& tube = tubeState();
    // Every frame also paints the other monitors, if any.
    std::printf("mode=%s surface=%ldx%ld tube=%dx%d frames=%ld seconds=%.2f fps=%.1f monitors=%d\n", argv[1],
                surface.right, surface.bottom, tube.ringPoints, tube.ringCount, framesCounted, seconds,
                seconds > 0 ? framesCounted / seconds : 0.0, monitors);
    std::fflush(stdout);
    return 0;
}
