/*
 * Loads a JSON object into a typed map, serves reads and changes from memory, and writes the whole
 * map back when something has changed. The setters meet in store(), which marks the map dirty;
 * flush() takes the lock and flushLocked() turns the map into text and clears the mark after a
 * successful write. m_mutex guards the map and its flags and is not recursive, so code that holds
 * it must not call the public methods that lock. A second mutex guards the shared instance, and a
 * batch defers writes through a counter that belongs to its thread.
 */
#include "engine/platform/Settings.h"

#include "engine/base/JsonText.h"

#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <iterator>
#include <utility>

namespace engine {
namespace {

Settings* g_settings = nullptr;
std::mutex g_instanceMutex;
// Open batches on this thread: while above zero its flushes wait for the outermost one's end.
thread_local int t_batchDepth = 0;

std::string writeCompact(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string timestamp() {
    const std::tm local = Clock::localTime();
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return std::string(text, n);
}

} // namespace

// The lock spans construction and therefore load(), so two threads asking at once cannot both read
// the file. Nothing run by the constructor may call getInstance() again, as it would wait for
// itself.
Settings* Settings::getInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_settings) {
        g_settings = new Settings(FileUtils::getInstance()->getWritablePath() + kFileName);
    }
    return g_settings;
}

// The destructor's last write happens under the instance lock, so a concurrent getInstance()
// reloads only after that write has ended. Pointers handed out earlier dangle from here on.
void Settings::destroyInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    delete g_settings;
    g_settings = nullptr;
}

Settings::Settings(std::string path) : m_path(std::move(path)) {
    load();
}

// Calls flushLocked() instead of flush(), so a batch still open on this thread cannot hold back
// the last write.
Settings::~Settings() {
    std::lock_guard<std::mutex> lock(m_mutex);
    (void)flushLocked(); // a failure is logged; nothing more can be done at this point
}

// Fills the map directly and not through store(), so m_dirty stays false and merely starting up
// rewrites nothing. Each early return leaves the map empty, which makes the getters answer with
// their defaults.
void Settings::load() {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(m_path)) {
        return; // first launch
    }
    std::string text;
    if (!files->getStringFromFile(m_path, text)) {
        // Not damaged, only out of reach (permissions): kept as it is for when it can be read.
        m_writable = false;
        Log::error("settings file %s cannot be read (%s): using defaults, not saving", m_path.c_str(),
                   std::strerror(errno));
        return;
    }
    rapidjson::Document document;
    std::string why;
    if (!parseJsonText(text, document, why, JsonEncoding::AnyBytes)) {
        moveAside(why);
        return;
    }
    // Text such as "[1]" parses well but has no members to load.
    if (!document.IsObject()) {
        moveAside("it is not a JSON object");
        return;
    }
    // Indexed rather than iterated: comparing RapidJSON member iterators is ambiguous in C++20.
    for (rapidjson::SizeType i = 0; i < document.MemberCount(); ++i) {
        const auto& member = *(document.MemberBegin() + i);
        // The explicit length keeps keys with embedded NUL bytes whole.
        std::string key(member.name.GetString(), member.name.GetStringLength());
        const rapidjson::Value& v = member.value;
        Value value;
        // The number's spelling decides its kind: 5 is stored as an integer and 5.0 as a double.
        // 9223372036854775808, one more than the largest signed 64-bit value, passes neither
        // number test and ends up as Foreign.
        if (v.IsBool()) {
            value = v.GetBool();
        } else if (v.IsInt64()) {
            value = v.GetInt64();
        } else if (v.IsDouble()) {
            value = v.GetDouble();
        } else if (v.IsString()) {
            value = std::string(v.GetString(), v.GetStringLength());
        } else {
            // Kept as text because the parsed document is gone once load() returns.
            value = Foreign{writeCompact(v)};
        }
        m_values.insert_or_assign(std::move(key), std::move(value)); // a repeated key: the last wins
    }
}

void Settings::moveAside(const std::string& reason) {
    const std::string base = m_path + ".corrupt-" + timestamp();
    std::string aside = base;
    FileUtils* files = FileUtils::getInstance();
    // Two damaged files within one second would get the same name; the second becomes "-2", so an
    // earlier rescue is not replaced.
    for (int n = 2; files->isFileExist(aside) || files->isDirectoryExist(aside); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    // After a successful move the path is free and m_writable stays true, so the next flush with
    // changes creates a new file.
    if (files->renameFile(m_path, aside)) {
        Log::warning("settings file %s unreadable (%s): moved to %s, using defaults", m_path.c_str(),
                     reason.c_str(), aside.c_str());
    } else {
        m_writable = false;
        Log::error("settings file %s unreadable (%s) and cannot be moved aside: using defaults, not saving",
                   m_path.c_str(), reason.c_str());
    }
}

bool Settings::getBool(const std::string& key, bool defaultValue) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_values.find(key);
    // get_if gives null for any other alternative, so a missing key and a value of another type
    // take the same way to the default.
    const bool* value = it == m_values.end() ? nullptr : std::get_if<bool>(&it->second);
    return value ? *value : defaultValue;
}

std::int64_t Settings::getInt(const std::string& key, std::int64_t defaultValue) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_values.find(key);
    const std::int64_t* value = it == m_values.end() ? nullptr : std::get_if<std::int64_t>(&it->second);
    return value ? *value : defaultValue;
}

double Settings::getDouble(const std::string& key, double defaultValue) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_values.find(key);
    if (it == m_values.end()) {
        return defaultValue;
    }
    if (const double* value = std::get_if<double>(&it->second)) {
        return *value;
    }
    // Integers beyond 2^53 in magnitude may be rounded by this conversion.
    if (const std::int64_t* value = std::get_if<std::int64_t>(&it->second)) {
        return static_cast<double>(*value);
    }
    return defaultValue;
}

std::string Settings::getString(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_values.find(key);
    const std::string* value = it == m_values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void Settings::store(const std::string& key, Value value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Storing what is there already (same type, same value) leaves nothing to write: the game
    // stores and flushes its switches again at every launch.
    auto it = m_values.find(key);
    // Variant equality looks at the alternative before the value, so storing the double 1.0 over
    // the integer 1 counts as a change.
    if (it != m_values.end() && it->second == value) {
        return;
    }
    m_values.insert_or_assign(key, std::move(value));
    m_dirty = true;
}

void Settings::setBool(const std::string& key, bool value) {
    store(key, value);
}

void Settings::setInt(const std::string& key, std::int64_t value) {
    store(key, value);
}

void Settings::setDouble(const std::string& key, double value) {
    // The refusal leaves the value stored earlier in place.
    if (!std::isfinite(value)) {
        Log::warning("setting \"%s\": refused a value that is not a finite number", key.c_str());
        return;
    }
    store(key, value);
}

void Settings::setString(const std::string& key, const std::string& value) {
    store(key, value);
}

bool Settings::hasKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values.count(key) != 0;
}

// A text comes back quoted and escaped, unlike from getString(): the stored text on gives "on"
// with its quotes. A Foreign value is JSON text already and is returned as it is.
std::string Settings::getJson(const std::string& key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_values.find(key);
    if (it == m_values.end()) {
        return {};
    }
    if (const Foreign* foreign = std::get_if<Foreign>(&it->second)) {
        return foreign->json;
    }
    rapidjson::Value value;
    if (const bool* b = std::get_if<bool>(&it->second)) {
        value.SetBool(*b);
    } else if (const std::int64_t* i = std::get_if<std::int64_t>(&it->second)) {
        value.SetInt64(*i);
    } else if (const double* d = std::get_if<double>(&it->second)) {
        value.SetDouble(*d);
    } else {
        const std::string& s = std::get<std::string>(it->second);
        value.SetString(s.data(), static_cast<rapidjson::SizeType>(s.size())); // not copied: written at once
    }
    return writeCompact(value);
}

Settings::Kind Settings::getKind(const std::string& key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_values.find(key);
    if (it == m_values.end()) {
        return Kind::Absent;
    }
    // The order must follow the alternatives of Value, because index() selects the entry; the
    // assertion compares only the counts.
    static constexpr Kind kKinds[] = {Kind::Bool, Kind::Int, Kind::Double, Kind::Text, Kind::Other};
    static_assert(std::size(kKinds) == std::variant_size_v<Value>, "one kind per stored alternative");
    return kKinds[it->second.index()];
}

const char* Settings::describe(Kind kind) {
    switch (kind) {
    case Kind::Absent:
        return "nothing";
    case Kind::Bool:
        return "a switch";
    case Kind::Int:
        return "an integer";
    case Kind::Double:
        return "a fraction";
    case Kind::Text:
        return "a text";
    case Kind::Other:
        break;
    }
    return "a list, an object or null";
}

// Holds no lock of its own, since each helper it calls takes m_mutex. If "volume" holds the
// integer 5 and "backup_volume" the text 7, the first pass finds another text, "backup_volume_2"
// is free, and the text 5 is stored there. The value under key itself is left untouched.
std::string Settings::keepAside(const std::string& key) {
    const Kind kind = getKind(key);
    if (kind == Kind::Absent) {
        return {};
    }
    const std::string kept = kind == Kind::Text ? getString(key) : getJson(key);
    const std::string base = backupKey(key);
    std::string backup = base;
    for (int n = 2; hasKey(backup); ++n) {
        // The kind is tested too: a backup key holding the integer 5 is not taken for the text 5.
        if (getKind(backup) == Kind::Text && getString(backup) == kept) {
            return backup; // kept by an earlier start
        }
        backup = base + "_" + std::to_string(n);
    }
    setString(backup, kept);
    (void)flush(); // a failed write is logged by the writer
    return backup;
}

bool Settings::keepAsideUnless(const std::string& key, Kind expected, const char* owner) {
    // The match is exact: a stored integer is kept aside when a double is expected, even though
    // getDouble() could read it.
    const Kind kind = getKind(key);
    if (kind == Kind::Absent || kind == expected) {
        return false;
    }
    const std::string backup = keepAside(key);
    Log::warning("%s: stored \"%s\" is %s, not %s; kept it under \"%s\" before writing over it", owner,
                 key.c_str(), describe(kind), describe(expected), backup.c_str());
    return true;
}

void Settings::removeKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Removing an absent key changes nothing and so causes no write.
    if (m_values.erase(key) != 0) {
        m_dirty = true;
    }
}

bool Settings::flush() {
    // Here true means postponed, not written; m_dirty stays set, so the flush at the batch's end
    // still finds the changes.
    if (t_batchDepth > 0) {
        return true;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    return flushLocked();
}

Settings::Batch::Batch() {
    ++t_batchDepth;
}

Settings::Batch::~Batch() {
    (void)commit();
}

// Must run on the thread that made the batch, because the counter is per thread. With two nested
// batches the inner one lowers the depth from 2 to 1 and its flush returns at once; the outer one
// reaches 0 and writes.
bool Settings::Batch::commit() {
    if (!m_open) {
        return true;
    }
    // Marks the batch as ended, so that the destructor after an explicit commit() does not lower
    // the depth a second time.
    m_open = false;
    // Has to come before the flush, which would otherwise see this batch as open and skip the
    // write.
    --t_batchDepth;
    return getInstance()->flush();
}

// The caller must hold m_mutex, which stays locked during the file write, so no change can slip in
// between the text and the clearing of m_dirty.
bool Settings::flushLocked() {
    // Tested before m_writable, so a store without changes reports success even when its file may
    // not be written.
    if (!m_dirty) {
        return true;
    }
    if (!m_writable) {
        return false;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    // A value the writer refuses leaves a half-written member behind, so the text is only stored
    // when every call succeeded.
    bool written = writer.StartObject();
    // The map is sorted by key, so the same settings give the same text whatever order they were
    // set in.
    for (const auto& [key, value] : m_values) {
        // The writer call stands left of && so that it still runs after an earlier failure; the
        // other way round, short-circuiting would skip it.
        written = writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()), true) && written;
        if (const bool* b = std::get_if<bool>(&value)) {
            written = writer.Bool(*b) && written;
        } else if (const std::int64_t* i = std::get_if<std::int64_t>(&value)) {
            written = writer.Int64(*i) && written;
        } else if (const double* d = std::get_if<double>(&value)) {
            // Only a finite double is ever stored; null keeps the document whole if one slips in.
            written = (std::isfinite(*d) ? writer.Double(*d) : writer.Null()) && written;
        } else if (const std::string* s = std::get_if<std::string>(&value)) {
            written = writer.String(s->data(), static_cast<rapidjson::SizeType>(s->size()), true) && written;
        } else {
            const std::string& json = std::get<Foreign>(value).json;
            // The type matters to the writer only where a member name is due; after Key() a raw
            // number or null passes as kObjectType too. The text is inserted as it is, without
            // indentation.
            written = writer.RawValue(json.data(), json.size(), rapidjson::kObjectType) && written;
        }
    }
    written = writer.EndObject() && written;
    if (!written || !writer.IsComplete()) {
        Log::error("settings file %s not written: a value has no JSON form", m_path.c_str());
        return false;
    }
    buffer.Put('\n');
    if (!FileUtils::getInstance()->writeStringToFile(std::string(buffer.GetString(), buffer.GetSize()),
                                                     m_path)) {
        return false; // logged by the writer; the changes stay for the next flush
    }
    // Reached only after a successful write, so a failed flush is tried again in full by the next
    // one.
    m_dirty = false;
    return true;
}

} // namespace engine
