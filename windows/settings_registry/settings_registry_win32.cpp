// The settings' registry storage: six REG_DWORD values under one key of the
// current user.
#include <windows.h>

#include "settings_registry/settings_registry_win32.h"

#include "faldune_product.h"

static_assert(REG_DWORD == kRegistryTypeDword, "the pure check must know the real type code");

namespace {

const char kSettingsKey[] = FALDUNE_SETTINGS_KEY;

std::int32_t readSetting(HKEY key, int entry) {
    unsigned char bytes[4] = {};
    DWORD type = REG_NONE;
    DWORD size = sizeof bytes;
    const bool succeeded =
        key && RegQueryValueExA(key, settingTable[entry].registryName, nullptr, &type, bytes, &size) == ERROR_SUCCESS;
    return settingFromQuery(succeeded, type, size, bytes, settingTable[entry].defaultValue);
}

// Shows the system's text for the last-error code in an ownerless box.
void reportLastError() {
    char* text = nullptr;
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, GetLastError(),
                   MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&text), 0, nullptr);
    MessageBoxA(nullptr, text ? text : "", "GetLastError", MB_ICONINFORMATION | MB_OK);
    LocalFree(text);
}

}  // namespace

void loadSettings() {
    for (int i = 0; i < SettingCount; ++i) Settings[i].knobOffsetY = settingTable[i].knobOffsetY;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) key = nullptr;
    for (int i = 0; i < SettingCount; ++i) Settings[i].value = readSetting(key, i);
    if (key) RegCloseKey(key);
}

void saveSettings() {
    HKEY key = nullptr;
    char noClass[] = "";
    const LONG result = RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, noClass, REG_OPTION_NON_VOLATILE,
                                        KEY_WRITE, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS) {
        // The registry returns its error rather than setting the thread's
        // last-error code; set it, so the box names this failure.
        SetLastError(static_cast<DWORD>(result));
        reportLastError();
        return;
    }
    for (int i = 0; i < SettingCount; ++i) {
        const DWORD bits = static_cast<DWORD>(Settings[i].value);
        const BYTE* data = reinterpret_cast<const BYTE*>(&bits);
        RegSetValueExA(key, settingTable[i].registryName, 0, REG_DWORD, data, sizeof bits);
    }
    RegCloseKey(key);
}
