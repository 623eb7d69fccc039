#include "storage/settings_file.h"

#include "storage/framework_error.h"
#include "storage/number_syntax.h"

namespace quillo {

namespace {
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
}

SettingsFile::SettingsFile(FileStore& store, const CodePage& code_page, std::string path)
    : store_(store), code_page_(code_page), path_(std::move(path)) {}

SettingsFile::Loaded SettingsFile::Load() const {
    Loaded loaded;
    std::optional<std::string> bytes = store_.Read(path_);
    if (!bytes) return loaded;
    std::string_view text(*bytes);
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        loaded.utf8 = true;
        loaded.doc = ProfileDocument::Parse(text.substr(kUtf8Bom.size()));
    } else {
        loaded.doc = ProfileDocument::Parse(code_page_.ToUtf8(text));
    }
    return loaded;
}

void SettingsFile::Store(const Loaded& loaded) {
    std::string text = loaded.doc.Serialize();
    std::string bytes;
    std::optional<std::string> ansi;
    if (!loaded.utf8) ansi = code_page_.FromUtf8(text);
    if (ansi) {
        bytes = std::move(*ansi);
    } else {
        // Something the code page cannot hold: keep it whole rather than changing it.
        bytes.reserve(kUtf8Bom.size() + text.size());
        bytes.append(kUtf8Bom);
        bytes.append(text);
    }
    if (!store_.Replace(path_, bytes)) throw WriteError(kSettingsDisplayPath);
}

const ProfileDocument& SettingsFile::Current(Loaded& scratch) const {
    if (batch_) return batch_->doc;
    scratch = Load();
    return scratch.doc;
}

template <typename Edit>
void SettingsFile::Change(Edit edit, bool report_failure) {
    if (batch_) {
        edit(batch_->doc);
        batch_dirty_ = true;
        return;
    }
    Loaded loaded = Load();
    edit(loaded.doc);
    try {
        Store(loaded);
    } catch (const WriteError&) {
        if (report_failure) throw;
    }
}

std::string SettingsFile::ReadText(std::string_view section, std::string_view key,
                                   std::string_view default_value) {
    Loaded scratch;
    std::optional<std::string> value = Current(scratch).Find(section, key);
    return value ? std::move(*value) : std::string(default_value);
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
    Change([&](ProfileDocument& doc) { doc.Set(section, key, value); }, true);
}

void SettingsFile::WriteNumber(std::string_view section, std::string_view key, std::int32_t value) {
    WriteText(section, key, IntToText(value));
}

void SettingsFile::WriteFlag(std::string_view section, std::string_view key, bool value) {
    WriteText(section, key, value ? "1" : "0");
}

void SettingsFile::RemoveKey(std::string_view section, std::string_view key) {
    Change([&](ProfileDocument& doc) { doc.Remove(section, key); }, false);
}

SettingsFile::Batch::Batch(SettingsFile& file) : file_(file) {
    if (file_.batch_depth_++ == 0) {
        file_.batch_ = file_.Load();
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
    if (dirty) file_.Store(pending);
}

}  // namespace quillo
