#include "x11/host_watch_x11.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "x11/x_errors_x11.h"

namespace {

// How long the drawing thread has to end the process by itself once the end is known.
constexpr int kGraceMilliseconds = 300;
// What the pipe carries: a stop signal, or the drawing thread's end with its exit code.
constexpr unsigned char kStopSignal = 0xff;

struct Watch {
    Display* display;
    Window saver;
    int pipe[2];
};
Watch watch = {nullptr, None, {-1, -1}};

std::int64_t nowMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

[[noreturn]] void endProcess(int exitCode) {
    // Keep what --record printed so far, unless the drawing thread is printing right now.
    if (ftrylockfile(stdout) == 0) {
        fflush_unlocked(stdout);
        funlockfile(stdout);
    }
    _exit(exitCode);
}

// Waits out the grace time; a later word from the drawing thread only sets the code.
[[noreturn]] void endWithin(int exitCode) {
    const std::int64_t deadline = nowMilliseconds() + kGraceMilliseconds;
    for (std::int64_t left; (left = deadline - nowMilliseconds()) > 0;) {
        pollfd message = {watch.pipe[0], POLLIN, 0};
        if (poll(&message, 1, static_cast<int>(left)) <= 0) continue;
        unsigned char byte;
        if (read(watch.pipe[0], &byte, 1) == 1 && byte != kStopSignal) exitCode = byte;
    }
    endProcess(exitCode);
}

void* guard(void*) {
    pollfd ready[2] = {{ConnectionNumber(watch.display), POLLIN, 0}, {watch.pipe[0], POLLIN, 0}};
    for (;;) {
        while (XPending(watch.display)) {
            XEvent event;
            XNextEvent(watch.display, &event);
            if (event.type == DestroyNotify && event.xdestroywindow.window == watch.saver) endWithin(0);
        }
        if (poll(ready, 2, -1) < 0 && errno != EINTR) return nullptr;
        unsigned char byte;
        if (ready[1].revents && read(watch.pipe[0], &byte, 1) == 1) endWithin(byte == kStopSignal ? 0 : byte);
    }
}

void tell(unsigned char byte) {
    if (watch.pipe[1] < 0) return;
    const ssize_t ignored = write(watch.pipe[1], &byte, 1);
    (void)ignored;
}

}  // namespace

bool startHostWatch(const char* displayName, Window saver) {
    watch.display = XOpenDisplay(displayName);
    if (!watch.display) return false;
    // A window destroyed before this select is the drawing thread's to find: it saw the event.
    ignoreXErrorsOf(watch.display);
    XSelectInput(watch.display, saver, StructureNotifyMask);
    XSync(watch.display, False);
    watch.saver = saver;
    if (pipe2(watch.pipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
    // Signals go to the drawing thread, whose handler tells the guard.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    pthread_t thread;
    const bool started = pthread_create(&thread, nullptr, guard, nullptr) == 0;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!started) {
        close(watch.pipe[0]);
        close(watch.pipe[1]);
        watch.pipe[0] = watch.pipe[1] = -1;
        return false;
    }
    pthread_detach(thread);
    return true;
}

void hostWatchStopRequested() { tell(kStopSignal); }

void hostWatchEnding(int exitCode) { tell(static_cast<unsigned char>(exitCode)); }
