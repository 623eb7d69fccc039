// Whole-file access for the settings file. Replace is atomic: readers see the old content or
// the new one, never a mixture, also when the process dies half-way.
#pragma once

#include <string>
#include <utility>

namespace quillo {

// What a read found. A file that is missing reads as empty; one that exists but cannot be
// read (shared without read access, too large, a failing device) is told apart, so that the
// program never replaces content it could not see. A file that another program holds open
// without sharing it for reading (a scanner, a sync client) is Held: it usually reads again a
// moment later.
struct FileRead {
    enum class Status { Read, Missing, Unreadable, Held };
    Status status = Status::Missing;
    std::string bytes;  // the file's bytes when read

    static FileRead Of(std::string bytes) { return {Status::Read, std::move(bytes)}; }
    static FileRead Missing() { return {Status::Missing, {}}; }
    static FileRead Unreadable() { return {Status::Unreadable, {}}; }
    static FileRead Held() { return {Status::Held, {}}; }
};

class FileStore {
public:
    virtual ~FileStore() = default;
    virtual FileRead Read(const std::string& path) = 0;
    // Writes a temporary file beside `path`, flushes it and puts it in the place of `path`,
    // keeping what the system keeps of a replaced file (its attributes, its security, a link
    // leading to it). False when the system refuses; the file then keeps its old content.
    virtual bool Replace(const std::string& path, const std::string& bytes) = 0;
    // A replace that the system stopped half-way can leave `path` missing, with the new text
    // under "<path>.tmp" and the old under "<path>.bak", both complete. When `path` names no
    // file and such a leftover is there, the newest of them is put back under `path`; true when
    // one was. A file that is there is never touched, and a leftover beside it never taken.
    virtual bool RestoreLeftover(const std::string& path) = 0;
};

}  // namespace quillo
