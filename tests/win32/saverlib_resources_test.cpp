// The resources faldune.scr itself carries, read from the built file: what the
// Display control panel lists and what the program loads at run time.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "resources/resource_ids.h"

namespace {

// faldune.scr sits two folders above this test program in the Windows build.
std::string saverPath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path);
    for (int up = 0; up < 3; ++up) folder = folder.substr(0, folder.find_last_of("\\/"));
    return folder + "\\faldune.scr";
}

class SaverResources : public testing::Test {
protected:
    void SetUp() override {
        saver = LoadLibraryExA(saverPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(saver, nullptr) << saverPath() << ": error " << GetLastError();
    }
    void TearDown() override { FreeLibrary(saver); }
    HMODULE saver = nullptr;
};

TEST_F(SaverResources, DescriptionStringIsTheProgramName) {
    char text[64] = {};
    ASSERT_GT(LoadStringA(saver, IDS_DESCRIPTION, text, sizeof text), 0);
    EXPECT_STREQ(text, "Faldune");
}

TEST_F(SaverResources, CarriesIconVersionDialogAndBitmaps) {
    EXPECT_NE(FindResourceA(saver, MAKEINTRESOURCEA(IDI_FALDUNE), RT_GROUP_ICON), nullptr) << "icon";
    EXPECT_NE(FindResourceA(saver, MAKEINTRESOURCEA(1), RT_VERSION), nullptr) << "version";
    EXPECT_NE(FindResourceA(saver, MAKEINTRESOURCEA(IDD_CONFIGURE), RT_DIALOG), nullptr) << "dialog 2003";
    for (int bitmap : {IDB_BANNER, IDB_DIALOG_FACE, IDB_SLIDER_PANEL, IDB_SLIDER_KNOB}) {
        EXPECT_NE(FindResourceA(saver, MAKEINTRESOURCEA(bitmap), RT_BITMAP), nullptr) << "bitmap " << bitmap;
    }
}

}  // namespace
