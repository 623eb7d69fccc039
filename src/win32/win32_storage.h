// The settings file on Windows: atomic replace and the system's ANSI code page.
#pragma once

#include "platform/code_page.h"
#include "platform/file_store.h"

namespace quillo::win32 {

class Win32FileStore : public FileStore {
public:
    FileRead Read(const std::string& path) override;
    bool Replace(const std::string& path, const std::string& bytes) override;
};

class AnsiCodePage : public CodePage {
public:
    std::string ToUtf8(std::string_view ansi) const override;
    std::optional<std::string> FromUtf8(std::string_view utf8) const override;
};

}  // namespace quillo::win32
