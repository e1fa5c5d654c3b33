/*
 * Keeps typed settings in a sorted map that the first access fills from a small text file. Reads,
 * changes and Save go through EnsureLoaded first, so a change lands on top of what the file held.
 * Save turns the map into the line format Parse reads back, writes it through Storage and then
 * hands over to Persistence. Parsing is strict: one bad line rejects the whole file, which
 * SetAside tries to rename before the store starts empty.
 */
#include "engine/platform/Preferences.h"

#include <cerrno>
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/platform/Persistence.h"
#include "engine/platform/PlatformLog.h"
#include "engine/platform/Storage.h"

namespace engine {
namespace {

// One entry a line, fields separated by tabs, tab/newline/carriage return/backslash escaped:
//
//   halvex-preferences 1
//   int<TAB>index<TAB>3
//   float<TAB>volume<TAB>0.5
//   string<TAB>date<TAB>3/1/2026
//   end
//
// Plain text keeps arbitrary bytes in strings intact (no UTF-8 requirement) and stays readable.
// The closing "end" line tells a complete file from a cut one.
constexpr std::string_view kHeader = "halvex-preferences 1";
constexpr std::string_view kEnd = "end";

// A tab inside a key comes out as a backslash and a `t`, so a raw tab in the file can only
// separate fields and a raw newline can only end a line. Parse depends on this when it splits.
void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
}

// Reverses AppendEscaped and gives nothing for text that function could not have produced.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // AppendEscaped never leaves a raw carriage return, so one here means the text was changed
        // since. Tabs and newlines need no such check, because Parse has already split on them.
        if (c == '\r') return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        // Moves on to the character after the backslash; a backslash that ends the text has none.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return std::nullopt;
        }
    }
    return out;
}

// The number must fill the whole field: "3x" stops early at the `x`, an empty field has no digits,
// and "3000000000" is out of range for an int. from_chars ignores the locale, so a decimal point
// is read the same everywhere.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Without a precision, to_chars writes the shortest text that reads back as the same value, so
// 0.5f becomes "0.5" and survives a save and load exactly. The buffer is larger than any int or
// float needs in that form.
template <typename Number>
std::string FormatNumber(Number value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// Splits off the next line; false when the text has no further complete line.
bool NextLine(std::string_view& rest, std::string_view& line) {
    size_t newline = rest.find('\n');
    if (newline == std::string_view::npos) return false;
    line = rest.substr(0, newline);
    rest.remove_prefix(newline + 1);
    return true;
}

// Entries go into `values` as they are read, so after a false return it may hold those before the
// bad line; EnsureLoaded clears them.
template <typename Value>
bool Parse(std::string_view text, std::map<std::string, Value>& values, std::string& why) {
    std::string_view line;
    if (!NextLine(text, line) || line != kHeader) {
        why = "not a preferences file";
        return false;
    }
    for (int lineNumber = 2;; ++lineNumber) {
        if (!NextLine(text, line)) {
            why = "the file is cut short";
            return false;
        }
        if (line == kEnd) break;
        auto bad = [&](const char* what) {
            why = "line " + std::to_string(lineNumber) + ": " + what;
            return false;
        };
        // For "int<TAB>index<TAB>3" the tabs are at 3 and 9, so the key is the 5 characters from 4
        // and the value starts at 10. A third tab is refused, since one within a field would have
        // been escaped.
        size_t tab1 = line.find('\t');
        size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos || line.find('\t', tab2 + 1) != std::string_view::npos) {
            return bad("expected three tab-separated fields");
        }
        std::string_view type = line.substr(0, tab1);
        std::optional<std::string> key = Unescape(line.substr(tab1 + 1, tab2 - tab1 - 1));
        std::string_view field = line.substr(tab2 + 1);
        if (!key) return bad("bad escape in key");
        Value value;
        if (type == "int") {
            auto number = ParseNumber<int>(field);
            if (!number) return bad("bad int value");
            value = *number;
        } else if (type == "float") {
            auto number = ParseNumber<float>(field);
            if (!number) return bad("bad float value");
            value = *number;
        } else if (type == "string") {
            auto string = Unescape(field);
            if (!string) return bad("bad escape in string value");
            value = std::move(*string);
        } else {
            return bad("unknown type");
        }
        // emplace leaves an existing entry alone and reports it. Save writes each key once, so a
        // repeat means the file was altered.
        if (!values.emplace(std::move(*key), std::move(value)).second) return bad("key appears twice");
    }
    if (!text.empty()) {
        why = "text after the end line";
        return false;
    }
    return true;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {}

// Built once, on the first call, so the path is fixed from then on even if the data folder is
// overridden later.
Preferences& Preferences::Shared() {
    static Preferences shared(Storage::DataPath("preferences.txt"));
    return shared;
}

// The flag is set before reading, so a failed load is not tried again and cannot later overwrite
// values set in memory.
void Preferences::EnsureLoaded() const {
    if (loaded_) return;
    loaded_ = true;
    std::string bytes;
    if (FileStatus read = Storage::ReadFile(file_, bytes); !read) {
        // These two codes mean there is no file yet, as on a first run: nothing to report or to
        // rename.
        if (read.errorCode() != ENOENT && read.errorCode() != ENOTDIR) SetAside(read.error());
        return;
    }
    std::string why;
    if (!Parse(bytes, values_, why)) {
        values_.clear();
        SetAside(why);
    }
}

void Preferences::SetAside(const std::string& reason) const {
    std::string message = "Preferences: cannot read '" + file_.string() + "' (" + reason + "); ";
    if (FileStatus moved = Storage::RenameAside(file_); moved) {
        message += "kept it as '" + file_.string() + ".bad' and started empty";
    } else {
        message += "started empty, and " + moved.error() + ", so the next save replaces it";
    }
    PlatformLog::Write(message);
}

// There is no conversion between types: a key stored as the float 3 gives the default here,
// because get_if returns null for another type.
int Preferences::GetInt(const std::string& key, int defaultValue) const {
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

void Preferences::SetInt(const std::string& key, int value) {
    EnsureLoaded();
    values_[key] = value;
}

void Preferences::SetFloat(const std::string& key, float value) {
    EnsureLoaded();
    values_[key] = value;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    EnsureLoaded();
    values_[key] = value;
}

bool Preferences::HasKey(const std::string& key) const {
    EnsureLoaded();
    return values_.count(key) != 0;
}

// Loading first matters: otherwise a later load would bring the erased key back from the file.
void Preferences::DeleteKey(const std::string& key) {
    EnsureLoaded();
    values_.erase(key);
}

void Preferences::DeleteAll() {
    EnsureLoaded();
    values_.clear();
}

// The map is ordered by key, so equal contents give identical text. An empty store still writes
// the header and end lines, which Parse accepts.
bool Preferences::Save() {
    EnsureLoaded();
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) {
            text += "int\t";
            AppendEscaped(text, key);
            text += '\t' + FormatNumber(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            text += "float\t";
            AppendEscaped(text, key);
            text += '\t' + FormatNumber(*f);
        } else {
            text += "string\t";
            AppendEscaped(text, key);
            text += '\t';
            AppendEscaped(text, std::get<std::string>(value));
        }
        text += '\n';
    }
    text += kEnd;
    text += '\n';

    // A bare file name has no parent, and CreateFolder refuses an empty path, so that step is
    // skipped.
    FileStatus status = file_.has_parent_path() ? Storage::CreateFolder(file_.parent_path()) : FileStatus::Ok();
    if (status) status = Storage::WriteFileAtomic(file_, text);
    if (!status) {
        PlatformLog::Write("Preferences: not saved: " + status.error());
        return false;
    }
    // The result may arrive after Save has returned true, so a failure here can only be logged.
    // The callback captures nothing and does not depend on this object still existing.
    Persistence::Sync([](const FileStatus& kept) {
        if (!kept) PlatformLog::Write("Preferences: not kept: " + kept.error());
    });
    return true;
}

}  // namespace engine
