// In-memory files and a Cyrillic code page (Windows-1251) for the tests.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/code_page.h"
#include "platform/file_store.h"
#include "testing/memory_system.h"

namespace quillo {

// The process ending in the middle of a replace; nothing in the program catches it.
struct ProcessDied {};

// What the system leaves of files named `path` (a map of names to contents) when it stops a
// replace half-way: the old text under the backup name, the new one under the temporary name,
// the file itself gone.
void StopReplaceHalfWay(std::map<std::string, std::string>& files, const std::string& path,
                        const std::string& bytes);
// A missing file's leftover put back in its place, the temporary file before the backup (it was
// written after the backup's text); false when the file is there or nothing was left.
bool PutLeftoverBack(std::map<std::string, std::string>& files, const std::string& path);

class MemoryFileStore : public FileStore {
public:
    FileRead Read(const std::string& path) override;
    bool Replace(const std::string& path, const std::string& bytes) override;
    // The temporary file is taken before the backup: it was written after the backup's text.
    bool RestoreLeftover(const std::string& path) override;

    std::map<std::string, std::string> files;
    bool refuse_writes = false;  // every Replace fails, as for a read-only file
    bool unreadable = false;     // every Read fails, as for a file without read rights
    int unreadable_reads = 0;    // the next so many Reads fail, the later ones succeed
    // Every Read finds the file held by another program; with `clock`, until `held_until`.
    bool held = false;
    const MemoryClock* clock = nullptr;
    std::uint32_t held_until = 0;
    int held_reads = 0;  // the next so many Reads find the file held, the later ones do not
    int replaces = 0;  // successful replaces

    // Faults of one Replace, chosen by its number: `attempts` counts every call, refused or not.
    int attempts = 0;
    int refuse_attempt = 0;  // that call is refused; the file keeps its content
    // In that call the process dies after writing the temporary file beside the target
    // ("<path>.tmp") and before renaming it: the file keeps its old content and ProcessDied is
    // thrown.
    int die_at_attempt = 0;
    // In that call the system stops the replace half-way and refuses to finish it: the old
    // text is left under "<path>.bak", the new under "<path>.tmp", the file itself is gone,
    // and the call fails.
    int halfway_attempt = 0;
};

// Windows-1251: ASCII, and Cyrillic among the upper 128 bytes.
class Cp1251CodePage : public CodePage {
public:
    std::string ToUtf8(std::string_view ansi) const override;
    std::optional<std::string> FromUtf8(std::string_view utf8) const override;
};

// A system that keeps its 8-bit text in UTF-8, whose user wrote Russian before the switch
// (legacy code page Windows-1251).
class Utf8CodePage : public CodePage {
public:
    // Malformed bytes become U+FFFD, as the system's own conversion makes them.
    std::string ToUtf8(std::string_view ansi) const override;
    std::optional<std::string> FromUtf8(std::string_view utf8) const override;
    bool Holds(std::string_view bytes) const override;
    const CodePage* Legacy() const override { return &legacy_; }

private:
    Cp1251CodePage legacy_;
};

}  // namespace quillo
