// The settings file ".\gesture.ini": typed reads with defaults and writes by the profile-file
// rules. Nothing is kept between operations: every read sees the file as it is, and every
// write reaches the file (one atomic replace) before the call returns.
//
// A write that would leave the file's text as it is (the key already holds the value) does not
// touch the file, and cannot fail.
//
// Several writes of one operation can be grouped with a Batch: they are applied to one copy
// of the file and reach it together in one replace when the batch commits; reads inside the
// batch see the pending writes. A batch that is not committed changes nothing. A Snapshot only
// lets reads share one copy of the file; writes made while it is open (from a message box's
// loop, say) reach the file at once, and the snapshot sees them.
//
// A file that is missing reads as the defaults. One that another program holds for a moment (a
// scanner, a sync client) is read again, with growing pauses, for about a second, and at the
// start of a session for about two. One that still cannot be read reads as the defaults, but
// nothing is written to it until it can be read again: every write throws ReadError, the first
// one of such a time in the error box, the rest quietly. When that happens at the start of a
// session, the whole session is read-only: what it holds was built from defaults, so it never
// reaches the file, also once the file reads again.
//
// On a system whose code page is UTF-8, a file that is no UTF-8 (written before the switch) is
// read in the legacy code page and written back in it, so that no character is lost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_store.h"
#include "platform/system.h"
#include "storage/profile_document.h"

namespace quillo {

inline constexpr char kSettingsDisplayPath[] = ".\\gesture.ini";

class SettingsFile {
public:
    // `path` is where the file is read and written; errors name it as ".\gesture.ini".
    SettingsFile(FileStore& store, const CodePage& code_page, std::string path);

    // Starts the program's session with the file: reads it, waiting out another program that
    // holds it, and makes the session read-only when it cannot be read. Pauses go to `clock`,
    // which later reads use to wait out a held file too.
    void BeginSession(Clock& clock);
    // The file could not be read when the session began: nothing is ever written to it.
    bool ReadOnlySession() const { return read_only_session_; }

    std::string ReadText(std::string_view section, std::string_view key,
                         std::string_view default_value);
    std::int32_t ReadNumber(std::string_view section, std::string_view key,
                            std::int32_t default_value);
    bool ReadFlag(std::string_view section, std::string_view key, bool default_value);
    bool KeyExists(std::string_view section, std::string_view key);
    // The keys of the section's lines, in file order.
    std::vector<std::string> Keys(std::string_view section);

    // The text after the key's "=" exactly as the line holds it (see ProfileDocument::FindRaw).
    std::optional<std::string> ReadRaw(std::string_view section, std::string_view key);

    // Throws ReadError, once, when the file exists but could not be read at the last look.
    void ReportReadFailure();
    // Whether the last look at the file found it there but unreadable (or held too long).
    bool LastReadFailed() const { return last_read_failed_; }
    // Throws ReadError when the last look failed: a change that needed what the file holds is
    // refused, also when the file could be read again by the time it would be written (told
    // once; later refusals end their handler without a second box).
    void RefuseAfterFailedRead();

    // Each throws WriteError when the file cannot be replaced (outside a batch).
    void WriteText(std::string_view section, std::string_view key, std::string_view value);
    void WriteNumber(std::string_view section, std::string_view key, std::int32_t value);
    void WriteFlag(std::string_view section, std::string_view key, bool value);
    // Removing an absent key does nothing; a removal the system refuses reports nothing.
    void RemoveKey(std::string_view section, std::string_view key);

    class Batch {
    public:
        explicit Batch(SettingsFile& file);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // One replace with every write of the batch; throws WriteError when refused, and the
        // file keeps its old content.
        void Commit();
        // Whether the batch started from the file's text: false when the file could not be read,
        // so that what the batch reads is not the file's and "nothing to change" proves nothing.
        bool FileRead() const;

    private:
        SettingsFile& file_;
        bool active_ = true;
    };

    class Snapshot {
    public:
        explicit Snapshot(SettingsFile& file);
        ~Snapshot();
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;

    private:
        SettingsFile& file_;
    };

    const std::string& Path() const { return path_; }

private:
    struct Loaded {
        ProfileDocument doc;
        bool utf8 = false;        // the file carries a UTF-8 byte-order mark
        bool legacy = false;      // the file is in the legacy code page (see CodePage::Legacy)
        bool unreadable = false;  // the file exists but could not be read
        std::optional<std::string> bytes;  // what the file held when it was read, if it was
    };
    Loaded Load();
    // Reads the file, reading again for up to `patience_ms` while another program holds it.
    FileRead ReadWaiting(std::uint32_t patience_ms);
    // One look at the file; a missing one is first put back from a half-way replace's leftover.
    FileRead ReadOrRestore();
    // Replaces the file with the document, unless the file already holds those very bytes
    // (edits that undo each other); `loaded` then stands for the file as it is.
    void Store(Loaded& loaded);
    // Throws ReadError when `loaded` stands for a file that could not be read.
    void RefuseUnread(const Loaded& loaded);
    [[noreturn]] void Refuse();
    // Applies an edit to the batch's copy, or to the file at once outside a batch. The edit
    // returns whether it changed the text.
    template <typename Edit>
    void Change(Edit edit, bool report_failure);
    const ProfileDocument& Current(Loaded& scratch);

    FileStore& store_;
    const CodePage& code_page_;
    std::string path_;
    std::optional<Loaded> batch_;
    int batch_depth_ = 0;
    bool batch_dirty_ = false;
    std::optional<Loaded> snapshot_;
    int snapshot_depth_ = 0;
    // The file could not be read, and the user has been told so since it last could.
    bool read_failure_told_ = false;
    bool last_read_failed_ = false;
    Clock* clock_ = nullptr;
    // A wait for a held file that ran out, and when: the reads that follow soon after do not
    // wait again, so a handler that reads many times waits once, not once a read.
    bool gave_up_ = false;
    std::uint32_t gave_up_at_ = 0;
    bool read_only_session_ = false;
};

}  // namespace quillo
