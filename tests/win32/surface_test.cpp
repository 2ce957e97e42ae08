// The OpenGL surface on real windows under Wine: window, pixel format, context,
// palette decision, fixed state, projection and failure messages.
#include <windows.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "saver/palette.h"
#include "saver/saver_window_win32.h"
#include "saver/surface_win32.h"
#include "saverlib/saverlib_win32.h"
#include "forced_palette.h"
#include "import_patch.h"
#include "message_box_watcher.h"
#include "saver_window_test_support.h"

namespace {

using saver_test::makeHostWindow;

// A surface made straight into a host window, which plays the saver window.
class SurfaceTest : public testing::Test {
protected:
    void SetUp() override {
        host = makeHostWindow(320, 240);
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override {
        // The surface goes before the host, because destroying a parent window destroys its
        // children with it. This also runs after tests that have already released their surface,
        // so a release with nothing left has to be harmless.
        releaseSurface(host, nullptr);
        DestroyWindow(host);
        // The surface's destruction posts a quit message, which would end the
        // next modal loop (a message box) at once.
        int code = 0;
        saver_test::takeQuitMessage(&code);
    }
    HWND host = nullptr;
};

TEST_F(SurfaceTest, CreateSurfaceMakesAChildWithACurrentDoubleBufferedContext) {
    // A recognisable value, so that the failure text below tells whether the creation set an error
    // at all.
    SetLastError(0xdeadbeef);
    HWND surface = createSurface(0, 0, 320, 210, host);
    ASSERT_NE(surface, nullptr) << "last error " << GetLastError();
    const SurfaceHandles made = surfaceHandles();
    EXPECT_EQ(surface, made.window);
    EXPECT_EQ(GetParent(surface), host);
    // With CS_OWNDC, GetDC returns the same device context at each call, which is why the handles
    // can be compared and no ReleaseDC follows.
    EXPECT_EQ(made.dc, GetDC(surface)) << "the class gives the window its own device context";
    EXPECT_NE(made.renderContext, nullptr);
    // OpenGL calls go to the context that is current on the calling thread, so creation has to
    // leave it current together with the window's own device context.
    EXPECT_EQ(wglGetCurrentContext(), made.renderContext);
    EXPECT_EQ(wglGetCurrentDC(), made.dc);

    // GetPixelFormat gives 0 while no format is set. The checks below look at the format that was
    // granted, since ChoosePixelFormat returns the nearest match and not necessarily what was
    // asked for.
    const int format = GetPixelFormat(made.dc);
    ASSERT_GT(format, 0);
    PIXELFORMATDESCRIPTOR described = {};
    ASSERT_GT(DescribePixelFormat(made.dc, format, sizeof described, &described), 0);
    EXPECT_EQ(described.iPixelType, PFD_TYPE_RGBA);
    EXPECT_TRUE(described.dwFlags & PFD_DOUBLEBUFFER) << "flags 0x" << std::hex << described.dwFlags;
    EXPECT_TRUE(described.dwFlags & PFD_SUPPORT_OPENGL);
    EXPECT_GE(described.cDepthBits, 16);
    // A true-colour display needs no palette.
    EXPECT_FALSE(formatNeedsPalette(described));
    EXPECT_EQ(made.palette, nullptr);
}

// What the saver window and the user see of the surface: a visible child over
// the area asked for, which OpenGL may draw in without the parent's or a
// sibling's pixels (the clip styles), never erased between frames (no
// background brush), and whose creation starts the frames.
TEST_F(SurfaceTest, SurfaceIsAVisibleUnerasedChildOverItsAreaAndStartsTheFrames) {
    HWND surfaceWindow = createSurface(0, 0, 300, 200, host);
    ASSERT_NE(surfaceWindow, nullptr);
    const LONG style = GetWindowLongA(surfaceWindow, GWL_STYLE);
    const LONG wanted = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    EXPECT_EQ(style & wanted, wanted) << "style 0x" << std::hex << style;
    EXPECT_EQ(GetClassLongPtrA(surfaceWindow, GCLP_HBRBACKGROUND), 0);
    RECT client = {};
    GetClientRect(surfaceWindow, &client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);
    EXPECT_EQ(saverWindowState().frameTimer, kFrameTimerId) << "the surface's creation starts the frame timer";
}

TEST_F(SurfaceTest, ASecondSurfaceInTheSameProcessFindsTheClassRegistered) {
    HWND first = createSurface(0, 0, 100, 100, host);
    ASSERT_NE(first, nullptr);
    // Kept from before the second creation, because surfaceHandles() answers for the newer surface
    // afterwards.
    HGLRC firstContext = surfaceHandles().renderContext;
    MessageBoxWatcher watcher(kSurfaceErrorCaption);
    ASSERT_NE(createSurface(100, 0, 100, 100, host), nullptr);
    // Registering the class a second time fails in Windows; that must not reach the user as an
    // error box.
    EXPECT_TRUE(watcher.stop().empty());
    EXPECT_NE(surfaceHandles().window, first);
    // The first context is no longer among the recorded handles, so the test deletes it itself.
    // The first window needs no such care: it is a child of the host and goes with it.
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(firstContext);
}

// Builds a descriptor as DescribePixelFormat could report it, so that palette decisions can be
// tested without a display of that kind. The bit counts and shifts of the single colours stay 0.
PIXELFORMATDESCRIPTOR describedFormat(BYTE pixelType, DWORD flags, BYTE colourBits) {
    PIXELFORMATDESCRIPTOR described = {};
    described.nSize = sizeof described;
    described.nVersion = 1;
    described.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | flags;
    described.iPixelType = pixelType;
    described.cColorBits = colourBits;
    return described;
}

// Either sign is enough: the PFD_NEED_PALETTE flag or a colour-index format. Eight colour bits
// alone do not ask for a palette, nor does PFD_NEED_SYSTEM_PALETTE.
TEST(SurfacePalette, TheDescribedFormatDecidesWhetherAPaletteIsBuilt) {
    EXPECT_TRUE(formatNeedsPalette(describedFormat(PFD_TYPE_RGBA, PFD_NEED_PALETTE, 8)));
    EXPECT_TRUE(formatNeedsPalette(describedFormat(PFD_TYPE_COLORINDEX, 0, 8)));
    EXPECT_TRUE(formatNeedsPalette(describedFormat(PFD_TYPE_COLORINDEX, PFD_NEED_PALETTE, 8)));
    EXPECT_FALSE(formatNeedsPalette(describedFormat(PFD_TYPE_RGBA, 0, 8)));
    EXPECT_FALSE(formatNeedsPalette(describedFormat(PFD_TYPE_RGBA, PFD_NEED_SYSTEM_PALETTE, 24)));
}

// For a palette GetObject writes a single WORD, the number of entries; if the call fails, the
// result stays 0.
int paletteSize(HPALETTE palette) {
    WORD entries = 0;
    GetObjectA(palette, sizeof entries, &entries);
    return entries;
}

TEST(SurfacePalette, ThreeThreeTwoFormatGetsTheScaledColourCube) {
    HDC screen = GetDC(nullptr);
    HPALETTE palette = buildSurfacePalette(screen, ForcedPaletteFormat::threeThreeTwo());
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(paletteSize(palette), 256);
    PALETTEENTRY entries[256] = {};
    ASSERT_EQ(GetPaletteEntries(palette, 0, 256, entries), 256u);
    const struct {
        int index;
        BYTE red, green, blue;
    } rows[] = {{0x5A, 72, 109, 85}, {0xFF, 255, 255, 255}};  // the layout's rows are tests/native/palette_test's
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "entry 0x" << std::hex << row.index);
        EXPECT_EQ(entries[row.index].peRed, row.red);
        EXPECT_EQ(entries[row.index].peGreen, row.green);
        EXPECT_EQ(entries[row.index].peBlue, row.blue);
        EXPECT_EQ(entries[row.index].peFlags, 0);
    }
    DeleteObject(SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE));
    ReleaseDC(nullptr, screen);
}

TEST(SurfacePalette, ColourIndexFormatStartsWithBlackRedGreenBlueThenTheSystemPalette) {
    HDC screen = GetDC(nullptr);
    // Read before the palette is built, because realizing a palette can change the system's
    // entries.
    PALETTEENTRY system[256] = {};
    GetSystemPaletteEntries(screen, 0, 256, system);
    HPALETTE palette = buildSurfacePalette(screen, describedFormat(PFD_TYPE_COLORINDEX, 0, 8));
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(paletteSize(palette), 256);
    PALETTEENTRY entries[256] = {};
    GetPaletteEntries(palette, 0, 256, entries);
    // PC_NOCOLLAPSE asks for an entry of its own in the system palette instead of a match with a
    // colour already there.
    const PALETTEENTRY first[4] = {{0, 0, 0, PC_NOCOLLAPSE}, {255, 0, 0, PC_NOCOLLAPSE}, {0, 255, 0, PC_NOCOLLAPSE},
                                   {0, 0, 255, PC_NOCOLLAPSE}};
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        // The four fixed colours replace the system's first four and do not push them along: entry
        // 4 is system[4], not system[0].
        const PALETTEENTRY& expected = i < 4 ? first[i] : system[i];
        EXPECT_EQ(entries[i].peRed, expected.peRed);
        EXPECT_EQ(entries[i].peGreen, expected.peGreen);
        EXPECT_EQ(entries[i].peBlue, expected.peBlue);
        EXPECT_EQ(entries[i].peFlags, expected.peFlags);
    }
    DeleteObject(SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE));
    ReleaseDC(nullptr, screen);
}

TEST(SurfacePalette, EntryCountFollowsTheColourBitsUpTo256) {
    HDC screen = GetDC(nullptr);
    const struct {
        BYTE colourBits;
        int entries;
    } rows[] = {{4, 16}, {24, 256}};  // the rule's rows are tests/native/palette_test's
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << int{row.colourBits} << " colour bits");
        HPALETTE palette = buildSurfacePalette(screen, describedFormat(PFD_TYPE_RGBA, PFD_NEED_PALETTE, row.colourBits));
        ASSERT_NE(palette, nullptr);
        EXPECT_EQ(paletteSize(palette), row.entries);
        DeleteObject(SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE));
    }
    ReleaseDC(nullptr, screen);
}

TEST_F(SurfaceTest, PaletteMessagesAnswerZeroWithoutAPaletteAndOneWithIt) {
    HWND surface = createSurface(0, 0, 100, 100, host);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surfaceHandles().palette, nullptr);
    // For WM_QUERYNEWPALETTE the answer tells whether the window realized a palette, and without
    // one there is nothing to realize.
    EXPECT_EQ(SendMessageA(surface, WM_QUERYNEWPALETTE, 0, 0), 0);
    EXPECT_EQ(SendMessageA(surface, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(host), 0), 0);
    EXPECT_EQ(SendMessageA(surface, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(surface), 0), 0);
    releaseSurface(host, nullptr);

    // The format has to be forced before the surface is created, as creation is when the palette
    // is built and selected.
    ForcedPaletteFormat forced;
    ASSERT_TRUE(forced.active());
    surface = createSurface(0, 0, 100, 100, host);
    ASSERT_NE(surface, nullptr);
    // The handle is copied out so that it can still be examined after the release.
    const HPALETTE palette = surfaceHandles().palette;
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(paletteSize(palette), 256);
    EXPECT_EQ(GetCurrentObject(surfaceHandles().dc, OBJ_PAL), palette) << "selected into the surface's DC";
    EXPECT_EQ(SendMessageA(surface, WM_QUERYNEWPALETTE, 0, 0), 1);
    EXPECT_EQ(SendMessageA(surface, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(host), 0), 1);
    // wParam names the window that caused the change. Realizing the palette again in answer to its
    // own change could set off the same message without end.
    EXPECT_EQ(SendMessageA(surface, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(surface), 0), 0)
        << "a change made by the surface itself is ignored";
    releaseSurface(host, nullptr);
    // GetObjectType gives 0 for a handle that no longer names an object.
    EXPECT_EQ(GetObjectType(palette), 0u) << "the release deletes the palette";
}

// Takes the place of ChoosePixelFormat and reports failure with 0. It has to keep the signature
// and the WINAPI convention, because callers reach it through the import table.
int WINAPI noPixelFormat(HDC, const PIXELFORMATDESCRIPTOR*) { return 0; }

TEST_F(SurfaceTest, AFailedStepShowsItsTextUnderTheCaptionAndReturnsNoHandle) {
    // The handle of a destroyed window: creating a child in it fails.
    HWND gone = makeHostWindow(50, 50);
    DestroyWindow(gone);
    const struct {
        const char* name;
        bool fullScreen;
        bool parentGone;  // else ChoosePixelFormat finds nothing
        const char* text;  // nullptr: no box
    } rows[] = {
        {"full screen, window not made", true, true, "Sorry dude. Can't create the window."},
        {"full screen, no pixel format", true, false, "Sorry dude. Can't get a pixel format."},
        {"preview, no pixel format", false, false, "Sorry dude. Can't get a pixel format."},
        {"preview whose parent is gone: nobody to tell", false, true, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Full screen or preview decides whether a missing window is reported; a missing pixel
        // format is reported in both.
        saverIsFullScreen = row.fullScreen;
        // In place for every row, yet a row whose parent is gone never gets as far as the pixel
        // format, since the window is made first.
        ImportPatch choose("gdi32.dll", "ChoosePixelFormat", reinterpret_cast<void*>(noPixelFormat));
        ASSERT_TRUE(choose.active());
        MessageBoxWatcher watcher("Error Creating Window");
        EXPECT_EQ(createSurface(0, 0, 100, 100, row.parentGone ? gone : host), nullptr);
        const std::vector<SeenMessageBox>& seen = watcher.stop();
        if (!row.text) {
            // The streamed text is evaluated only if the check fails, so seen[0] is not touched
            // while the list is empty.
            EXPECT_TRUE(seen.empty()) << "a box reading \"" << seen[0].text << "\"";
            continue;
        }
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, row.text);
        EXPECT_FALSE(seen[0].hasOwner);
        EXPECT_TRUE(seen[0].hasOkButton);
        EXPECT_FALSE(seen[0].hasCancelButton);
        // Its destruction posts a quit message, which would end the next box at once.
        DestroyWindow(surfaceHandles().window);
        int code = 0;
        saver_test::takeQuitMessage(&code);
    }
    // The flag is global and outlives the test, so later tests need it back at false.
    saverIsFullScreen = false;
}

// What the fixed state shows, read back from a small surface drawn with the
// tube's own state and projection: the eye at the origin looks down -z.
struct Rgb {
    int r, g, b;
};

Rgb pixelAt(int x, int y) {
    unsigned char rgb[3] = {};
    // Window coordinates start at the bottom left. A double-buffered context reads its back buffer
    // by default, so no buffer swap is needed first. One RGB pixel fills just the three bytes, as
    // row padding matters only between rows.
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

// A square facing the eye at depth `z`, `half` wide each way, shaded from the
// colour of its left edge to that of its right edge, with no normal of its own,
// as the tube sends its walls.
void drawSquare(float z, float half, const float (&left)[3], const float (&right)[3]) {
    // The corners run bottom left, top left, bottom right, top right, which makes two triangles.
    // Seen from the eye the first is clockwise, a back face by OpenGL's default, so the fixed
    // state must not cull such faces.
    glBegin(GL_TRIANGLE_STRIP);
    // The current colour holds until it is changed, so each call colours the two vertices of one
    // edge.
    glColor4f(left[0], left[1], left[2], 1.0f);
    glVertex3f(-half, -half, z);
    glVertex3f(-half, half, z);
    glColor4f(right[0], right[1], right[2], 1.0f);
    glVertex3f(half, -half, z);
    glVertex3f(half, half, z);
    glEnd();
}

class FixedStatePicture : public SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        ASSERT_NE(createSurface(0, 0, kSize, kSize, host), nullptr);
        // OpenGL state can be set only with a current context, so this has to follow
        // createSurface.
        initGlState();
        setProjection(kSize, kSize);
        // The depth buffer is cleared as well: its contents are undefined at first and could hide
        // what a test draws.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // A square surface makes the aspect 1, so pixel positions work out alike in both directions. A
    // square of half-width 1 at depth 5 reaches 1 / (5 x tan 22.5°) = 0.48 of the way to the
    // border, about pixels 26 to 74.
    static constexpr int kSize = 100;
    static constexpr int kMiddle = kSize / 2;
};

TEST_F(FixedStatePicture, AVertexColourFacingTheEyeIsLitByTheLightBehindIt) {
    const float colour[3] = {0.5f, 0.25f, 0.0f};
    drawSquare(-5.0f, 1.0f, colour, colour);
    // The colour is both the ambient and the diffuse reflectance: 0.2 of it from
    // the scene's ambient light, all of it from the light on the axis, which the
    // square faces: 1.2 x (0.5, 0.25, 0).
    const Rgb lit = pixelAt(kMiddle, kMiddle);
    // 1.2 x 0.5 x 255 = 153 and 1.2 x 0.25 x 255 = 76.5; the tolerance leaves room for rounding in
    // the renderer.
    EXPECT_NEAR(lit.r, 153, 3);
    EXPECT_NEAR(lit.g, 77, 3);
    EXPECT_EQ(lit.b, 0);
    // Around it, only the black of the clear.
    const Rgb corner = pixelAt(2, 2);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
    // Errors stay recorded until they are asked for, so this also covers the state and projection
    // calls made in SetUp.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FixedStatePicture, NearerWallsHideFartherOnesAndTheLaterOfEqualDepthShows) {
    const float red[3] = {1, 0, 0}, green[3] = {0, 1, 0}, blue[3] = {0, 0, 1};
    drawSquare(-5.0f, 1.0f, red, red);
    drawSquare(-20.0f, 8.0f, green, green);  // behind, and larger: it shows only around the red square
    // Green was drawn later but lies farther off, so red can remain here only if the depth test is
    // on.
    EXPECT_GT(pixelAt(kMiddle, kMiddle).r, 200);
    EXPECT_EQ(pixelAt(kMiddle, kMiddle).g, 0);
    // The green square spans about pixels 2 to 98 and the red one 26 to 74, so x = 10 sees green
    // alone.
    EXPECT_GT(pixelAt(10, kMiddle).g, 200);
    // OpenGL's default GL_LESS would reject an equal depth and leave red; the fixed state needs a
    // comparison that lets equals pass.
    drawSquare(-5.0f, 1.0f, blue, blue);  // the same depth again, as neighbouring strips meet
    EXPECT_EQ(pixelAt(kMiddle, kMiddle).r, 0);
    EXPECT_GT(pixelAt(kMiddle, kMiddle).b, 200);
}

TEST_F(FixedStatePicture, ColoursBlendSmoothlyAcrossAWall) {
    const float red[3] = {1, 0, 0}, blue[3] = {0, 0, 1};
    drawSquare(-5.0f, 2.0f, red, blue);
    // Across the square's middle row red falls and blue rises step by step.
    int previousRed = 256, previousBlue = -1, shades = 0;
    // The starting values 256 and -1 lie just outside a channel's range, so the first pixel passes
    // both checks and counts as the first shade. The square covers about pixels 2 to 98, which
    // keeps 30 to 70 well inside it.
    for (int x = 30; x <= 70; ++x) {
        const Rgb pixel = pixelAt(x, kMiddle);
        SCOPED_TRACE(testing::Message() << "x " << x);
        // Neighbouring pixels may round to the same value, so equality is allowed; the count of
        // shades makes sure that red does change.
        EXPECT_LE(pixel.r, previousRed);
        EXPECT_GE(pixel.b, previousBlue);
        shades += pixel.r != previousRed;
        previousRed = pixel.r;
        previousBlue = pixel.b;
    }
    // Flat shading would give each triangle one colour and so hardly any steps among these 41
    // pixels.
    EXPECT_GT(shades, 20);
    const Rgb middle = pixelAt(kMiddle, kMiddle);
    EXPECT_GT(middle.r, 60);
    EXPECT_GT(middle.b, 60);
}

void expectPerspective(int width, int height) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], width);
    EXPECT_EQ(viewport[3], height);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // The matrix mode has to be left at model-view, or later transformations would change the
    // projection.
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat modelView[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    // Of the 16 elements, 0, 5, 10 and 15 form the diagonal, so this checks for the identity.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(modelView[i], (i % 5 == 0) ? 1.0f : 0.0f) << "model-view element " << i;

    // 45 degrees vertically, aspect width / height, near 1, far 100.
    const double f = 1.0 / std::tan(22.5 * 3.14159265358979323846 / 180.0);
    // For 320 x 210 the aspect is 1.524 and f is 2.414, so element 0 should be about 1.584.
    const double aspect = static_cast<double>(width) / height;
    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_NEAR(projection[0], f / aspect, 1e-5);
    EXPECT_NEAR(projection[5], f, 1e-5);
    // OpenGL stores matrices by column. Elements 10 and 14 are -(far + near) / (far - near) and -2
    // x far x near / (far - near); element 11 moves -z into w for the perspective division.
    EXPECT_NEAR(projection[10], -101.0 / 99.0, 1e-5);
    EXPECT_NEAR(projection[11], -1.0, 1e-6);
    EXPECT_NEAR(projection[14], -200.0 / 99.0, 1e-5);
}

TEST_F(SurfaceTest, ProjectionIsA45DegreePerspectiveOverTheWholeSurface) {
    // Width and height differ, so swapping them or leaving the aspect at 1 would show in the
    // matrix.
    ASSERT_NE(createSurface(0, 0, 320, 210, host), nullptr);
    initGlState();
    setProjection(320, 210);
    expectPerspective(320, 210);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
