// Runs a program and prints its whole exit code, for the end-to-end tests:
// wine's own exit status keeps only the low 8 bits (3010 reads 194).
//
//   exit_code.exe PROGRAM [ARGUMENTS...]
//
// The program's command line is this one's after its own name, as given.
// Prints "exit=N" (N in decimal) once the program has ended, and ends with 0;
// 1 if the program could not be started.
#include <windows.h>

#include <cstdio>

namespace {

// The command line after its first word (quoted or not) and the blanks after it.
char* afterFirstWord(char* line) {
    if (*line == '"') {
        ++line;
        while (*line && *line != '"') ++line;
        if (*line) ++line;
    } else {
        while (*line && *line != ' ' && *line != '\t') ++line;
    }
    while (*line == ' ' || *line == '\t') ++line;
    return line;
}

}  // namespace

int main() {
    char* command = afterFirstWord(GetCommandLineA());
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!*command || !CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "exit_code: cannot start '%s' (error %lu)\n", command,
                     static_cast<unsigned long>(GetLastError()));
        std::fflush(stderr);
        return 1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    std::printf("exit=%lu\n", static_cast<unsigned long>(code));
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 0);  // as the test programs do: no teardown to crash in
    return 0;
}
