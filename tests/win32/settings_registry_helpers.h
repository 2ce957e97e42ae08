#pragma once
// The settings key of the current user, as the registry tests see and prepare it.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "faldune_product.h"

constexpr const char* kVendorKey = FALDUNE_VENDOR_KEY;
constexpr const char* kSettingsKeyPath = FALDUNE_SETTINGS_KEY;

// Every test starts from nothing stored at all: the vendor key is deleted whole,
// so that a key made volatile by an earlier test does not linger either.
inline void deleteStoredSettings() {
    RegDeleteTreeA(HKEY_CURRENT_USER, kVendorKey);
    RegDeleteKeyA(HKEY_CURRENT_USER, kVendorKey);
}

// Makes the vendor key volatile. A key under a volatile parent can only be
// volatile itself, so a save's non-volatile create then really fails.
inline bool makeSettingsKeyUncreatable() {
    HKEY vendor = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kVendorKey, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &vendor, nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(vendor);
    return true;
}

inline bool settingsKeyExists() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

inline void storeRaw(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

inline void storeDword(const char* name, DWORD value) { storeRaw(name, REG_DWORD, &value, sizeof value); }

inline void storeString(const char* name, const char* text) {
    storeRaw(name, REG_SZ, text, static_cast<DWORD>(strlen(text) + 1));
}

struct StoredValue {
    bool exists = false;
    DWORD type = REG_NONE;
    std::vector<unsigned char> data;

    bool isDword(DWORD expected) const {
        return exists && type == REG_DWORD && data.size() == 4 && *reinterpret_cast<const DWORD*>(data.data()) == expected;
    }
};

inline StoredValue readStored(const char* name) {
    StoredValue result;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return result;
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, &result.type, nullptr, &size) == ERROR_SUCCESS) {
        result.data.resize(size);
        result.exists = RegQueryValueExA(key, name, nullptr, &result.type, result.data.data(), &size) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return result;
}

inline std::string describe(const StoredValue& value) {
    if (!value.exists) return "(absent)";
    std::string text = "type " + std::to_string(value.type) + ", " + std::to_string(value.data.size()) + " bytes:";
    for (unsigned char byte : value.data) text += " " + std::to_string(byte);
    return text;
}
