// Host windows that xev cannot make, for the X11 scripts. Prints the window's
// id on a line of its own, then waits for signals:
//   faldune_test_host input-only W H        an InputOnly window; SIGTERM ends it
//   faldune_test_host grabbing W H SECONDS  a plain window; SIGUSR1 grabs the
//       server for SECONDS, SIGTERM grabs it, destroys the window and holds the
//       grab for SECONDS: every other client's requests wait meanwhile. It
//       prints "grabbed" once the grab holds.
#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

volatile sig_atomic_t lastSignal = 0;
void onSignal(int signal) { lastSignal = signal; }

}  // namespace

int main(int argc, char** argv) {
    const bool inputOnly = argc == 4 && std::strcmp(argv[1], "input-only") == 0;
    const bool grabbing = argc == 5 && std::strcmp(argv[1], "grabbing") == 0;
    if (!inputOnly && !grabbing) {
        std::fprintf(stderr, "usage: faldune_test_host input-only W H | grabbing W H SECONDS\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const unsigned width = static_cast<unsigned>(std::atoi(argv[2]));
    const unsigned height = static_cast<unsigned>(std::atoi(argv[3]));
    XSetWindowAttributes attributes = {};
    const Window window =
        inputOnly ? XCreateWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, 0, InputOnly,
                                  CopyFromParent, 0, &attributes)
                  : XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    std::printf("0x%lx\n", window);
    std::fflush(stdout);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGUSR1, &action, nullptr);
    for (;;) {
        pause();
        if (lastSignal == SIGTERM && inputOnly) return 0;
        if (!grabbing) continue;
        XGrabServer(display);
        if (lastSignal == SIGTERM) XDestroyWindow(display, window);
        XSync(display, False);
        std::printf("grabbed\n");
        std::fflush(stdout);
        sleep(static_cast<unsigned>(std::atoi(argv[4])));
        XUngrabServer(display);
        XSync(display, False);
        if (lastSignal == SIGTERM) return 0;
    }
}
