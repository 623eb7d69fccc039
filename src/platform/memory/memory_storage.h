// In-memory files and a Cyrillic code page (Windows-1251) for the tests.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/code_page.h"
#include "platform/file_store.h"

namespace quillo {

// The process ending in the middle of a replace; nothing in the program catches it.
struct ProcessDied {};

class MemoryFileStore : public FileStore {
public:
    FileRead Read(const std::string& path) override;
    bool Replace(const std::string& path, const std::string& bytes) override;

    std::map<std::string, std::string> files;
    bool refuse_writes = false;  // every Replace fails, as for a read-only file
    bool unreadable = false;     // every Read fails, as for a file locked by another program
    int replaces = 0;            // successful replaces

    // Faults of one Replace, chosen by its number: `attempts` counts every call, refused or not.
    int attempts = 0;
    int refuse_attempt = 0;  // that call is refused; the file keeps its content
    // In that call the process dies after writing the temporary file beside the target
    // ("<path>.tmp") and before renaming it: the file keeps its old content and ProcessDied is
    // thrown.
    int die_at_attempt = 0;
};

// Windows-1251: ASCII, and Cyrillic among the upper 128 bytes.
class Cp1251CodePage : public CodePage {
public:
    std::string ToUtf8(std::string_view ansi) const override;
    std::optional<std::string> FromUtf8(std::string_view utf8) const override;
};

}  // namespace quillo
