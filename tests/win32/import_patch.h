#pragma once
// Swaps, for its lifetime, one function that this test program imports from a
// DLL for a stand-in of the same type, by rewriting the program's import
// address table entry. The saver's code is linked into the test program, so
// every call it makes to that function reaches the stand-in, which can record
// the call, change what it returns, or pass it on to original().
#include <windows.h>

#include <cstring>

class ImportPatch {
public:
    ImportPatch(const char* dll, const char* function, void* standIn) {
        HMODULE provider = GetModuleHandleA(dll);
        original_ = provider ? reinterpret_cast<void*>(GetProcAddress(provider, function)) : nullptr;
        slot_ = original_ ? findSlot(dll, original_) : nullptr;
        if (slot_) write(standIn);
    }
    ~ImportPatch() {
        if (slot_) write(original_);
    }
    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;

    // False when the program does not import the function: the patch does nothing.
    bool active() const { return slot_ != nullptr; }

    template <typename Function>
    Function original() const {
        return reinterpret_cast<Function>(original_);
    }

private:
    // The program's import table entry that holds `target`, among the entries for `dll`.
    static void** findSlot(const char* dll, void* target) {
        auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
        auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
        auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (imports.VirtualAddress == 0) return nullptr;
        for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name;
             ++entry) {
            if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), dll) != 0) continue;
            for (auto* thunk = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk); thunk->u1.Function;
                 ++thunk) {
                if (reinterpret_cast<void*>(thunk->u1.Function) == target) {
                    return reinterpret_cast<void**>(&thunk->u1.Function);
                }
            }
        }
        return nullptr;
    }

    void write(void* value) {
        DWORD previous = 0;
        VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &previous);
        *slot_ = value;
        VirtualProtect(slot_, sizeof *slot_, previous, &previous);
        FlushInstructionCache(GetCurrentProcess(), slot_, sizeof *slot_);
    }

    void* original_ = nullptr;
    void** slot_ = nullptr;
};
