#pragma once
// A small key/value store for settings kept apart from the save file.
//
// Keys are strings; each key holds one value, a 32-bit int, a float or a string, and setting a
// key replaces its value and type. A getter returns its default when the key is missing or holds
// another type. Changes stay in memory until Save(), which rewrites the whole file atomically.
//
// The file is read on first use, not at construction. A file that cannot be read or parsed is
// reported through PlatformLog, renamed to "<file>.bad" so nothing is lost, and the store starts
// empty. The store belongs to the main thread.
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class Preferences {
public:
    explicit Preferences(std::filesystem::path file);

    // The game's store: "preferences.txt" in the data folder, resolved when first called (so after
    // the executable has applied --data-dir).
    static Preferences& Shared();

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes every key to the file, creating its folder when missing. On failure the previous file
    // is kept, the reason goes to PlatformLog and false is returned.
    [[nodiscard]] bool Save();

    const std::filesystem::path& file() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;

    void EnsureLoaded() const;
    void SetAside(const std::string& reason) const;

    std::filesystem::path file_;
    mutable bool loaded_ = false;
    mutable std::map<std::string, Value> values_;
};

}  // namespace engine
