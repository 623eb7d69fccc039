// Files on disk for the native build (tests and benchmarks), with the standard library only:
// a replace writes a temporary file beside the target, flushes it and renames it over the
// target, so a reader sees the old content or the new one. The Win32 build has its own store.
#pragma once

#include <optional>
#include <string>

#include "platform/file_store.h"

namespace quillo {

class DiskFileStore : public FileStore {
public:
    FileRead Read(const std::string& path) override;
    bool Replace(const std::string& path, const std::string& bytes) override;
    // The newer of "<path>.tmp" and "<path>.bak" by their times of last write.
    bool RestoreLeftover(const std::string& path) override;
};

}  // namespace quillo
