#include "x11/x_errors_x11.h"

#include <cstdio>

namespace {

struct ErrorState {
    bool probing;     // windowExists is waiting for its own answer
    bool probeFailed;
    bool pending;     // an error arrived outside a probe
    XErrorEvent first;
};
ErrorState errors;
Display* ignoredDisplay = nullptr;  // set before the thread using it starts; read only after

int recordError(Display* display, XErrorEvent* event) {
    if (display == ignoredDisplay) return 0;
    if (errors.probing) {
        errors.probeFailed = true;
    } else if (!errors.pending) {
        errors.pending = true;
        errors.first = *event;
    }
    return 0;
}

}  // namespace

void installXErrorHandler() { XSetErrorHandler(recordError); }

void ignoreXErrorsOf(Display* display) { ignoredDisplay = display; }

bool windowExists(Display* display, Window window) {
    XSync(display, False);  // earlier errors land in the ordinary record
    errors.probing = true;
    errors.probeFailed = false;
    XWindowAttributes attributes;
    const Status answered = XGetWindowAttributes(display, window, &attributes);
    XSync(display, False);
    errors.probing = false;
    return answered != 0 && !errors.probeFailed;
}

bool takeXError(Display* display, char* text, int textSize) {
    if (!errors.pending) return false;
    errors.pending = false;
    char name[96] = "";
    XGetErrorText(display, errors.first.error_code, name, sizeof name);
    std::snprintf(text, static_cast<size_t>(textSize), "%s (request %d.%d, resource 0x%lx)", name,
                  errors.first.request_code, errors.first.minor_code, errors.first.resourceid);
    return true;
}
