#pragma once

#include <cstdio>
#include <string>

// A file that replaces `path` whole or not at all. It is written under a
// unique name created exclusively in the same folder (never an existing
// file or link), then flushed, synced and renamed over `path`. The
// temporary file is removed on every failure: an error, destruction before
// commit, and SIGHUP, SIGINT, SIGQUIT or SIGTERM while it exists (the signal
// then ends the process as it would have). While it is open SIGXFSZ is
// ignored, so a file-size limit is an error of the write. One at a time.
class ReplacingFile {
  public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    // Creates the temporary file; false with a message naming `path`.
    bool open(const std::string& path, std::string& error);
    std::FILE* stream() const { return file; }
    // Flushes, syncs, closes and renames; false with a message naming `path`
    // (the temporary file is gone and `path` untouched either way).
    bool commit(std::string& error);
    // Removes the temporary file; `path` stays as it was.
    void discard();

  private:
    std::string target;
    std::FILE* file = nullptr;
    bool owning = false;  // the pending temporary file is this one's
};
