// The real configuration dialog from resource 2003, driven by messages under
// Wine: its shape, its knobs, its clicks and every way out of it.
#include <windows.h>
#include <gtest/gtest.h>

#include "dialog_driver.h"
#include "message_box_watcher.h"
#include "pixels.h"
#include "resources/resource_ids.h"
#include "settings_registry_helpers.h"

namespace {

// The slider panel's place on the face, and each knob's left edge at value 0
// and its top row.
constexpr int kPanelLeft = 38, kPanelTop = 90;
const int kKnobOriginX[6] = {92, 92, 92, 305, 305, 92};
const int kKnobTop[6] = {116, 135, 153, 122, 143, 193};
const char* const kNames[6] = {"Red", "Green", "Blue", "XRes", "YRes", "Colour"};

// What the panel area must show with the knobs at these values: the panel
// bitmap with the knob bitmap pasted at each knob's place.
Image expectedPanel(const int (&values)[6]) {
    Image expected = loadBitmapResource(IDB_SLIDER_PANEL);
    const Image knob = loadBitmapResource(IDB_SLIDER_KNOB);
    for (int i = 0; i < 6; ++i) paste(expected, knob, values[i] + kKnobOriginX[i] - kPanelLeft, kKnobTop[i] - kPanelTop);
    return expected;
}

Image capturePanel(HWND dialog) { return captureWindow(dialog, kPanelLeft, kPanelTop, 424, 133); }

// Redraws from the timer, then compares the panel with the knobs at `values`.
DialogStep expectKnobsAt(const int (&values)[6], const char* when) {
    std::vector<int> copy(values, values + 6);
    return check([copy, when](HWND dialog) {
        int v[6];
        std::copy(copy.begin(), copy.end(), v);
        SendMessageA(dialog, WM_TIMER, 1, 0);
        EXPECT_EQ(difference(capturePanel(dialog), expectedPanel(v), kPanelLeft, kPanelTop), "") << when;
    });
}

class ConfigDialog : public ::testing::Test {
protected:
    void SetUp() override { deleteStoredSettings(); }
    void TearDown() override { deleteStoredSettings(); }
};

// Six stored values and one that is not ours.
void storeSampleSettings() {
    const DWORD values[6] = {10, 20, 30, 40, 50, 60};
    for (int i = 0; i < 6; ++i) storeDword(kNames[i], values[i]);
    storeString("Unrelated", "keep me");
}

void expectSampleSettingsUntouched() {
    const DWORD values[6] = {10, 20, 30, 40, 50, 60};
    for (int i = 0; i < 6; ++i) {
        const StoredValue stored = readStored(kNames[i]);
        EXPECT_TRUE(stored.isDword(values[i])) << kNames[i] << ": " << describe(stored);
    }
    EXPECT_TRUE(readStored("Unrelated").exists);
}

// A WH_GETMESSAGE hook records the drag requests that reach the dialog's
// queue, and turns each into WM_NULL so no real move loop waits for a mouse
// button that no one holds.
struct DragRequest {
    WPARAM hitTest;
    LPARAM point;
};
std::vector<DragRequest> dragRequests;

LRESULT CALLBACK recordDragRequests(int code, WPARAM removal, LPARAM lParam) {
    MSG* message = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && removal == PM_REMOVE && message->message == WM_NCLBUTTONDOWN) {
        dragRequests.push_back({message->wParam, message->lParam});
        message->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, removal, lParam);
}

}  // namespace

TEST_F(ConfigDialog, OpensAt500By294WithTheRoundedRegionOverTheFace) {
    const INT_PTR result = runDialog({
        waitUntilShown(),
        check([](HWND dialog) {
            RECT window = {}, client = {};
            GetWindowRect(dialog, &window);
            GetClientRect(dialog, &client);
            EXPECT_EQ(window.right - window.left, 500);
            EXPECT_EQ(window.bottom - window.top, 294);
            EXPECT_EQ(client.right, 500);
            EXPECT_EQ(client.bottom, 294);
            // Centred on the 1024 x 768 screen.
            EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXSCREEN) - 500) / 2);
            EXPECT_EQ(window.top, (GetSystemMetrics(SM_CYSCREEN) - 294) / 2);

            HRGN region = CreateRectRgn(0, 0, 0, 0);
            ASSERT_EQ(GetWindowRgn(dialog, region), COMPLEXREGION);
            // The template's 333 x 181 units are 500 x 294 pixels; the outline is
            // one column wider, and like every rectangle region it leaves out its
            // right column and bottom row.
            HRGN expected = CreateRoundRectRgn(0, 0, 501, 294, 46, 46);
            int differing = 0;
            for (int y = -2; y < 300; ++y)
                for (int x = -2; x < 505; ++x) differing += !PtInRegion(region, x, y) != !PtInRegion(expected, x, y);
            EXPECT_EQ(differing, 0) << "points where the region is not the 46 x 46 rounded rectangle";
            const struct {
                int x, y;
                bool inside;
            } points[] = {{250, 147, true}, {0, 0, false},    {499, 0, false},  {0, 292, false},  {499, 292, false},
                          {18, 0, true},    {17, 0, false},   {481, 0, true},   {482, 0, false},  {0, 18, true},
                          {0, 17, false},   {250, 292, true}, {250, 293, false}, {499, 147, true}, {500, 147, false},
                          {3, 3, false},    {496, 289, false}};
            for (const auto& p : points) EXPECT_EQ(PtInRegion(region, p.x, p.y) != 0, p.inside) << p.x << ", " << p.y;
            DeleteObject(expected);
            DeleteObject(region);

            // Outside the slider panel the face is bitmap 102, unscaled, from (0, 0).
            const Image face = loadBitmapResource(IDB_DIALOG_FACE);
            ASSERT_EQ(face.width, 500);
            ASSERT_EQ(face.height, 294);
            Image title = captureWindow(dialog, 40, 20, 420, 70);
            Image expectedTitle;
            expectedTitle.width = 420;
            expectedTitle.height = 70;
            for (int y = 0; y < 70; ++y)
                for (int x = 0; x < 420; ++x) expectedTitle.pixels.push_back(face.at(40 + x, 20 + y));
            EXPECT_EQ(difference(title, expectedTitle, 40, 20), "");
        }),
        post(WM_COMMAND, IDCANCEL, 0),
    });
    EXPECT_EQ(result, 1);
}

TEST_F(ConfigDialog, WithNothingStoredTheKnobsOpenAtTheDefaults) {
    const int defaults[6] = {150, 150, 150, 75, 75, 75};
    const INT_PTR result = runDialog({waitUntilShown(), expectKnobsAt(defaults, "after a tick"),
                                      post(WM_COMMAND, IDCANCEL, 0)});
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(settingsKeyExists());
}

TEST_F(ConfigDialog, StoredValuesOutOfRangeOpenWithEveryKnobOnItsTrack) {
    storeDword("Red", static_cast<DWORD>(-5));
    storeDword("Green", 100000);
    storeString("Blue", "75");
    storeDword("XRes", 0x7fffffff);
    storeDword("YRes", 0xffffffff);
    storeDword("Colour", 151);
    const int expected[6] = {0, 150, 150, 150, 0, 150};
    const INT_PTR result = runDialog({waitUntilShown(), expectKnobsAt(expected, "after a tick"),
                                      post(WM_COMMAND, IDCANCEL, 0)});
    EXPECT_EQ(result, 1);
}

// Each click is followed at once, without a timer tick, by a look at the panel:
// the knob's middle (third) column sits on the clicked column.
TEST_F(ConfigDialog, AClickOnATrackMovesItsKnobThereAtOnce) {
    struct Click {
        int x, y;
        int values[6];
    };
    const Click clicks[] = {
        {150, 120, {56, 150, 150, 75, 75, 75}},   // Red
        {94, 140, {56, 0, 150, 75, 75, 75}},      // Green, left end
        {200, 158, {56, 0, 106, 75, 75, 75}},     // Blue
        {457, 127, {56, 0, 106, 150, 75, 75}},    // XRes, right end
        {307, 142, {56, 0, 106, 150, 0, 75}},     // YRes, left end, top row
        {244, 200, {56, 0, 106, 150, 0, 150}},    // Colour, right end, bottom row
        {100, 114, {56, 0, 106, 150, 0, 150}},    // a row above Red: nothing moves
        {400, 151, {56, 0, 106, 150, 0, 150}},    // YRes knob's lower rows: nothing moves
    };
    std::vector<DialogStep> steps = {waitUntilShown()};
    for (const Click& c : clicks) {
        steps.push_back(check([c](HWND dialog) {
            SendMessageA(dialog, WM_TIMER, 1, 0);
            clickAt(dialog, c.x, c.y);
            EXPECT_EQ(difference(capturePanel(dialog), expectedPanel(c.values), kPanelLeft, kPanelTop), "")
                << "after a click at (" << c.x << ", " << c.y << ")";
        }));
    }
    steps.push_back(post(WM_COMMAND, IDCANCEL, 0));
    dragRequests.clear();
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, recordDragRequests, nullptr, GetCurrentThreadId());
    EXPECT_EQ(runDialog(steps), 1);
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(dragRequests.size(), 2u) << "the two clicks off the tracks drag";
}

TEST_F(ConfigDialog, AClickOffTheSlidersAndHotSpotsStartsADrag) {
    // Which points are off every area is the table of tests/native/slider_hit_test_test;
    // these show a drag follows such a click, with the point it was made at.
    const POINT points[] = {{250, 50}, {93, 120}, {382, 205}};
    std::vector<DialogStep> steps = {waitUntilShown()};
    for (const POINT& p : points) steps.push_back(click(p.x, p.y));
    steps.push_back(check([](HWND) {}));  // a tick for the last posted message to arrive
    steps.push_back(post(WM_COMMAND, IDCANCEL, 0));
    dragRequests.clear();
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, recordDragRequests, nullptr, GetCurrentThreadId());
    EXPECT_EQ(runDialog(steps), 1);
    UnhookWindowsHookEx(hook);
    ASSERT_EQ(dragRequests.size(), std::size(points));
    for (size_t i = 0; i < dragRequests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dragRequests[i].hitTest, static_cast<WPARAM>(HTCAPTION));
        EXPECT_EQ(dragRequests[i].point, MAKELPARAM(points[i].x, points[i].y));
    }
    EXPECT_FALSE(settingsKeyExists());
}

TEST_F(ConfigDialog, OkWritesAllSixValuesAndEndsWithOne) {
    storeSampleSettings();
    const INT_PTR result = runDialog({waitUntilShown(), click(100, 120), click(457, 125), click(340, 205)});
    EXPECT_EQ(result, 1);
    const DWORD expected[6] = {6, 20, 30, 150, 50, 60};
    for (int i = 0; i < 6; ++i) {
        const StoredValue stored = readStored(kNames[i]);
        EXPECT_TRUE(stored.isDword(expected[i])) << kNames[i] << ": " << describe(stored);
    }
    EXPECT_TRUE(readStored("Unrelated").exists);
}

TEST_F(ConfigDialog, OkWithNothingStoredWritesTheDefaults) {
    EXPECT_EQ(runDialog({waitUntilShown(), click(307, 192)}), 1);
    const DWORD expected[6] = {150, 150, 150, 75, 75, 75};
    for (int i = 0; i < 6; ++i) {
        const StoredValue stored = readStored(kNames[i]);
        EXPECT_TRUE(stored.isDword(expected[i])) << kNames[i] << ": " << describe(stored);
    }
}

// Every other way out ends with 1 and leaves the registry as it was, even
// after a slider was moved.
TEST_F(ConfigDialog, CancelEnterEscapeAndCloseLeaveTheRegistryAlone) {
    const struct {
        const char* way;
        DialogStep leave;
    } ways[] = {
        {"Cancel area", click(420, 205)},
        {"Cancel area corner", click(457, 217)},
        {"Enter", post(WM_KEYDOWN, VK_RETURN, 0)},
        {"Escape", post(WM_KEYDOWN, VK_ESCAPE, 0)},
        {"closing the window", post(WM_CLOSE, 0, 0)},
        {"command OK", post(WM_COMMAND, IDOK, 0)},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        deleteStoredSettings();
        storeSampleSettings();
        EXPECT_EQ(runDialog({waitUntilShown(), click(200, 120), click(400, 127), way.leave}), 1);
        expectSampleSettingsUntouched();
        deleteStoredSettings();
        EXPECT_EQ(runDialog({waitUntilShown(), click(200, 120), way.leave}), 1);
        EXPECT_FALSE(settingsKeyExists());
    }
}

// The registry refuses the key (its parent is volatile): the box is shown once
// and the dialog still ends with 1.
TEST_F(ConfigDialog, OkWhenTheSaveFailsShowsTheBoxAndStillEnds) {
    ASSERT_TRUE(makeSettingsKeyUncreatable());
    MessageBoxWatcher watcher("GetLastError");
    EXPECT_EQ(runDialog({waitUntilShown(), click(340, 205)}), 1);
    EXPECT_EQ(watcher.stop().size(), 1u);
    EXPECT_FALSE(settingsKeyExists());
}
