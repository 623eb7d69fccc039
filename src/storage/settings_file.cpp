#include "storage/settings_file.h"

#include "platform/framework_error.h"
#include "storage/number_syntax.h"

namespace quillo {

namespace {
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// How long a file held by another program is waited for: at the start of a session, and before
// any later read or write.
constexpr std::uint32_t kSessionPatienceMs = 2000;
constexpr std::uint32_t kPatienceMs = 1000;
constexpr std::uint32_t kFirstPauseMs = 25;
constexpr std::uint32_t kLongestPauseMs = 400;

// Whether a read found the file's content, or found that there is none.
bool Readable(const FileRead& read) {
    return read.status == FileRead::Status::Read || read.status == FileRead::Status::Missing;
}
}  // namespace

SettingsFile::SettingsFile(FileStore& store, const CodePage& code_page, std::string path)
    : store_(store), code_page_(code_page), path_(std::move(path)) {}

void SettingsFile::BeginSession(Clock& clock) {
    clock_ = &clock;
    read_only_session_ = false;
    read_only_session_ = !Readable(ReadWaiting(kSessionPatienceMs));
    last_read_failed_ = read_only_session_;
    read_failure_told_ = false;
}

FileRead SettingsFile::ReadOrRestore() {
    FileRead read = store_.Read(path_);
    // A missing file may be one that a replace stopped half-way: its text waits beside it, and
    // reading the file as empty would let the next write lose it.
    if (read.status == FileRead::Status::Missing && store_.RestoreLeftover(path_)) {
        read = store_.Read(path_);
    }
    return read;
}

FileRead SettingsFile::ReadWaiting(std::uint32_t patience_ms) {
    // Every look, also one after waiting for a file another program held, may find it missing
    // with its text beside it.
    FileRead read = ReadOrRestore();
    if (read.status != FileRead::Status::Held || clock_ == nullptr) {
        gave_up_ = false;
        return read;
    }
    // Just given up on: the file is still held, and waiting again now would only freeze the
    // window once more for every read of the same handler.
    if (gave_up_ && clock_->TickCount() - gave_up_at_ < kPatienceMs) return read;
    std::uint32_t waited = 0;
    std::uint32_t pause = kFirstPauseMs;
    while (read.status == FileRead::Status::Held && waited < patience_ms) {
        clock_->Sleep(pause);
        waited += pause;
        pause = pause * 2 > kLongestPauseMs ? kLongestPauseMs : pause * 2;
        read = ReadOrRestore();
    }
    gave_up_ = read.status == FileRead::Status::Held;
    if (gave_up_) gave_up_at_ = clock_->TickCount();
    return read;
}

SettingsFile::Loaded SettingsFile::Load() {
    Loaded loaded;
    if (read_only_session_) {
        // The session never looks at the file again: it reads its defaults and writes nothing.
        loaded.unreadable = true;
        return loaded;
    }
    FileRead read = ReadWaiting(kPatienceMs);
    last_read_failed_ = !Readable(read);
    if (last_read_failed_) {
        loaded.unreadable = true;
        return loaded;
    }
    read_failure_told_ = false;
    if (read.status == FileRead::Status::Missing) return loaded;
    loaded.bytes = std::move(read.bytes);
    std::string_view text(*loaded.bytes);
    const CodePage* legacy = code_page_.Legacy();
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        loaded.utf8 = true;
        loaded.doc = ProfileDocument::Parse(text.substr(kUtf8Bom.size()));
    } else if (legacy != nullptr && !code_page_.Holds(text)) {
        loaded.legacy = true;
        loaded.doc = ProfileDocument::Parse(legacy->ToUtf8(text));
    } else {
        loaded.doc = ProfileDocument::Parse(code_page_.ToUtf8(text));
    }
    return loaded;
}

void SettingsFile::RefuseUnread(const Loaded& loaded) {
    if (loaded.unreadable) Refuse();
}

void SettingsFile::RefuseAfterFailedRead() {
    if (last_read_failed_) Refuse();
}

void SettingsFile::Refuse() {
    const bool told = read_failure_told_;
    read_failure_told_ = true;
    throw ReadError(kSettingsDisplayPath, told, read_only_session_);
}

void SettingsFile::ReportReadFailure() {
    if (!last_read_failed_ || read_failure_told_) return;
    read_failure_told_ = true;
    throw ReadError(kSettingsDisplayPath, false, read_only_session_);
}

void SettingsFile::Store(Loaded& loaded) {
    std::string text = loaded.doc.Serialize();
    std::string bytes;
    std::optional<std::string> ansi;
    if (loaded.legacy) {
        ansi = code_page_.Legacy()->FromUtf8(text);
    } else if (!loaded.utf8) {
        ansi = code_page_.FromUtf8(text);
    }
    if (ansi) {
        bytes = std::move(*ansi);
    } else {
        // Something the code page cannot hold: keep it whole rather than changing it.
        bytes.reserve(kUtf8Bom.size() + text.size());
        bytes.append(kUtf8Bom);
        bytes.append(text);
    }
    if (loaded.bytes == bytes) return;
    if (!store_.Replace(path_, bytes)) throw WriteError(kSettingsDisplayPath);
    loaded.bytes = std::move(bytes);
}

const ProfileDocument& SettingsFile::Current(Loaded& scratch) {
    if (batch_) return batch_->doc;
    if (snapshot_) return snapshot_->doc;
    scratch = Load();
    return scratch.doc;
}

template <typename Edit>
void SettingsFile::Change(Edit edit, bool report_failure) {
    if (batch_) {
        if (edit(batch_->doc)) batch_dirty_ = true;
        return;
    }
    Loaded loaded = Load();
    if (loaded.unreadable) {
        if (report_failure) RefuseUnread(loaded);
        return;
    }
    if (!edit(loaded.doc)) return;  // the file already says so
    try {
        Store(loaded);
    } catch (const WriteError&) {
        if (report_failure) throw;
        return;
    }
    if (snapshot_) snapshot_ = std::move(loaded);
}

std::string SettingsFile::ReadText(std::string_view section, std::string_view key,
                                   std::string_view default_value) {
    Loaded scratch;
    std::optional<std::string> value = Current(scratch).Find(section, key);
    return value ? std::move(*value) : std::string(default_value);
}

std::optional<std::string> SettingsFile::ReadRaw(std::string_view section, std::string_view key) {
    Loaded scratch;
    return Current(scratch).FindRaw(section, key);
}

std::int32_t SettingsFile::ReadNumber(std::string_view section, std::string_view key,
                                      std::int32_t default_value) {
    Loaded scratch;
    std::optional<std::string> value = Current(scratch).Find(section, key);
    if (!value) return default_value;
    return ParseInteger(*value).value_or(default_value);
}

bool SettingsFile::ReadFlag(std::string_view section, std::string_view key, bool default_value) {
    return ReadNumber(section, key, default_value ? 1 : 0) != 0;
}

bool SettingsFile::KeyExists(std::string_view section, std::string_view key) {
    Loaded scratch;
    return Current(scratch).Has(section, key);
}

std::vector<std::string> SettingsFile::Keys(std::string_view section) {
    Loaded scratch;
    return Current(scratch).Keys(section);
}

void SettingsFile::WriteText(std::string_view section, std::string_view key,
                             std::string_view value) {
    Change([&](ProfileDocument& doc) { return doc.Set(section, key, value); }, true);
}

void SettingsFile::WriteNumber(std::string_view section, std::string_view key, std::int32_t value) {
    WriteText(section, key, IntToText(value));
}

void SettingsFile::WriteFlag(std::string_view section, std::string_view key, bool value) {
    WriteText(section, key, value ? "1" : "0");
}

void SettingsFile::RemoveKey(std::string_view section, std::string_view key) {
    Change([&](ProfileDocument& doc) { return doc.Remove(section, key); }, false);
}

SettingsFile::Batch::Batch(SettingsFile& file) : file_(file) {
    if (file_.batch_depth_++ == 0) {
        // Inside a snapshot the batch starts from what the snapshot sees.
        file_.batch_ = file_.snapshot_ ? *file_.snapshot_ : file_.Load();
        file_.batch_dirty_ = false;
    }
}

SettingsFile::Batch::~Batch() {
    if (active_ && --file_.batch_depth_ == 0) file_.batch_.reset();
}

void SettingsFile::Batch::Commit() {
    if (!active_) return;
    active_ = false;
    if (--file_.batch_depth_ > 0) return;  // the outermost batch writes
    Loaded pending = std::move(*file_.batch_);
    bool dirty = file_.batch_dirty_;
    file_.batch_.reset();
    if (!dirty) return;  // nothing it wrote changed the text
    file_.RefuseUnread(pending);
    file_.Store(pending);
    if (file_.snapshot_) file_.snapshot_ = std::move(pending);
}

bool SettingsFile::Batch::FileRead() const {
    return !file_.batch_ || !file_.batch_->unreadable;
}

SettingsFile::Snapshot::Snapshot(SettingsFile& file) : file_(file) {
    if (file_.snapshot_depth_++ == 0 && !file_.batch_) file_.snapshot_ = file_.Load();
}

SettingsFile::Snapshot::~Snapshot() {
    if (--file_.snapshot_depth_ == 0) file_.snapshot_.reset();
}

}  // namespace quillo
