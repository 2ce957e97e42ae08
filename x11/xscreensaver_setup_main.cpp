// faldune-xscreensaver-setup: adds Faldune to the hacks XScreenSaver runs, in
// ~/.xscreensaver, or takes it out again (--remove). The new file is written
// beside the old one and takes its place only while the file there is still
// the one read, so a reader sees the old file or the new one, never a part,
// and a writer that does not lock (xscreensaver-settings renames its own new
// file over the old) loses nothing; runs of this helper wait for each other; a
// file it cannot read, parse or write stays as it was, with one line saying why.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pwd.h>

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

// Whether two looks at a path found the same file, unchanged: a file renamed
// over it is another inode (ours stays open, so its number is not reused), and
// one written in place has another size or time.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Whether the target is still the file read, with the text read: the times
// move in steps of a clock tick, so a write in place within one tick that
// keeps the size shows only in the bytes.
bool stillAsRead(const ConfigFile& config, const std::string& read) {
    struct stat now;
    if (stat(config.target.c_str(), &now) != 0 || !sameFile(now, config.status)) return false;
    const int fd = open(config.target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    std::string text, ignored;
    const bool same = readAll(fd, &text, &ignored) && text == read;
    close(fd);
    return same;
}

bool sameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Puts `temporary` (the file `ours`) at the target if the file there is the
// one read. Exchanged rather than renamed over, the file that comes out is
// known: when it is not the one read (another's rename came just after the
// check), it goes back and ours comes out again, to be dropped; should a third
// file have taken the place in that instant, that one, the newest, stays.
// Without the exchange (a file system that lacks it), a plain rename after the check.
Replaced putInPlace(const ConfigFile& config, const std::string& temporary, const struct stat& ours,
                    const std::string& read, std::string* error) {
    if (!stillAsRead(config, read)) return Replaced::LostRace;
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, config.target.c_str(), RENAME_EXCHANGE) != 0) {
        if ((errno == EINVAL || errno == ENOSYS) && rename(temporary.c_str(), config.target.c_str()) == 0)
            return Replaced::Done;
        return *error = because("cannot put the new file in its place"), Replaced::Failed;
    }
    struct stat out;
    if (lstat(temporary.c_str(), &out) == 0 && sameInode(out, config.status)) {
        unlink(temporary.c_str());  // the old file, which nobody changed
        return Replaced::Done;
    }
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, config.target.c_str(), RENAME_EXCHANGE) == 0 &&
        lstat(temporary.c_str(), &out) == 0 && !sameInode(out, ours))
        rename(temporary.c_str(), config.target.c_str());
    return Replaced::LostRace;
}

// Writes `text` to a new file beside the target and puts it in the target's
// place: over it when it exists and is still as `read` (keeping its mode and
// owner), or under a name that must still be free, so that a file another run
// made meanwhile is kept. A signal that arrives in between waits until the new
// file is in place or removed.
Replaced replace(const ConfigFile& config, const std::string& text, const std::string& read, std::string* error) {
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
            struct stat ours;
            result = fstat(fd, &ours) == 0 ? putInPlace(config, temporary, ours, read, error) : Replaced::Failed;
            if (result == Replaced::Failed && error->empty()) *error = because("cannot look at the new file");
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

// Who owns a file, by name where the system knows it.
std::string userName(uid_t uid) {
    const passwd* user = getpwuid(uid);
    return user ? user->pw_name : "user " + std::to_string(uid);
}

// Why this user cannot change the file in place of its owner, or "".
std::string whyNotWritable(const ConfigFile& config) {
    if (geteuid() != 0 && config.status.st_uid != geteuid()) {
        return "it belongs to " + userName(config.status.st_uid) + ", not to " + userName(geteuid()) +
               ", who runs this: its owner can change it, or hand it over with chown " + userName(geteuid()) + " " +
               config.shown;
    }
    if ((config.status.st_mode & 0222) == 0 || access(config.target.c_str(), W_OK) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(config.status.st_mode & 07777));
        return std::string("it is read-only (mode ") + mode + "): chmod u+w makes it writable";
    }
    return "";
}

enum class Mode { Add, Remove };

void settingsGuiNote(Mode mode) {
    if (!settingsGuiRuns()) return;
    if (mode == Mode::Add)
        std::printf("xscreensaver-settings is open: close it and open it again to see Faldune. A change made "
                    "in it before then writes its own list back, without Faldune.\n");
    else
        std::printf("xscreensaver-settings is open: close it and open it again. A change made in it before then "
                    "writes its own list back, with Faldune.\n");
}

// What the file now says, in one line (or two, when the line endings changed).
void report(const ConfigFile& config, const ListEdit& edit) {
    const char* path = config.shown.c_str();
    switch (edit.outcome) {
        case ListEditOutcome::Added:
            std::printf("Added Faldune to %s; XScreenSaver reads it again by itself. Pick it in xscreensaver-settings.\n",
                        path);
            break;
        case ListEditOutcome::AlreadyListed:
            std::printf("Faldune is already on XScreenSaver's list of programs; pick it in xscreensaver-settings.\n");
            break;
        case ListEditOutcome::ListedDisabled:
            std::printf("Faldune is in %s, but disabled, so XScreenSaver does not run it. To enable it, tick it in "
                        "xscreensaver-settings, or delete the \"-\" before its entry in the programs: list.\n",
                        path);
            break;
        case ListEditOutcome::Removed:
            std::printf("Took Faldune out of %s; XScreenSaver reads it again by itself.\n", path);
            break;
        case ListEditOutcome::NotListed:
            std::printf("Faldune is not in %s; nothing was changed.\n", path);
            break;
        case ListEditOutcome::Unparsable:
            break;
    }
    if (edit.lineEndingsChanged)
        std::printf("Its lines ended in CR LF, with which XScreenSaver reads no programs: list from it and runs its "
                    "built-in one; they now end in LF, and it reads the list.\n");
}

int change(ConfigFile& config, Mode mode) {
    const std::string list = mode == Mode::Add ? systemList() : "";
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
            // Our new file takes this one's mode and owner: a file its owner may not write stays unwritten.
            error = whyNotWritable(config);
            if (error.empty()) readAll(fd, &text, &error);
            if (!error.empty()) {
                close(fd);
                return failed(config.shown, error);
            }
        }
        if (mode == Mode::Remove && !config.exists) {
            std::printf("Faldune is not in %s: there is no such file.\n", config.shown.c_str());
            return 0;
        }
        const ListEdit edit = mode == Mode::Add ? addFalduneToPrograms(text, list) : removeFalduneFromPrograms(text);
        if (edit.outcome == ListEditOutcome::Unparsable) {
            if (fd >= 0) close(fd);
            return failed(config.shown, edit.reason);
        }
        if (!edit.write) {
            if (fd >= 0) close(fd);
            report(config, edit);
            return 0;
        }
        const Replaced replaced = replace(config, edit.text, text, &error);
        if (fd >= 0) close(fd);  // the lock ends only once the new file is in place
        if (replaced == Replaced::LostRace) continue;  // another wrote the file meanwhile: read it again
        if (replaced == Replaced::Failed) return failed(config.shown, error);
        report(config, edit);
        settingsGuiNote(mode);
        return 0;
    }
    return failed(config.shown, "it keeps being replaced while this runs");
}

}  // namespace

int main(int argc, char** argv) {
    const char* home = std::getenv("HOME");
    const char* shownHome = home && *home ? home : "$HOME";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: %s [--remove]\n"
                    "Adds Faldune to the programs XScreenSaver runs, in %s/.xscreensaver;\n"
                    "with --remove, takes it out again.\n",
                    kProgram, shownHome);
        return 0;
    }
    const bool remove = argc == 2 && std::strcmp(argv[1], "--remove") == 0;
    if (argc > 2 || (argc == 2 && !remove)) {
        std::fprintf(stderr, "usage: %s [--remove]   (see %s --help)\n", kProgram, kProgram);
        return kExitFailed;
    }
    if (!home || !*home) {
        std::fprintf(stderr, "%s: HOME is not set, so there is no ~/.xscreensaver to change\n", kProgram);
        return kExitFailed;
    }
    ConfigFile config;
    config.shown = std::string(home) + "/.xscreensaver";
    return change(config, remove ? Mode::Remove : Mode::Add);
}
