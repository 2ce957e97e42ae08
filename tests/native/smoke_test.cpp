/*
 * Checks that settingRegistryName gives the registry names "Red" and "Colour" at those two
 * settings' indices.
 */
#include <gtest/gtest.h>

#include "settings/settings.h"

TEST(SettingsTable, NamesFollowTheFixedOrder) {
    EXPECT_STREQ(settingRegistryName[Red], "Red");
    EXPECT_STREQ(settingRegistryName[Colour], "Colour");
}
