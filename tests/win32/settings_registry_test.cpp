// The settings store against Wine's real registry; every test starts with the
// key deleted.
#include <windows.h>
#include <gtest/gtest.h>

#include "config_dialog/dialog_layout.h"
#include "message_box_watcher.h"
#include "settings/settings.h"
#include "settings_registry/settings_registry_win32.h"
#include "settings_registry_helpers.h"

namespace {

// The names under which the values are stored, as a user sees them in the
// registry and as earlier installs left them: they may never change.
const char* const kStoredNames[SettingCount] = {"Red", "Green", "Blue", "XRes", "YRes", "Colour"};
const std::int32_t kDefaults[SettingCount] = {150, 150, 150, 75, 75, 75};
// Each knob's top row, on its track in the art, where the dialog draws it once loaded.
const int kKnobTops[SettingCount] = {116, 135, 153, 122, 143, 193};

// -999 is neither a default, a knob offset nor a value within 0..150, so an entry that a load
// leaves untouched cannot pass for a loaded one.
void poisonSettings() {
    for (auto& entry : Settings) entry = {-999, -999};
}

void expectValues(const std::int32_t (&expected)[SettingCount]) {
    for (int i = 0; i < SettingCount; ++i) {
        SCOPED_TRACE(kStoredNames[i]);
        EXPECT_EQ(Settings[i].value, expected[i]);
        EXPECT_EQ(knobTop(i), kKnobTops[i]);
    }
}

class SettingsRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        deleteStoredSettings();
        // The deletion ignores its results, so a key that survived is caught here; a fatal failure
        // in SetUp keeps the test body from running.
        ASSERT_FALSE(settingsKeyExists());
        poisonSettings();
    }
    void TearDown() override { deleteStoredSettings(); }
};

}  // namespace

TEST_F(SettingsRegistry, NoKeyGivesTheDefaultsAndCreatesNothing) {
    loadSettings();
    expectValues(kDefaults);
    // A fraction is the value's share of 150: 150 gives 1 and 75 gives 0.5, both exact in a float,
    // hence the plain equality below.
    const SettingFractions fraction = computeFractions(settingValues());
    const float expected[SettingCount] = {1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f};
    for (int i = 0; i < SettingCount; ++i) EXPECT_EQ(fraction[i], expected[i]) << kStoredNames[i];
    // Loading must open the key without creating it.
    EXPECT_FALSE(settingsKeyExists());
}

TEST_F(SettingsRegistry, SomeValuesStoredTheOthersTakeTheirDefaults) {
    storeDword("Green", 10);
    storeDword("YRes", 140);
    storeString("Unrelated", "x");
    loadSettings();
    expectValues({150, 10, 150, 75, 140, 75});
}

// Values stored under each name, by an earlier save or by hand, come back to
// that setting and no other; what a save writes, a load reads back.
TEST_F(SettingsRegistry, EachStoredNameReachesItsOwnSetting) {
    // Gives 1, 11, 21, 31, 41, 51: six different values, so two swapped names would show.
    for (int i = 0; i < SettingCount; ++i) storeDword(kStoredNames[i], static_cast<DWORD>(10 * i + 1));
    loadSettings();
    expectValues({1, 11, 21, 31, 41, 51});
    const std::int32_t saved[SettingCount] = {149, 0, 7, 150, 75, 2};
    for (int i = 0; i < SettingCount; ++i) Settings[i].value = saved[i];
    saveSettings();
    // Without this the table would still hold the saved values, and a load that read nothing would
    // pass.
    poisonSettings();
    loadSettings();
    expectValues(saved);
}

TEST_F(SettingsRegistry, StoredZeroIsZeroNotTheDefault) {
    for (const char* name : kStoredNames) storeDword(name, 0);
    loadSettings();
    expectValues({0, 0, 0, 0, 0, 0});
    const SettingFractions fraction = computeFractions(settingValues());
    for (int i = 0; i < SettingCount; ++i) EXPECT_EQ(fraction[i], 0.0f) << kStoredNames[i];
}

TEST_F(SettingsRegistry, LoadingTwiceGivesTheSameTable) {
    storeDword("Red", 3);
    storeDword("Colour", 149);
    loadSettings();
    expectValues({3, 150, 150, 75, 75, 149});
    // The second load has to write the knob offsets again, not just the values.
    for (auto& entry : Settings) entry.knobOffsetY = 0;
    loadSettings();
    expectValues({3, 150, 150, 75, 75, 149});
}

// A value of the wrong kind takes its default; a REG_DWORD out of 0..150 is
// clamped; either way the neighbouring values are read as usual.
TEST_F(SettingsRegistry, MalformedAndOutOfRangeValues) {
    // In little-endian order the first four bytes here already read as 42, a valid value. A load
    // that ignored the size or the type would therefore give 42 instead of the default 75.
    const unsigned char eightBytes[8] = {42, 0, 0, 0, 0, 0, 0, 0};
    const unsigned char fourBytes[4] = {42, 0, 0, 0};
    // The bytes are little-endian, and a literal's closing zero may serve as the last one:
    // "\x97\0\0" is three characters plus the terminator, making 0x00000097 = 151. Numbers with
    // the top bit set count as negative, so 0x80000000 is clamped to 0 and not to 150.
    const struct {
        const char* what;
        DWORD type;
        const void* data;
        DWORD size;
        std::int32_t expected;  // for XRes, whose default is 75
    } rows[] = {
        {"REG_DWORD 42", REG_DWORD, fourBytes, 4, 42},
        {"REG_BINARY of eight bytes", REG_BINARY, eightBytes, 8, 75},
        {"REG_DWORD of eight bytes", REG_DWORD, eightBytes, 8, 75},
        {"REG_QWORD", REG_QWORD, eightBytes, 8, 75},
        {"REG_SZ \"42\"", REG_SZ, "42", 3, 75},
        {"REG_SZ of exactly four bytes", REG_SZ, "abc", 4, 75},
        {"REG_BINARY of four bytes", REG_BINARY, fourBytes, 4, 75},
        {"REG_DWORD_BIG_ENDIAN", REG_DWORD_BIG_ENDIAN, fourBytes, 4, 75},
        {"REG_DWORD of two bytes", REG_DWORD, fourBytes, 2, 75},
        {"REG_DWORD of no bytes", REG_DWORD, fourBytes, 0, 75},
        {"REG_DWORD -5", REG_DWORD, "\xfb\xff\xff\xff", 4, 0},
        {"REG_DWORD 151", REG_DWORD, "\x97\0\0", 4, 150},
        {"REG_DWORD 100000", REG_DWORD, "\xa0\x86\x01", 4, 150},
        {"REG_DWORD 0x80000000", REG_DWORD, "\0\0\0\x80", 4, 0},
        {"REG_DWORD 0xffffffff", REG_DWORD, "\xff\xff\xff\xff", 4, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        deleteStoredSettings();
        // YRes is stored before the value under test and Blue after it; both differ from their
        // defaults, so a load that gave up at the bad value would show.
        storeDword("YRes", 33);
        storeRaw("XRes", row.type, row.data, row.size);
        storeDword("Blue", 12);
        poisonSettings();
        loadSettings();
        expectValues({150, 150, 12, row.expected, 33, 75});
    }
}

TEST_F(SettingsRegistry, SaveWritesAllSixAndLeavesOtherValuesAlone) {
    storeString("Unrelated", "keep me");
    storeString("Red", "a string to be replaced");
    const std::int32_t values[SettingCount] = {0, 1, 2, 148, 149, 150};
    for (int i = 0; i < SettingCount; ++i) Settings[i].value = values[i];
    saveSettings();
    for (int i = 0; i < SettingCount; ++i) {
        const StoredValue stored = readStored(kStoredNames[i]);
        EXPECT_TRUE(stored.isDword(static_cast<DWORD>(values[i]))) << kStoredNames[i] << ": " << describe(stored);
    }
    const StoredValue unrelated = readStored("Unrelated");
    ASSERT_TRUE(unrelated.exists);
    EXPECT_EQ(unrelated.type, static_cast<DWORD>(REG_SZ));
    EXPECT_STREQ(reinterpret_cast<const char*>(unrelated.data.data()), "keep me");
    for (int i = 0; i < SettingCount; ++i) EXPECT_EQ(Settings[i].value, values[i]);
}

TEST_F(SettingsRegistry, SaveCreatesTheKeyWithAllSixEvenIfNothingChanged) {
    loadSettings();
    saveSettings();
    for (int i = 0; i < SettingCount; ++i) {
        const StoredValue stored = readStored(kStoredNames[i]);
        EXPECT_TRUE(stored.isDword(static_cast<DWORD>(kDefaults[i]))) << kStoredNames[i] << ": " << describe(stored);
    }
    poisonSettings();
    loadSettings();
    expectValues(kDefaults);
}

// A key under a volatile parent can only be volatile itself, so the save's
// non-volatile create fails in the real registry.
TEST_F(SettingsRegistry, FailedSaveShowsTheSystemTextOnceAndWritesNothing) {
    ASSERT_TRUE(makeSettingsKeyUncreatable());
    const std::int32_t values[SettingCount] = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < SettingCount; ++i) Settings[i].value = values[i];

    MessageBoxWatcher watcher("GetLastError");
    SetLastError(0);
    saveSettings();
    const std::vector<SeenMessageBox>& boxes = watcher.stop();

    char* expected = nullptr;
    ASSERT_NE(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
                             ERROR_CHILD_MUST_BE_VOLATILE, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                             reinterpret_cast<char*>(&expected), 0, nullptr),
              0u);
    ASSERT_EQ(boxes.size(), 1u);
    // The box control trims the text's trailing line break.
    std::string expectedText(expected);
    while (!expectedText.empty() && (expectedText.back() == '\n' || expectedText.back() == '\r')) expectedText.pop_back();
    std::string shownText = boxes[0].text;
    while (!shownText.empty() && (shownText.back() == '\n' || shownText.back() == '\r')) shownText.pop_back();
    EXPECT_EQ(shownText, expectedText);
    LocalFree(expected);
    EXPECT_FALSE(boxes[0].hasOwner);
    EXPECT_TRUE(boxes[0].hasOkButton);
    EXPECT_FALSE(boxes[0].hasCancelButton);
    EXPECT_FALSE(settingsKeyExists());
    for (int i = 0; i < SettingCount; ++i) EXPECT_EQ(Settings[i].value, values[i]);
}
