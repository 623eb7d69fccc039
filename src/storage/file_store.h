// Whole-file access for the settings file. Replace is atomic: readers see the old content or
// the new one, never a mixture, also when the process dies half-way.
#pragma once

#include <optional>
#include <string>

namespace quillo {

class FileStore {
public:
    virtual ~FileStore() = default;
    // The file's bytes, or nothing when it is missing or cannot be read.
    virtual std::optional<std::string> Read(const std::string& path) = 0;
    // Writes a temporary file beside `path`, flushes it and renames it over `path`.
    // False when the system refuses; the file then keeps its old content.
    virtual bool Replace(const std::string& path, const std::string& bytes) = 0;
};

}  // namespace quillo
