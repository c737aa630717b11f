#pragma once
// The player's stored settings: a small key-value store kept as one JSON object in the user data
// directory ("settings.json" under FileUtils::getWritablePath()). Values are bools, 64-bit
// integers, doubles or texts under arbitrary text keys (any bytes, NUL included). Changes live in
// memory until flush(), which replaces the file atomically (temporary file, fsync, rename).
//
// Reading with another type than the one stored gives the default: a text "5" is no integer and
// an integer is no bool. The one widening is getDouble, which also reads integers. Values the
// store does not write itself (null, arrays, objects, numbers beyond the 64-bit signed range)
// read as absent but are written back unchanged.
//
// A reader that finds a value it cannot use keeps it aside before writing over it (keepAside):
// the value's text goes under "backup_<key>", so the player's data is never destroyed blindly.
//
// A file that cannot be read as a JSON object is moved aside to "settings.json.corrupt-<local
// date and time>" with one log line, and the store starts from defaults. A file that cannot be
// read at all (permissions) is left alone: one error line, defaults, and nothing is written.
//
// The shared instance loads on first use, so point the writable path where it belongs (the
// --data-dir flag, a test's temporary folder) before that. All operations may be called from any
// thread (the consent callbacks write from the Java side's thread).

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace engine {

class Settings {
public:
    static constexpr const char* kFileName = "settings.json";
    static constexpr const char* kBackupKeyPrefix = "backup_";

    // What a key holds. Other: null, an array, an object or a number beyond the 64-bit range.
    enum class Kind { Absent, Bool, Int, Double, Text, Other };

    static Settings* getInstance();
    // Writes unflushed changes, then deletes the instance; the next getInstance() reloads.
    static void destroyInstance();

    bool getBool(const std::string& key, bool defaultValue = false) const;
    std::int64_t getInt(const std::string& key, std::int64_t defaultValue = 0) const;
    double getDouble(const std::string& key, double defaultValue = 0.0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = std::string()) const;

    void setBool(const std::string& key, bool value);
    void setBool(const std::string& key, const char* value) = delete; // would silently store true
    void setInt(const std::string& key, std::int64_t value);
    // NaN and infinities have no JSON form: they are refused with a log line.
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    // The stored value as compact JSON text, whatever its kind ("" when absent): what a caller
    // keeps as a backup of a value it cannot use.
    std::string getJson(const std::string& key) const;
    Kind getKind(const std::string& key) const;
    // Lower-case name of a kind for log lines ("a text", "a number", ...).
    static const char* describe(Kind kind);
    void removeKey(const std::string& key);

    // The first backup key of `key`: "backup_<key>".
    static std::string backupKey(const std::string& key) { return kBackupKeyPrefix + key; }
    // Keeps the stored value of `key` before its reader writes over it: a text as it is, any
    // other kind as its JSON text, stored as a text under backupKey(key) or, when that holds
    // another text already, the first free of "backup_<key>_2", "_3", ... A backup key that
    // holds this very text is reused, so a value kept at an earlier start is not kept twice.
    // Flushes (a failure is logged by the writer). Returns the key used; "" when `key` is absent.
    std::string keepAside(const std::string& key);
    // For a reader about to store a value of `expected` kind under `key`: when the key holds a
    // value of another kind, keeps it aside (keepAside) with one warning naming `owner` and
    // returns true. Nothing happens for an absent key or one of the expected kind.
    bool keepAsideUnless(const std::string& key, Kind expected, const char* owner);

    // Writes the changes since the last flush; true when the file holds them. Setting a value
    // that is stored already (same type and value) is no change: such a flush writes nothing.
    // Inside a Batch on the calling thread it returns true at once and the batch writes.
    [[nodiscard]] bool flush();

    // Holds back the writes of flush() on the thread that makes it, and makes them at its end
    // in one durable write: the launch, whose pieces each store and flush (launch statistics,
    // sound switches, configuration version, ranking, characters, logo time), pays for one
    // write instead of eight. It is meant for a stretch in which nothing leaves the process
    // (no frame shown, no file that depends on the settings' state): from outside, the held
    // writes are as if they had all happened at its end. A flush on another thread writes at
    // once, as always, and takes the held changes with it. Batches nest; the outermost writes.
    class Batch {
    public:
        Batch();
        // Commits unless commit() was called; a failure is logged by the writer.
        ~Batch();
        // Ends the batch now: true when the file holds every change (see flush()).
        [[nodiscard]] bool commit();

        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        bool m_open = true;
    };

    const std::string& getFilePath() const { return m_path; }

    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

private:
    // JSON text of a value kept only to be written back.
    struct Foreign {
        std::string json;
        bool operator==(const Foreign&) const = default;
    };
    using Value = std::variant<bool, std::int64_t, double, std::string, Foreign>;

    explicit Settings(std::string path);
    ~Settings();
    void load();
    void moveAside(const std::string& reason);
    void store(const std::string& key, Value value);
    bool flushLocked();

    const std::string m_path;
    mutable std::mutex m_mutex;
    std::map<std::string, Value> m_values;
    bool m_dirty = false;
    // False after an unreadable file could not be moved aside: it is never overwritten then.
    bool m_writable = true;
};

} // namespace engine
