/*
 * Loads the description string from the program's own resources and compares its text.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include "resources/resource_ids.h"

TEST(Resources, DescriptionStringIsTheProgramName) {
    char text[64] = {};
    ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), IDS_DESCRIPTION, text, sizeof text), 0);
    EXPECT_STREQ(text, "Faldune");
}
