#include "host/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "core/argument_text.h"

namespace {

const int endingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
constexpr int endingCount = sizeof(endingSignals) / sizeof(endingSignals[0]);

// What the signal handler removes; changed only with the signals blocked.
char* volatile pendingName = nullptr;
struct sigaction previousEnding[endingCount];
struct sigaction previousFileSize;

void removePendingAndDie(int signal) {
    if (pendingName != nullptr) unlink(pendingName);
    // SA_RESETHAND restored the default action (the signal was not ignored,
    // or this handler would not be installed); the re-raised signal is held
    // until the handler returns and then ends the process.
    raise(signal);
}

sigset_t blockEnding() {
    sigset_t ending;
    sigset_t previous;
    sigemptyset(&ending);
    for (int s : endingSignals) sigaddset(&ending, s);
    sigprocmask(SIG_BLOCK, &ending, &previous);
    return previous;
}

void restoreMask(const sigset_t& mask) {
    sigprocmask(SIG_SETMASK, &mask, nullptr);
}

void installHandlers() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = removePendingAndDie;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < endingCount; ++i) {
        sigaction(endingSignals[i], nullptr, &previousEnding[i]);
        // A signal ignored by whoever started us (nohup) stays ignored.
        if (previousEnding[i].sa_handler != SIG_IGN) {
            sigaction(endingSignals[i], &action, nullptr);
        }
    }
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &previousFileSize);
}

void restoreHandlers() {
    for (int i = 0; i < endingCount; ++i) sigaction(endingSignals[i], &previousEnding[i], nullptr);
    sigaction(SIGXFSZ, &previousFileSize, nullptr);
}

std::string failure(const std::string& path, int error) {
    return "cannot write " + shownArgument(path) + ": " + std::strerror(error);
}

// The rename is lasting only once the folder is on disk. A folder that
// cannot be synced (some file systems refuse) leaves it to the system: the
// file is replaced whatever this says.
void syncFolder(const std::string& path) {
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    fsync(folder);
    close(folder);
}

}  // namespace

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

ReplacingFile::Ownership::Ownership() : owner(geteuid()), group(getegid()) {
    const mode_t creationMask = umask(0);
    umask(creationMask);
    mode = 0666 & ~creationMask;
}

// The stream writes through these, so that a failed write keeps its errno
// (EFBIG, ENOSPC) for the message, which stdio's error flag alone loses.
ssize_t ReplacingFile::writeOut(void* self, const char* data, std::size_t size) {
    ReplacingFile& out = *static_cast<ReplacingFile*>(self);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = write(out.fd, data + done, size - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            if (out.writeErrno == 0) out.writeErrno = wrote < 0 ? errno : EIO;
            return -1;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return static_cast<ssize_t>(done);
}

int ReplacingFile::closeOut(void* self) {
    ReplacingFile& out = *static_cast<ReplacingFile*>(self);
    const int closed = close(out.fd);
    out.fd = -1;
    return closed;
}

std::string ReplacingFile::writeFailure() const {
    return writeErrno != 0 ? failure(target, writeErrno) : "";
}

ReplacingFile::~ReplacingFile() {
    discard();
}

bool ReplacingFile::open(const std::string& path, std::string& error, const Ownership& ownership) {
    if (file != nullptr || pendingName != nullptr) {
        error = failure(path, EBUSY);
        return false;
    }
    // A short fixed name: the target's own may already be as long as names go.
    std::string pattern = folderOf(path) + "/.orbivane-XXXXXX";
    char* name = strdup(pattern.c_str());
    if (name == nullptr) {
        error = failure(path, ENOMEM);
        return false;
    }
    const sigset_t mask = blockEnding();
    installHandlers();
    fd = mkstemp(name);
    if (fd < 0) {
        const int reason = errno;
        restoreHandlers();
        restoreMask(mask);
        std::free(name);
        error = failure(path, reason);
        return false;
    }
    pendingName = name;
    owning = true;
    restoreMask(mask);

    // The owner first: giving a file away clears its set-id bits.
    bool ready = true;
    if (ownership.owner != geteuid() || ownership.group != getegid())
        ready = fchown(fd, ownership.owner, ownership.group) == 0;
    ready = ready && fchmod(fd, ownership.mode) == 0;
    writeErrno = 0;
    const cookie_io_functions_t calls = {nullptr, writeOut, nullptr, closeOut};
    std::FILE* stream = ready ? fopencookie(this, "w", calls) : nullptr;
    if (stream == nullptr) {
        const int reason = errno;
        close(fd);
        fd = -1;
        discard();
        error = failure(path, reason);
        return false;
    }
    file = stream;
    target = path;
    return true;
}

bool ReplacingFile::commit(std::string& error) {
    if (file == nullptr) {
        error = failure(target, EBADF);
        return false;
    }
    int reason = 0;
    if (std::fflush(file) != 0 || std::ferror(file) != 0) reason = writeErrno ? writeErrno : EIO;
    if (reason == 0 && fsync(fd) != 0) reason = errno;
    if (std::fclose(file) != 0 && reason == 0) reason = errno;
    file = nullptr;
    if (reason == 0) {
        const sigset_t mask = blockEnding();
        if (std::rename(pendingName, target.c_str()) == 0) {
            std::free(pendingName);
            pendingName = nullptr;
            owning = false;
            restoreHandlers();
            restoreMask(mask);
            syncFolder(target);
            return true;
        }
        reason = errno;
        restoreMask(mask);
    }
    discard();
    error = failure(target, reason);
    return false;
}

void ReplacingFile::discard() {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
    if (!owning) return;
    const sigset_t mask = blockEnding();
    unlink(pendingName);
    std::free(pendingName);
    pendingName = nullptr;
    owning = false;
    restoreHandlers();
    restoreMask(mask);
}

bool replaceFile(const std::string& path, const std::string& text, std::string& error,
                 const ReplacingFile::Ownership& ownership) {
    ReplacingFile out;
    if (!out.open(path, error, ownership)) return false;
    std::fwrite(text.data(), 1, text.size(), out.stream());
    return out.commit(error);
}
