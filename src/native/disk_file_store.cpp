/*
 * Reads and replaces whole files through the standard library, reporting failures by return value.
 * Replace and RestoreLeftover share the ".tmp" name beside the target: a process that dies between
 * writing and renaming leaves a file there, which RestoreLeftover can move into place if the
 * target is gone.
 */
#include "native/disk_file_store.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace quillo {

FileRead DiskFileStore::Read(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Tested before the error code, because a missing file may set that as well and would then
    // pass for unreadable.
    if (status.type() == std::filesystem::file_type::not_found) return FileRead::Missing();
    if (error || status.type() != std::filesystem::file_type::regular)
        return FileRead::Unreadable();
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileRead::Unreadable();
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return FileRead::Unreadable();
    return FileRead::Of(std::move(bytes));
}

bool DiskFileStore::Replace(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".tmp";
    {
        // The inner scope closes the stream before the rename; truncation discards an earlier
        // leftover.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes may fail only here, on a full disk for instance, so the stream is checked
        // after the flush and before the target is touched.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

bool DiskFileStore::RestoreLeftover(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The link itself is examined, so a dangling link counts as present and is not replaced.
    if (fs::symlink_status(path, error).type() != fs::file_type::not_found) return false;
    std::optional<fs::path> newest;
    fs::file_time_type newest_time{};
    for (const char* suffix : {".tmp", ".bak"}) {
        const fs::path leftover = path + suffix;
        if (!fs::is_regular_file(leftover, error)) continue;
        const fs::file_time_type time = fs::last_write_time(leftover, error);
        if (error) continue;
        // On equal times the ".tmp" file, tried first, stays chosen.
        if (!newest || time > newest_time) {
            newest = leftover;
            newest_time = time;
        }
    }
    if (!newest) return false;
    fs::rename(*newest, path, error);
    return !error;
}

}  // namespace quillo
