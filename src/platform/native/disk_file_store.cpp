/*
 * Reads a whole file into memory, and replaces one by writing the new bytes to a temporary file
 * beside it and renaming that over the target. A write that fails is thus noticed while the old
 * file is still untouched.
 */
#include "platform/native/disk_file_store.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace quillo {

std::optional<std::string> DiskFileStore::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool DiskFileStore::Replace(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            // Closed before the removal, since Windows as a rule does not delete a file that is
            // still open.
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    // The stream's scope has ended, so the temporary file is closed by now; the rename takes the
    // place of an existing target.
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace quillo
