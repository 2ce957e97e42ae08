// Reads and writes the file operations Windows carries out at the next restart
// (HKLM\SYSTEM\CurrentControlSet\Control\Session Manager, value
// PendingFileRenameOperations), for the end-to-end tests: `wine reg` can write
// neither the empty strings a queued deletion holds nor a malformed value.
//
//   pending_renames.exe show
//       prints "type=N" and then every string of the value's data, one a line,
//       as stored: a list written by MoveFileEx ends with the empty string that
//       closes it; data that does not end in a NUL ends with a line
//       "(unterminated) REST". Prints "absent" when there is no value.
//   pending_renames.exe set [/type:N] [/unterminated] [/others:N] STRING...
//       writes the strings, each followed by a NUL, then the NUL that ends the
//       list (none with /unterminated); REG_MULTI_SZ unless /type: says otherwise.
//       /others:N puts N deletions of another program's files first
//       (\??\C:\windows\temp\other-program-1.tmp, ...).
//   pending_renames.exe queue PATH [WATCHED DELAY_MS]
//       queues the deletion of PATH as any program does (MoveFileEx); given
//       WATCHED, first waits (a minute at most) until that file exists, then
//       DELAY_MS milliseconds more.
//   pending_renames.exe short PATH
//       prints the short (8.3) form of an existing PATH.
//   pending_renames.exe deny-write [WATCHED]
//       lets no one change the key's values from now on (its security
//       descriptor); given WATCHED, once that file exists.
//
// Exit code 0, or 1 with a message when the registry or file call fails.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

const wchar_t kKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
const wchar_t kValue[] = L"PendingFileRenameOperations";

void printUtf8(const std::wstring& text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size, nullptr, nullptr);
    std::printf("%s\n", bytes.c_str());
}

int failed(const char* what, LONG error) {
    std::fprintf(stderr, "pending_renames: %s failed (error %ld)\n", what, static_cast<long>(error));
    return 1;
}

// Waits until WATCHED exists (a minute at most), then DELAY_MS more: some step
// of another program that this one acts in the middle of.
bool waitFor(const wchar_t* watched, DWORD delayMs) {
    const DWORD start = GetTickCount();
    while (GetFileAttributesW(watched) == INVALID_FILE_ATTRIBUTES) {
        if (GetTickCount() - start >= 60000) {
            std::fprintf(stderr, "pending_renames: the watched file did not appear\n");
            return false;
        }
        Sleep(1);
    }
    Sleep(delayMs);
    return true;
}

int show(HKEY key) {
    DWORD type = 0;
    DWORD size = 0;
    LONG error = RegQueryValueExW(key, kValue, nullptr, &type, nullptr, &size);
    if (error == ERROR_FILE_NOT_FOUND) {
        std::printf("absent\n");
        return 0;
    }
    if (error != ERROR_SUCCESS) return failed("RegQueryValueEx", error);
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    error = RegQueryValueExW(key, kValue, nullptr, &type, reinterpret_cast<BYTE*>(&data[0]), &size);
    if (error != ERROR_SUCCESS) return failed("RegQueryValueEx", error);
    data.resize(size / sizeof(wchar_t));
    std::printf("type=%lu\n", static_cast<unsigned long>(type));
    size_t start = 0;
    for (size_t end; (end = data.find(L'\0', start)) != std::wstring::npos; start = end + 1)
        printUtf8(data.substr(start, end - start));
    if (start < data.size()) printUtf8(L"(unterminated) " + data.substr(start));
    return 0;
}

int set(HKEY key, int argc, wchar_t** argv) {
    DWORD type = REG_MULTI_SZ;
    bool terminated = true;
    std::wstring data;
    for (int i = 0; i < argc; ++i) {
        if (std::wcsncmp(argv[i], L"/type:", 6) == 0) {
            type = static_cast<DWORD>(std::wcstoul(argv[i] + 6, nullptr, 10));
        } else if (std::wcscmp(argv[i], L"/unterminated") == 0) {
            terminated = false;
        } else if (std::wcsncmp(argv[i], L"/others:", 8) == 0) {
            unsigned long count = std::wcstoul(argv[i] + 8, nullptr, 10);
            for (unsigned long n = 1; n <= count; ++n) {
                data += L"\\??\\C:\\windows\\temp\\other-program-" + std::to_wstring(n) + L".tmp";
                data += L'\0';
                data += L'\0';
            }
        } else {
            data += argv[i];
            data += L'\0';
        }
    }
    if (terminated) data += L'\0';
    LONG error = RegSetValueExW(key, kValue, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                static_cast<DWORD>(data.size() * sizeof(wchar_t)));
    return error == ERROR_SUCCESS ? 0 : failed("RegSetValueEx", error);
}

int denyWrite(HKEY key) {
    // Everyone may read the key and nothing else; the owner may still change this.
    SECURITY_DESCRIPTOR descriptor;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
    char aclBuffer[256];
    PACL acl = reinterpret_cast<PACL>(aclBuffer);
    InitializeAcl(acl, sizeof aclBuffer, ACL_REVISION);
    AddAccessAllowedAce(acl, ACL_REVISION, KEY_READ, everyone);
    SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE);
    LONG error = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor);
    FreeSid(everyone);
    return error == ERROR_SUCCESS ? 0 : failed("RegSetKeySecurity", error);
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2) {
        std::fprintf(stderr, "usage: pending_renames show | set [/type:N] [/unterminated] [/others:N] STRING... | queue PATH [WATCHED DELAY_MS] | short PATH | deny-write [WATCHED]\n");
        return 1;
    }
    std::wstring command = argv[1];
    if (command == L"queue" && (argc == 3 || argc == 5)) {
        if (argc == 5 && !waitFor(argv[3], static_cast<DWORD>(std::wcstoul(argv[4], nullptr, 10)))) return 1;
        if (MoveFileExW(argv[2], nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) return 0;
        return failed("MoveFileEx", static_cast<LONG>(GetLastError()));
    }
    if (command == L"short" && argc == 3) {
        wchar_t shortPath[MAX_PATH];
        DWORD length = GetShortPathNameW(argv[2], shortPath, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return failed("GetShortPathName", static_cast<LONG>(GetLastError()));
        printUtf8(shortPath);
        return 0;
    }
    REGSAM access = command == L"show" ? KEY_QUERY_VALUE : command == L"deny-write" ? WRITE_DAC : KEY_SET_VALUE;
    HKEY key = nullptr;
    LONG error = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, access, &key);
    if (error != ERROR_SUCCESS) return failed("RegOpenKeyEx", error);
    if (command == L"show") return show(key);
    if (command == L"set") return set(key, argc - 2, argv + 2);
    if (command == L"deny-write" && (argc == 2 || waitFor(argv[2], 0))) return denyWrite(key);
    std::fprintf(stderr, "pending_renames: unknown command\n");
    return 1;
}
