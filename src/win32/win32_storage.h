// The settings file on Windows: replaced the way Windows keeps a user's file, and read in the
// system's ANSI code page (or, on a system set to UTF-8, in the code page of files made before).
#pragma once

#include <windows.h>

#include <memory>

#include "platform/code_page.h"
#include "platform/file_store.h"

namespace quillo::win32 {

class Win32FileStore : public FileStore {
public:
    // A file that another program holds without sharing it for reading reads as Held.
    FileRead Read(const std::string& path) override;
    // The new bytes go to a temporary file beside the file (beside a link's target, for a link),
    // are flushed, and ReplaceFileW puts them in its place, keeping its attributes and security.
    // A read-only file is refused; one held by a scanner or a sync client is tried again for
    // about a second.
    // A replace that Windows stops half-way (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) leaves the old
    // text under "<path>.bak" and the new under "<path>.tmp" when the retries fail: both are kept
    // while the file is missing, and removed once it holds whole text again.
    bool Replace(const std::string& path, const std::string& bytes) override;
    // The newer of "<path>.tmp" and "<path>.bak" by their times of last write.
    bool RestoreLeftover(const std::string& path) override;

    // ReplaceFileW's signature: a check program hands in one that fails as Windows can.
    using ReplaceFunction = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID);
    explicit Win32FileStore(ReplaceFunction replace_file = ::ReplaceFileW)
        : replace_file_(replace_file) {}

private:
    ReplaceFunction replace_file_;
};

// Text in one Windows code page. Converting to it refuses text with a character it would lose.
class WindowsCodePage : public CodePage {
public:
    explicit WindowsCodePage(unsigned code_page) : code_page_(code_page) {}
    std::string ToUtf8(std::string_view bytes) const override;
    std::optional<std::string> FromUtf8(std::string_view utf8) const override;
    bool Holds(std::string_view bytes) const override;

private:
    unsigned code_page_;
};

// The system's ANSI code page; where that is UTF-8, the user's language's ANSI code page before
// the switch is its legacy one.
class AnsiCodePage : public WindowsCodePage {
public:
    AnsiCodePage();
    const CodePage* Legacy() const override { return legacy_.get(); }

private:
    std::unique_ptr<WindowsCodePage> legacy_;
};

}  // namespace quillo::win32
