#include "x11/hack_x11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "frame/frame_clock.h"
#include "frame/surface_area.h"
#include "frame/mouse_tolerance.h"
#include "replay/replay_clock.h"
#include "settings/settings.h"
#include "tube/tube.h"
#include "tube/tube_digest.h"
#include "x11/banner_x11.h"
#include "x11/fps_text_x11.h"
#include "x11/frame_pacing.h"
#include "x11/gl_surface_x11.h"
#include "x11/host_watch_x11.h"
#include "x11/host_window_x11.h"
#include "x11/tube_record.h"
#include "x11/x_errors_x11.h"

namespace {

constexpr int kExitCannotShow = 1;

// SIGTERM and SIGINT write a byte here, so that a wait between frames wakes at once.
int signalPipe[2] = {-1, -1};
volatile sig_atomic_t stopRequested = 0;

void onStopSignal(int) {
    stopRequested = 1;
    const char byte = 1;
    const ssize_t ignored = write(signalPipe[1], &byte, 1);
    (void)ignored;
    hostWatchStopRequested();
}

bool catchStopSignals() {
    if (pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a wait returns when a signal arrives
    return sigaction(SIGTERM, &action, nullptr) == 0 && sigaction(SIGINT, &action, nullptr) == 0;
}

// Waits until the X connection or the signal pipe has something, or for
// `microseconds` (negative: no limit).
void waitForInput(Display* display, std::int64_t microseconds) {
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
    timespec timeout = {static_cast<time_t>(microseconds / 1000000), static_cast<long>(microseconds % 1000000) * 1000};
    ppoll(fds, 2, microseconds < 0 ? nullptr : &timeout, nullptr);
    char drained[16];
    while (read(signalPipe[0], drained, sizeof drained) > 0) {
    }
}

struct Run {
    Display* display;
    HostWindow host;
    SurfaceArea area;
    bool shown;         // the saver window has been viewable: frames reach the screen
    bool ending;
    bool windowsGone;   // the host (and with it our windows) no longer exists
    int exitCode;
    int pointerX, pointerY;  // where the pointer was when our own window opened
    TimeStamp startTime;
    TimeStamp frameTime;
    std::int64_t framesRecorded;  // for --record
    std::size_t replayFrames;     // for --replay: its frames drawn so far
    float replayElapsed;          // and the latest one's elapsedSeconds
};
Run run;

void end(int exitCode, bool windowsGone) {
    if (run.ending) return;
    run.ending = true;
    run.exitCode = exitCode;
    run.windowsGone = windowsGone;
}

void followHostSize() {
    const int oldWidth = run.host.width, oldHeight = run.host.height;
    if (!readHostSize(run.display, &run.host)) return;  // the error that follows says why
    if (run.host.width == oldWidth && run.host.height == oldHeight) return;
    fitSaverWindow(run.display, run.host);
    run.area = surfaceAreaFor(run.host.width, run.host.height);
    resizeGlSurface(run.display, run.area.width, run.area.height);
    // The old band keeps the last banner: clear it to the saver window's black.
    XClearWindow(run.display, saverWindow());
}

void handleEvent(const XEvent& event) {
    switch (event.type) {
        case DestroyNotify:
            if (event.xdestroywindow.window == saverWindow() || event.xdestroywindow.window == run.host.window)
                end(0, true);
            break;
        case GravityNotify:
        case ConfigureNotify:
            followHostSize();
            break;
        case VisibilityNotify:
            if (event.xvisibility.window == saverWindow()) run.shown = true;
            break;
        case KeyPress:
        case ButtonPress:
            if (run.host.own) end(0, false);
            break;
        case MotionNotify:
            if (run.host.own && movedBeyondTolerance(run.pointerX, run.pointerY, event.xmotion.x_root,
                                                     event.xmotion.y_root))
                end(0, false);
            break;
        case ClientMessage:
            if (run.host.own && static_cast<Atom>(event.xclient.data.l[0]) == run.host.deleteMessage) end(0, false);
            break;
        default:
            break;
    }
}

void handlePendingEvents() {
    while (!run.ending && XPending(run.display)) {
        XEvent event;
        XNextEvent(run.display, &event);
        handleEvent(event);
    }
    char error[200];
    if (!run.ending && takeXError(run.display, error, sizeof error)) {
        // Errors come first when the host is destroyed under us; otherwise they are ours.
        if (!windowExists(run.display, saverWindow())) {
            end(0, true);
        } else {
            std::fprintf(stderr, "faldune: X error: %s\n", error);
            end(kExitCannotShow, false);
        }
    }
    if (stopRequested) end(0, false);
}

// Whether our windows stand in the host. Making them fails in a window we
// cannot use (one line, exit 1), and also when the host is destroyed meanwhile,
// which is its end like any later one (exit 0).
bool hostEnded() {
    if (windowExists(run.display, run.host.window)) return false;
    end(0, true);
    return true;
}

bool madeWindowsStand(Window saver) {
    XSync(run.display, False);  // the errors of every request so far are in
    char error[200] = "";
    const bool errorSeen = takeXError(run.display, error, sizeof error);
    const bool stand = windowExists(run.display, saver) && windowExists(run.display, glSurfaceWindow());
    if (stand && !errorSeen) return true;
    if (hostEnded()) return true;
    std::fprintf(stderr, "faldune: cannot make its windows in window 0x%lx%s%s\n", run.host.window,
                 *error ? ": " : "", error);
    return false;
}

bool startUp(const HackOptions& options) {
    if (!openHost(run.display, options, &run.host)) return false;
    const Window saver = createSaverWindow(run.display, run.host);
    run.area = surfaceAreaFor(run.host.width, run.host.height);
    if (!createGlSurface(run.display, DefaultScreen(run.display), saver, run.host.visual, run.area.width,
                         run.area.height))
        return hostEnded();  // which makes that fail too: then it is no failure
    loadBanner(run.display, saver, run.host.visual, run.host.depth);
    if (options.showFps) loadFpsText(run.display, saver, run.host.visual);
    if (!madeWindowsStand(saver)) return false;
    if (run.ending) return true;
    startHostWatch(DisplayString(run.display), saver);  // without it the end comes between frames only

    if (options.replay)
        run.startTime = timeStampAt(options.replayClock.startMilliseconds);
    else
        readClock(&run.startTime);
    startTube(tubeSeed(run.startTime), options.values);
    if (options.replay) writeTubeRecord(stdout);

    if (run.host.own) {
        Window root, child;
        int x, y;
        unsigned buttons;
        XQueryPointer(run.display, run.host.window, &root, &child, &run.pointerX, &run.pointerY, &x, &y, &buttons);
    }
    return true;
}

// --replay: the next of its frames, each with faldune-sim's line, or the last one again once all are shown.
void drawReplayFrame(const HackOptions& options, const FrameHooks& hooks) {
    const bool held = !takeReplayFrame(options.replayClock, &run.replayFrames, &run.replayElapsed);
    drawBanner(run.display, run.replayElapsed, run.host.width, run.host.height);
    if (held)
        redrawTubeFrame();
    else
        hooks.drawTube(run.replayElapsed);
    swapGlSurface(run.display);
    if (!held) {
        writeFrameRecord(stdout, static_cast<int>(run.replayFrames), run.replayElapsed);
        std::fflush(stdout);
    }
}

void drawFrame(const HackOptions& options, const FrameHooks& hooks) {
    if (options.replay) return drawReplayFrame(options, hooks);
    readClock(&run.frameTime);
    const float elapsed = secondsBetween(run.startTime, run.frameTime);
    drawBanner(run.display, elapsed, run.host.width, run.host.height);
    hooks.drawTube(elapsed);
    swapGlSurface(run.display);
    if (options.showFps) drawFpsText(run.display, run.host.height);
    if (options.recordFrames > 0) {
        if (run.framesRecorded == 0) recordStart(run.startTime);
        recordFrame(run.frameTime, elapsed);
        if (++run.framesRecorded == options.recordFrames) {
            recordEnd();
            end(0, false);
        }
    }
    if (hooks.frameShown && !hooks.frameShown()) end(0, false);
}

void shutDown() {
    hostWatchEnding(run.exitCode);  // from here on, the process ends within its grace time
    const bool windowsExist = !run.windowsGone;
    releaseFpsText(run.display);
    releaseBanner(run.display);
    releaseGlSurface(run.display, windowsExist);
    releaseHost(run.display, run.host, windowsExist);
    XSync(run.display, False);  // errors about windows already gone are recorded and dropped
}

}  // namespace

int runHack(const HackOptions& options, const FrameHooks& hooks) {
    run = Run{};
    if (!catchStopSignals()) {
        std::fprintf(stderr, "faldune: cannot catch SIGTERM\n");
        return kExitCannotShow;
    }
    const char* displayName = options.displayName.empty() ? nullptr : options.displayName.c_str();
    XInitThreads();  // the host watch has a connection of its own on another thread
    run.display = XOpenDisplay(displayName);
    if (!run.display) {
        std::fprintf(stderr, "faldune: cannot open display '%s'\n", XDisplayName(displayName));
        return kExitCannotShow;
    }
    installXErrorHandler();
    if (!startUp(options)) {
        XCloseDisplay(run.display);
        return kExitCannotShow;
    }

    std::int64_t nextStart = monotonicMicroseconds();
    while (!run.ending) {
        handlePendingEvents();
        if (run.ending) break;
        if (!run.shown) {
            waitForInput(run.display, -1);
            continue;
        }
        const std::int64_t now = monotonicMicroseconds();
        if (now < nextStart) {
            waitForInput(run.display, nextStart - now);
            continue;
        }
        drawFrame(options, hooks);
        nextStart = nextFrameStart(now, monotonicMicroseconds(), options.delayMicroseconds);
    }

    shutDown();
    XCloseDisplay(run.display);
    return run.exitCode;
}
