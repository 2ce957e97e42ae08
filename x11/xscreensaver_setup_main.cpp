// faldune-xscreensaver-setup: adds Faldune to the hacks XScreenSaver runs, in
// ~/.xscreensaver. The new file is written beside the old one and renamed over
// it, so a reader sees the old file or the new one, never a part; runs of this
// helper wait for each other; a file it cannot read, parse or write stays as it
// was, with one line saying why.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>  // renameat2
#include <cstdlib>
#include <cstring>
#include <string>

#include "x11/programs_list.h"

namespace {

constexpr char kProgram[] = "faldune-xscreensaver-setup";
constexpr char kAppDefaults[] = "/etc/X11/app-defaults/XScreenSaver";
constexpr int kExitFailed = 1;
// ~/.xscreensaver is a few kilobytes; anything this large is not one.
constexpr off_t kLargestFile = 16 * 1024 * 1024;
// Another run replacing the file between our open and our lock sends us round
// again; this many rounds means something else keeps replacing it.
constexpr int kLockRounds = 1000;

// Where the settings are, as the user knows the path, and the file really written.
struct ConfigFile {
    std::string shown;
    std::string target;  // the symbolic link's target, if it is one
    bool exists = false;
    struct stat status = {};
};

int failed(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "%s: %s: %s; nothing was changed\n", kProgram, path.c_str(), reason.c_str());
    return kExitFailed;
}

std::string because(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows a symbolic link to the file it names; the file itself may not exist yet.
bool locate(ConfigFile* config, std::string* error) {
    struct stat link;
    if (lstat(config->shown.c_str(), &link) != 0) {
        if (errno != ENOENT) return *error = because("cannot look at it"), false;
        config->target = config->shown;
        return true;
    }
    if (S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (!realpath(config->shown.c_str(), resolved)) {
            if (errno != ENOENT) return *error = because("cannot follow its symbolic link"), false;
            char named[PATH_MAX] = "";
            const ssize_t length = readlink(config->shown.c_str(), named, sizeof named - 1);
            if (length > 0) named[length] = '\0';
            *error = std::string("it is a symbolic link to ") + named + ", which does not exist";
            return false;
        }
        config->target = resolved;
    } else {
        config->target = config->shown;
    }
    if (stat(config->target.c_str(), &config->status) != 0) return *error = because("cannot look at it"), false;
    if (S_ISDIR(config->status.st_mode)) return *error = "it is a directory", false;
    if (!S_ISREG(config->status.st_mode)) return *error = "it is not a regular file", false;
    config->exists = true;
    return true;
}

bool readAll(int fd, std::string* text, std::string* error) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return *error = because("cannot read it"), false;
        if (got == 0) return true;
        text->append(buffer, static_cast<std::size_t>(got));
        if (static_cast<off_t>(text->size()) > kLargestFile) return *error = "it is too large to be a settings file", false;
    }
}

// Opens and locks the file as it stands at its path. Another run renames its
// new file over ours while we wait for the lock: then the file we locked is
// no longer the one there, and we lock the new one instead.
int openLocked(ConfigFile* config, std::string* error) {
    for (int round = 0; round < kLockRounds; ++round) {
        const int fd = open(config->target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) {
                config->exists = false;
                return -1;
            }
            *error = because("cannot read it");
            return -1;
        }
        int locked;
        while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (locked != 0) {
            *error = because("cannot lock it");
            close(fd);
            return -1;
        }
        struct stat opened, now;
        if (fstat(fd, &opened) == 0 && stat(config->target.c_str(), &now) == 0 && opened.st_dev == now.st_dev &&
            opened.st_ino == now.st_ino) {
            if (!S_ISREG(now.st_mode)) {
                *error = "it is not a regular file";
                close(fd);
                return -1;
            }
            config->status = now;
            config->exists = true;
            return fd;
        }
        close(fd);
    }
    *error = "it keeps being replaced while this runs";
    return -1;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

enum class Replaced { Done, Failed, LostRace };

// Writes `text` to a new file beside the target and puts it in the target's
// place: over it when it exists (keeping its mode and owner), or under a name
// that must still be free, so that a file another run made meanwhile is kept. A signal that arrives in
// between waits until the new file is in place or removed.
Replaced replace(const ConfigFile& config, const std::string& text, std::string* error) {
    sigset_t stops, previous;
    sigemptyset(&stops);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&stops, signal);
    sigprocmask(SIG_BLOCK, &stops, &previous);

    const std::string directory = directoryOf(config.target);
    std::string temporary = directory + "/." + baseNameOf(config.target) + ".faldune-setup.XXXXXX";
    Replaced result = Replaced::Failed;
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0) {
        *error = because(("cannot make a new file in " + directory).c_str());
    } else {
        mode_t mode;
        if (config.exists) {
            mode = config.status.st_mode & 07777;
        } else {
            const mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
        }
        const bool ownerKept = !config.exists ||
                               (config.status.st_uid == geteuid() && config.status.st_gid == getegid()) ||
                               fchown(fd, config.status.st_uid, config.status.st_gid) == 0;
        if (!ownerKept) {
            *error = because("cannot give the new file the same owner");
        } else if (!writeAll(fd, text) || fchmod(fd, mode) != 0 || fsync(fd) != 0) {
            *error = because("cannot write the new file");
        } else if (config.exists) {
            if (rename(temporary.c_str(), config.target.c_str()) == 0)
                result = Replaced::Done;
            else
                *error = because("cannot put the new file in its place");
        } else if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, config.target.c_str(), RENAME_NOREPLACE) == 0 ||
                   (errno == EINVAL && link(temporary.c_str(), config.target.c_str()) == 0)) {
            result = Replaced::Done;
        } else if (errno == EEXIST) {
            result = Replaced::LostRace;
        } else {
            *error = because("cannot put the new file in its place");
        }
        close(fd);
        if (result != Replaced::Done || !config.exists) unlink(temporary.c_str());
        if (result == Replaced::Done) {
            const int directoryFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (directoryFd >= 0) {
                fsync(directoryFd);
                close(directoryFd);
            }
        }
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return result;
}

std::string systemList() {
    std::string text, ignored;
    const int fd = open(kAppDefaults, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return programsFromAppDefaults("");
    readAll(fd, &text, &ignored);
    close(fd);
    return programsFromAppDefaults(text);
}

// Whether this user runs the settings GUI, which holds the list it read at its
// start and writes it back at its next change.
bool settingsGuiRuns() {
    DIR* processes = opendir("/proc");
    if (!processes) return false;
    bool found = false;
    while (const dirent* entry = readdir(processes)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        const std::string process = std::string("/proc/") + entry->d_name;
        struct stat owner;
        if (stat(process.c_str(), &owner) != 0 || owner.st_uid != getuid()) continue;
        char command[4096] = "";
        const int fd = open((process + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        const ssize_t got = read(fd, command, sizeof command - 1);
        close(fd);
        if (got <= 0) continue;
        command[got] = '\0';  // argv[0] ends at the first NUL
        const std::string name = baseNameOf(command);
        if (name == "xscreensaver-settings" || name == "xscreensaver-demo") found = true;
    }
    closedir(processes);
    return found;
}

int addFaldune(ConfigFile& config) {
    const std::string list = systemList();
    for (int round = 0; round < kLockRounds; ++round) {
        std::string error;
        if (!locate(&config, &error)) return failed(config.shown, error);
        std::string text;
        int fd = -1;
        if (config.exists) {
            fd = openLocked(&config, &error);
            if (fd < 0 && !error.empty()) return failed(config.shown, error);
        }
        if (fd >= 0) {
            // Our new file takes this one's mode: a file its owner may not write stays unwritten.
            if ((config.status.st_mode & 0222) == 0 || access(config.target.c_str(), W_OK) != 0) {
                close(fd);
                return failed(config.shown, "it is read-only");
            }
            const bool read = readAll(fd, &text, &error);
            if (!read) {
                close(fd);
                return failed(config.shown, error);
            }
        }
        const ListEdit edit = addFalduneToPrograms(text, list);
        if (edit.outcome == ListEditOutcome::Unparsable) {
            if (fd >= 0) close(fd);
            return failed(config.shown, edit.reason);
        }
        if (edit.outcome == ListEditOutcome::AlreadyListed) {
            if (fd >= 0) close(fd);
            std::printf("Faldune is already in %s\n", config.shown.c_str());
            return 0;
        }
        const Replaced replaced = replace(config, edit.text, &error);
        if (fd >= 0) close(fd);  // the lock ends only once the new file is in place
        if (replaced == Replaced::LostRace) continue;  // another run made the file: read that one
        if (replaced == Replaced::Failed) return failed(config.shown, error);
        std::printf("Added Faldune to %s; XScreenSaver reads it again by itself. Pick it in xscreensaver-settings.\n",
                    config.shown.c_str());
        if (settingsGuiRuns())
            std::printf("xscreensaver-settings is open: close it and open it again to see Faldune. A change made "
                        "in it before then writes its own list back, without Faldune.\n");
        return 0;
    }
    return failed(config.shown, "it keeps being replaced while this runs");
}

}  // namespace

int main(int argc, char** argv) {
    const char* home = std::getenv("HOME");
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: %s\nAdds Faldune to the programs XScreenSaver runs, in %s/.xscreensaver.\n", kProgram,
                    home && *home ? home : "$HOME");
        return 0;
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: %s   (see %s --help)\n", kProgram, kProgram);
        return kExitFailed;
    }
    if (!home || !*home) {
        std::fprintf(stderr, "%s: HOME is not set, so there is no ~/.xscreensaver to change\n", kProgram);
        return kExitFailed;
    }
    ConfigFile config;
    config.shown = std::string(home) + "/.xscreensaver";
    return addFaldune(config);
}
