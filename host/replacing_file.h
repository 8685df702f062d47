#pragma once
// The one way a Linux program here replaces a file: whole or not at all.
#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <string>

// A file that replaces `path` whole or not at all. It is written under a
// unique name created exclusively in the same folder (mkstemp: never an
// existing file or link), then flushed, synced, renamed over `path`, and the
// folder synced so that the rename lasts too. The temporary file is removed
// on every failure: an error, destruction before commit, and SIGHUP, SIGINT,
// SIGQUIT or SIGTERM while it exists (the signal then ends the process as it
// would have; one ignored by whoever started the process stays ignored).
// While it is open SIGXFSZ is ignored, so a file-size limit is an error of
// the write (EFBIG), not the end of the process. One at a time.
class ReplacingFile {
  public:
    // What the new file gets. The default: the mode a newly created file
    // gets under the umask (0666 less it), and the process's owner.
    struct Ownership {
        mode_t mode;
        uid_t owner;
        gid_t group;
        Ownership();
    };

    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    // Creates the temporary file with `ownership`; false with a message
    // naming `path` (an owner not given is refused by the system unless the
    // process may give files away).
    bool open(const std::string& path, std::string& error,
              const Ownership& ownership = Ownership());
    std::FILE* stream() const { return file; }
    // The message of the stream's first failed write, or "" while none failed.
    std::string writeFailure() const;
    // Flushes, syncs, closes and renames; false with a message naming `path`
    // (the temporary file is gone and `path` untouched either way).
    bool commit(std::string& error);
    // Removes the temporary file; `path` stays as it was.
    void discard();

  private:
    static ssize_t writeOut(void* self, const char* data, std::size_t size);
    static int closeOut(void* self);

    std::string target;
    std::FILE* file = nullptr;
    int fd = -1;
    int writeErrno = 0;   // why the first failed write failed
    bool owning = false;  // the pending temporary file is this one's
};

// The folder the file at `path` lies in, where its replacement is made: "."
// for a bare name.
std::string folderOf(const std::string& path);

// `path` replaced by `text`, or left as it was with `error` set.
bool replaceFile(const std::string& path, const std::string& text, std::string& error,
                 const ReplacingFile::Ownership& ownership = ReplacingFile::Ownership());
