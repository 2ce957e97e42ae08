#pragma once
// Records what reaches the saver's windows, in order, as lines of text: the
// messages sent to them (a WH_CALLWNDPROC hook), the posted messages taken from
// the queue (a WH_GETMESSAGE hook), and the program's calls that set timers,
// draw on the windows, realize their palette or release what they hold
// (stand-ins in the import table). Tests compare the lines with tables of
// expected sequences.
//
//   "saver WM_CREATE"            sent to the saver window
//   "surface WM_TIMER posted"    taken from the queue for the surface
//   "ReleaseDC(surface, surfaceDC)"  a call, its handles named
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "import_patch.h"
#include "saver/banner_win32.h"
#include "saver/saver_window_win32.h"
#include "saver/surface_win32.h"
#include "saverlib/saverlib_win32.h"

namespace window_events {

// The messages a log keeps, by name: those the program acts on or that show a
// window's life. Sizing, moving, showing, activation and non-client painting
// are the window system's own business: they vary between its versions and
// with the other programs on the display.
inline const char* watchedMessageName(UINT message) {
    switch (message) {
        case WM_CREATE: return "WM_CREATE";
        case WM_DESTROY: return "WM_DESTROY";
        case WM_NCDESTROY: return "WM_NCDESTROY";
        case WM_PAINT: return "WM_PAINT";
        case WM_TIMER: return "WM_TIMER";
        case WM_CLOSE: return "WM_CLOSE";
        case WM_KEYDOWN: return "WM_KEYDOWN";
        case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
        case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
        case WM_RBUTTONDOWN: return "WM_RBUTTONDOWN";
        case WM_MBUTTONDOWN: return "WM_MBUTTONDOWN";
        case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
        case WM_QUERYNEWPALETTE: return "WM_QUERYNEWPALETTE";
        case WM_PALETTECHANGED: return "WM_PALETTECHANGED";
        default: return nullptr;
    }
}

// The one log that the hooks and stand-ins write to while it records.
class EventLog {
public:
    EventLog() {
        active_ = this;
        callHook_ = SetWindowsHookExA(WH_CALLWNDPROC, onSent, nullptr, GetCurrentThreadId());
        queueHook_ = SetWindowsHookExA(WH_GETMESSAGE, onTaken, nullptr, GetCurrentThreadId());
        patch("opengl32.dll", "wglMakeCurrent", reinterpret_cast<void*>(makeCurrent));
        patch("opengl32.dll", "wglDeleteContext", reinterpret_cast<void*>(deleteContext));
        patch("user32.dll", "ReleaseDC", reinterpret_cast<void*>(releaseDC));
        patch("user32.dll", "DestroyWindow", reinterpret_cast<void*>(destroyWindow));
        patch("user32.dll", "PostQuitMessage", reinterpret_cast<void*>(postQuitMessage));
        patch("user32.dll", "SetTimer", reinterpret_cast<void*>(setTimer));
        patch("user32.dll", "KillTimer", reinterpret_cast<void*>(killTimer));
        patch("gdi32.dll", "DeleteObject", reinterpret_cast<void*>(deleteObject));
        patch("gdi32.dll", "DeleteDC", reinterpret_cast<void*>(deleteDC));
        patch("gdi32.dll", "UnrealizeObject", reinterpret_cast<void*>(unrealizeObject));
        patch("gdi32.dll", "SelectPalette", reinterpret_cast<void*>(selectPalette));
        patch("gdi32.dll", "RealizePalette", reinterpret_cast<void*>(realizePalette));
        patch("gdi32.dll", "BitBlt", reinterpret_cast<void*>(bitBlt));
        patch("gdi32.dll", "SwapBuffers", reinterpret_cast<void*>(swapBuffers));
    }
    ~EventLog() {
        UnhookWindowsHookEx(callHook_);
        UnhookWindowsHookEx(queueHook_);
        patches_.clear();
        active_ = nullptr;
    }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Names a device context, context, palette or bitmap, in the lines to come
    // and in those already there.
    void name(const void* handle, const char* text) {
        if (!handle) return;
        const std::string before = handleName(handle);
        names_[handle] = text;
        for (std::string& line : lines_) {
            for (const char* left : {"(", ", "})
                for (const char* right : {")", ","}) {
                    const std::string from = left + before + right;
                    const std::string to = left + std::string(text) + right;
                    for (std::size_t at = 0; (at = line.find(from, at)) != std::string::npos; at += to.size())
                        line.replace(at, from.size(), to);
                }
        }
    }
    // Names the saver window's and the banner's handles as they stand now.
    void nameSaver() {
        name(saverWindowState().dc, "saverDC");
        name(bannerView().dc, "bannerDC");
        name(bannerView().bitmap, "bannerBitmap");
    }
    // Names the surface's handles as they stand now.
    void nameSurface() {
        const SurfaceHandles surface = surfaceHandles();
        name(surface.dc, "surfaceDC");
        name(surface.renderContext, "renderContext");
        name(surface.palette, "palette");
    }
    // Starts the log afresh (names are kept).
    void clear() { lines_.clear(); }

    // Whether the lines are exactly the expected ones. On a mismatch, reports
    // `context`, both sequences and the first line where they part.
    bool matches(const char* context, const std::vector<std::string>& expected) const {
        std::size_t at = 0;
        while (at < expected.size() && at < lines_.size() && lines_[at] == expected[at]) ++at;
        if (at == expected.size() && at == lines_.size()) return true;
        std::string report = std::string(context) + ": the sequence parts from the table at line " +
                             std::to_string(at) + "\nexpected:\n";
        for (std::size_t i = 0; i < expected.size(); ++i) report += (i == at ? " >> " : "    ") + expected[i] + "\n";
        report += "received:\n";
        for (std::size_t i = 0; i < lines_.size(); ++i) report += (i == at ? " >> " : "    ") + lines_[i] + "\n";
        ADD_FAILURE() << report;
        return false;
    }

    // Only the lines for which `keep` says yes, for tests that look at part of a log.
    template <typename Keep>
    void keepOnly(Keep keep) {
        std::vector<std::string> kept;
        for (const std::string& line : lines_)
            if (keep(line)) kept.push_back(line);
        lines_ = kept;
    }

private:
    void patch(const char* dll, const char* function, void* standIn) {
        patches_[function] = std::make_unique<ImportPatch>(dll, function, standIn);
    }
    template <typename Function>
    static Function original(const char* function) {
        return active_->patches_.at(function)->template original<Function>();
    }

    // Saver, surface and host windows by their class; other windows have no name.
    static std::string windowName(HWND window) {
        char className[64] = {};
        if (!window || !GetClassNameA(window, className, sizeof className)) return "";
        const std::string name = className;
        if (name == kSaverWindowClass) return "saver";
        if (name == kSurfaceClassName) return "surface";
        if (name == "Faldune Test Host") return "host";
        return "";
    }
    std::string handleName(const void* handle) const {
        if (!handle) return "0";
        const auto found = names_.find(handle);
        if (found != names_.end()) return found->second;
        const std::string window = windowName(static_cast<HWND>(const_cast<void*>(handle)));
        if (!window.empty()) return window;
        char text[24];
        std::snprintf(text, sizeof text, "%p", handle);
        return text;
    }
    static void add(const std::string& line) {
        if (active_) active_->lines_.push_back(line);
    }
    static void addMessage(HWND window, UINT message, const char* how) {
        const std::string name = windowName(window);
        const char* messageName = watchedMessageName(message);
        if (name.empty() || !messageName) return;
        // The host is the test's stand-in for another program's window: only
        // its life shows, not what the display tells it of other programs.
        if (name == "host" && message != WM_CREATE && message != WM_DESTROY && message != WM_NCDESTROY) return;
        add(name + " " + messageName + how);
    }
    static std::string call(const char* function, std::initializer_list<const void*> handles) {
        std::string line = std::string(function) + "(";
        bool first = true;
        for (const void* handle : handles) {
            line += (first ? "" : ", ") + active_->handleName(handle);
            first = false;
        }
        return line + ")";
    }

    static LRESULT CALLBACK onSent(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION) {
            const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
            addMessage(sent->hwnd, sent->message, "");
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static LRESULT CALLBACK onTaken(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION && wParam == PM_REMOVE) {
            const auto* taken = reinterpret_cast<const MSG*>(lParam);
            addMessage(taken->hwnd, taken->message, " posted");
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static BOOL WINAPI makeCurrent(HDC dc, HGLRC context) {
        add(call("wglMakeCurrent", {dc, context}));
        return original<decltype(&makeCurrent)>("wglMakeCurrent")(dc, context);
    }
    static BOOL WINAPI deleteContext(HGLRC context) {
        add(call("wglDeleteContext", {context}));
        return original<decltype(&deleteContext)>("wglDeleteContext")(context);
    }
    static int WINAPI releaseDC(HWND window, HDC dc) {
        add(call("ReleaseDC", {window, dc}));
        return original<decltype(&releaseDC)>("ReleaseDC")(window, dc);
    }
    static BOOL WINAPI destroyWindow(HWND window) {
        add(call("DestroyWindow", {window}));
        return original<decltype(&destroyWindow)>("DestroyWindow")(window);
    }
    static void WINAPI postQuitMessage(int code) {
        add("PostQuitMessage(" + std::to_string(code) + ")");
        original<decltype(&postQuitMessage)>("PostQuitMessage")(code);
    }
    static UINT_PTR WINAPI setTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC callback) {
        // A thread timer's identifier is the system's choice: only its period shows.
        add(window ? "SetTimer(" + active_->handleName(window) + ", " + std::to_string(id) + ", " +
                         std::to_string(milliseconds) + ")"
                   : "SetTimer(thread, " + std::to_string(milliseconds) + ")");
        return original<decltype(&setTimer)>("SetTimer")(window, id, milliseconds, callback);
    }
    static BOOL WINAPI killTimer(HWND window, UINT_PTR id) {
        add(window ? "KillTimer(" + active_->handleName(window) + ", " + std::to_string(id) + ")"
                   : std::string("KillTimer(thread)"));
        return original<decltype(&killTimer)>("KillTimer")(window, id);
    }
    static BOOL WINAPI deleteObject(HGDIOBJ object) {
        add(call("DeleteObject", {object}));
        return original<decltype(&deleteObject)>("DeleteObject")(object);
    }
    static BOOL WINAPI deleteDC(HDC dc) {
        add(call("DeleteDC", {dc}));
        return original<decltype(&deleteDC)>("DeleteDC")(dc);
    }
    static BOOL WINAPI unrealizeObject(HGDIOBJ object) {
        add(call("UnrealizeObject", {object}));
        return original<decltype(&unrealizeObject)>("UnrealizeObject")(object);
    }
    static HPALETTE WINAPI selectPalette(HDC dc, HPALETTE palette, BOOL background) {
        add(call("SelectPalette", {dc, palette}) + (background ? " background" : ""));
        return original<decltype(&selectPalette)>("SelectPalette")(dc, palette, background);
    }
    static UINT WINAPI realizePalette(HDC dc) {
        add(call("RealizePalette", {dc}));
        return original<decltype(&realizePalette)>("RealizePalette")(dc);
    }

    static BOOL WINAPI bitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                              DWORD operation) {
        add(call("BitBlt", {target, source}));
        return original<decltype(&bitBlt)>("BitBlt")(target, x, y, width, height, source, sourceX, sourceY,
                                                     operation);
    }
    static BOOL WINAPI swapBuffers(HDC dc) {
        add(call("SwapBuffers", {dc}));
        return original<decltype(&swapBuffers)>("SwapBuffers")(dc);
    }

    static inline EventLog* active_ = nullptr;
    HHOOK callHook_ = nullptr;
    HHOOK queueHook_ = nullptr;
    std::map<std::string, std::unique_ptr<ImportPatch>> patches_;
    std::map<const void*, std::string> names_;
    std::vector<std::string> lines_;
};

}  // namespace window_events
