/*
 * Turns a session into lines of JSON and back. Reading splits the text at newlines, parses each
 * line by itself, gives the first to readHeader and the others to readEntry, and stops at the
 * first error. A LineReader holds the field checks for one line and passes its error up to parse,
 * which adds the line number, and load, which adds the path. Writing goes the other way: format
 * joins the results of the single line functions. Both directions share the name tables and the
 * field names, so a change to one needs the same change in the other.
 */
#include "app/replay/ReplayFile.h"

#include "engine/base/JsonText.h"
#include "engine/base/OneLine.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <utility>

using engine::InputEvent;
using engine::KeyCode;

namespace {

// The key that tells a replay's header from other JSON; its value is the format version.
constexpr const char* kFormatKey = "tuk_replay";
// A line longer than this is not one of ours (a data file's line holds the whole file).
constexpr std::size_t kMaxLineLength = 4u << 20;
// Time zones lie within a day of UTC.
constexpr std::int64_t kMaxUtcOffset = 24 * 3600;
// Design areas and locations beyond these are not a screen's.
constexpr float kMaxDesignSide = 16384.f;
constexpr double kMaxCoordinate = 1e6;

// Searched both ways: inputName finds the text for a kind, readEntry the kind for a text. Touch
// and key kinds share the table, so readEntry checks separately that a kind fits the field it came
// in.
constexpr std::array<std::pair<const char*, InputEvent::Kind>, 6> kInputNames{{
    {"began", InputEvent::Kind::TouchBegan},
    {"moved", InputEvent::Kind::TouchMoved},
    {"ended", InputEvent::Kind::TouchEnded},
    {"cancelled", InputEvent::Kind::TouchCancelled},
    {"pressed", InputEvent::Kind::KeyPressed},
    {"released", InputEvent::Kind::KeyReleased},
}};

// A key without a row is written as "?", which readEntry refuses, so a key must be listed here to
// survive writing and reading.
constexpr std::array<std::pair<const char*, KeyCode>, 12> kKeyNames{{
    {"back", KeyCode::Back},
    {"enter", KeyCode::Enter},
    {"space", KeyCode::Space},
    {"left", KeyCode::Left},
    {"right", KeyCode::Right},
    {"up", KeyCode::Up},
    {"down", KeyCode::Down},
    {"a", KeyCode::A},
    {"d", KeyCode::D},
    {"s", KeyCode::S},
    {"w", KeyCode::W},
    {"f11", KeyCode::F11},
}};

const char* inputName(InputEvent::Kind kind) {
    for (const auto& [name, k] : kInputNames) {
        if (k == kind) {
            return name;
        }
    }
    return "?";
}

const char* keyName(KeyCode key) {
    for (const auto& [name, k] : kKeyNames) {
        if (k == key) {
            return name;
        }
    }
    return "?";
}

// The shortest text that reads back as the same float.
std::string number(float value) {
    char text[32];
    // Nine significant digits identify every finite float: 212.5 gives "212.5", and 0.1f gives
    // "0.100000001".
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string outcome(const ReplayOutcome& o) {
    return "{\"score\":" + std::to_string(o.score) + ",\"level\":" + std::to_string(o.level) + "}";
}

// A value of the file as an error message quotes it: short and without control characters, so
// the message stays one short line.
std::string shown(const std::string& value) {
    constexpr std::size_t kShown = 40;
    // A value of 45 bytes becomes its first 40 and three dots; one of exactly 40 is quoted whole.
    std::string quote = value.size() <= kShown ? value : value.substr(0, kShown) + "...";
    engine::replaceControlCharacters(quote);
    return quote;
}

// A JSON string of any text: quotes, backslashes and control characters escaped.
std::string quoted(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // The length is passed along, so a text with NUL characters inside is written whole.
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Leaves the object open after a comma: the caller must add at least one field, the closing brace
// and the newline.
std::string framePrefix(std::uint64_t frame) {
    return "{\"f\":" + std::to_string(frame) + ",";
}

// The data files' lines of a header.
std::string dataLines(const Replay& replay) {
    std::string lines;
    for (const auto& [name, text] : replay.dataFiles) {
        // The newlines inside a file's content are escaped by quoted, so a file of many lines
        // still takes one line here and parse can split at '\n'.
        lines += "{\"data_file\":" + quoted(name) + ",\"text\":" + quoted(text) + "}\n";
    }
    return lines;
}

// One line's reader: every check of a field in one place, so that each error says what and where.
class LineReader {
public:
    // Keeps references to the object and to the caller's error text, so both must outlive the
    // reader.
    LineReader(const rapidjson::Value& object, std::string& error) : m_object(object), m_error(error) {}

    // Null means the field is absent. A field that holds a JSON null is still found, and then
    // fails the type check of whoever asked for it.
    const rapidjson::Value* member(const char* name) const {
        auto it = m_object.FindMember(name);
        return it == m_object.MemberEnd() ? nullptr : &it->value;
    }
    bool has(const char* name) const { return member(name) != nullptr; }

    // Refuses negative numbers, fractions and numbers in quotes, and leaves `out` untouched on
    // failure. Seeds may need all 64 bits, more than a double holds exactly.
    bool uint64(const char* name, std::uint64_t& out) const {
        const rapidjson::Value* v = member(name);
        if (!v || !v->IsUint64()) {
            return fail(std::string("\"") + name + "\" is not a whole number >= 0");
        }
        out = v->GetUint64();
        return true;
    }

    // Takes the object to search as an argument because a score sits one level down, inside the
    // outcome. `in` must already be known to be an object.
    bool integer(const rapidjson::Value& in, const char* name, int low, int& out) const {
        auto it = in.FindMember(name);
        if (it == in.MemberEnd() || !it->value.IsInt() || it->value.GetInt() < low) {
            return fail(std::string("\"") + name + "\" is not a whole number >= " + std::to_string(low));
        }
        out = it->value.GetInt();
        return true;
    }

    bool coordinate(const char* name, float& out) const {
        const rapidjson::Value* v = member(name);
        if (!v || !v->IsNumber() || !std::isfinite(v->GetDouble()) ||
            std::fabs(v->GetDouble()) > kMaxCoordinate) {
            return fail(std::string("\"") + name + "\" is not a location in design points");
        }
        // The range was checked on the double, so narrowing can't overflow; it can only round to a
        // nearby float.
        out = static_cast<float>(v->GetDouble());
        return true;
    }

    bool string(const char* name, std::string& out) const {
        const rapidjson::Value* v = member(name);
        if (!v || !v->IsString()) {
            return fail(std::string("\"") + name + "\" is not a text");
        }
        // Copied by length, because a JSON string may contain an escaped NUL at which a plain C
        // string would end.
        out.assign(v->GetString(), v->GetStringLength());
        return true;
    }

    // Returns false in every case, so a check can store its reason and leave in a single
    // statement.
    bool fail(const std::string& why) const {
        m_error = why;
        return false;
    }

private:
    const rapidjson::Value& m_object;
    std::string& m_error;
};

// Stops at the first bad field and leaves `out` partly filled. The version is checked before the
// other fields, so a file of another version is reported as that and not as one with a missing or
// malformed field.
bool readHeader(const rapidjson::Value& line, Replay& out, std::string& error) {
    LineReader read(line, error);
    const rapidjson::Value* version = read.member(kFormatKey);
    if (!version) {
        return read.fail("not a TUK replay");
    }
    if (!version->IsInt() || version->GetInt() != Replay::kVersion) {
        return read.fail("replay format version " +
                         (version->IsInt() ? std::to_string(version->GetInt()) : std::string("?")) +
                         " is not supported (this build reads version " + std::to_string(Replay::kVersion) +
                         ")");
    }
    if (!read.uint64("seed", out.seed) || !read.string("config", out.configurationDigest)) {
        return false;
    }
    // Exactly 32 lower-case hex digits pass; the same digest in upper case is refused.
    if (out.configurationDigest.size() != 32 ||
        out.configurationDigest.find_first_not_of("0123456789abcdef") != std::string::npos) {
        return read.fail("\"config\" is not an md5 digest");
    }
    const rapidjson::Value* design = read.member("design");
    if (!design || !design->IsArray() || design->Size() != 2 || !(*design)[0].IsNumber() ||
        !(*design)[1].IsNumber()) {
        return read.fail("\"design\" is not [width, height]");
    }
    out.design = engine::Size(static_cast<float>((*design)[0].GetDouble()),
                              static_cast<float>((*design)[1].GetDouble()));
    // The negated form also refuses NaN, since every one of these comparisons is false for it.
    if (!(out.design.width > 0.f && out.design.height > 0.f && out.design.width <= kMaxDesignSide &&
          out.design.height <= kMaxDesignSide)) {
        return read.fail("\"design\" is not a design area");
    }
    if (!read.integer(line, "boost", 0, out.boost)) {
        return false;
    }
    const rapidjson::Value* single = read.member("single_run");
    if (!single || !single->IsBool()) {
        return read.fail("\"single_run\" is not true or false");
    }
    out.singleRun = single->GetBool();
    const rapidjson::Value* devRun = read.member("dev_run");
    if (!devRun || !devRun->IsBool()) {
        return read.fail("\"dev_run\" is not true or false");
    }
    out.devRun = devRun->GetBool();
    // The one optional field of the header: without it botRunSeed stays empty, but once present it
    // must be valid.
    if (read.has("bot_run_seed")) {
        std::uint64_t seed = 0;
        if (!read.uint64("bot_run_seed", seed)) {
            return false;
        }
        out.botRunSeed = seed;
    }
    const rapidjson::Value* clock = read.member("clock");
    if (!clock || !clock->IsInt64() || clock->GetInt64() < 0) {
        return read.fail("\"clock\" is not microseconds since the epoch");
    }
    out.clockStart = clock->GetInt64();
    const rapidjson::Value* offset = read.member("utc_offset");
    // Widened to 64 bits before abs, because the smallest int has no positive counterpart in an
    // int. An offset of -86400 passes, 86401 does not.
    if (!offset || !offset->IsInt() ||
        std::abs(static_cast<std::int64_t>(offset->GetInt())) > kMaxUtcOffset) {
        return read.fail("\"utc_offset\" is not seconds from UTC");
    }
    out.utcOffset = offset->GetInt();
    return true;
}

// Serves both run and end lines. The frame stands beside the outcome and not inside it, so the
// caller passes it in. The object check must come before the member lookups in integer.
bool readOutcome(const LineReader& read, const rapidjson::Value& value, std::uint64_t frame,
                 ReplayOutcome& out) {
    if (!value.IsObject()) {
        return read.fail("the outcome is not an object");
    }
    out.frame = frame;
    return read.integer(value, "score", 0, out.score) && read.integer(value, "level", 0, out.level);
}

// One line after the header; `ended` is set by the end line.
// A file of the data folder: a plain name (never a path), each name once, before any event.
bool readDataFile(const LineReader& read, Replay& out) {
    // The end line needs no test here, because parse refuses whatever follows it.
    if (!out.entries.empty() || !out.runs.empty()) {
        return read.fail("a data file after the first event");
    }
    std::string name, text;
    if (!read.string("data_file", name) || !read.string("text", text)) {
        return false;
    }
    if (!ReplayFile::isPlainFileName(name)) {
        return read.fail("\"data_file\" is not a plain file name");
    }
    for (const auto& [known, content] : out.dataFiles) {
        if (known == name) {
            return read.fail("the data file " + shown(name) + " comes twice");
        }
    }
    // Moved only now, since the checks above still read `name`.
    out.dataFiles.emplace_back(std::move(name), std::move(text));
    return true;
}

// The field that is present decides the kind of line, tried in the order data_file, touch or key,
// app, run_over, end; fields the chosen kind doesn't use are ignored. An entry or a run is
// appended only once all its fields have passed.
bool readEntry(const rapidjson::Value& line, Replay& out, bool& ended, std::string& error) {
    LineReader read(line, error);
    // Data file lines carry no frame, so they must branch off before "f" is required.
    if (read.has("data_file")) {
        return readDataFile(read, out);
    }
    std::uint64_t frame = 0;
    if (!read.uint64("f", frame)) {
        return false;
    }
    // Events and runs are kept in separate lists, so the latest frame may be in either; an empty
    // list counts as 0. Equal frames are allowed because several events can reach the game on one
    // frame: after an event at 15, a line at 15 passes and one at 14 fails.
    const std::uint64_t last = !out.entries.empty() ? out.entries.back().frame : 0;
    const std::uint64_t lastRun = !out.runs.empty() ? out.runs.back().frame : 0;
    if (frame < last || frame < lastRun) {
        return read.fail("frame " + std::to_string(frame) + " comes after a later frame");
    }
    ReplayEntry entry;
    entry.frame = frame;
    std::string what;
    if (read.has("touch") || read.has("key")) {
        // A line with both fields is read as a touch.
        const bool touch = read.has("touch");
        if (!read.string(touch ? "touch" : "key", what)) {
            return false;
        }
        bool known = false;
        for (const auto& [name, kind] : kInputNames) {
            if (what == name) {
                entry.input.kind = kind;
                known = true;
            }
        }
        // A name from the other half of the table is refused too: "pressed" is known, but not as a
        // touch.
        if (!known || entry.input.isTouch() != touch) {
            return read.fail("unknown " + std::string(touch ? "touch" : "key") + " event \"" + shown(what) + "\"");
        }
        if (touch) {
            // Touch ids may be negative, so the lower bound is the smallest int and excludes no
            // int.
            if (!read.integer(line, "id", std::numeric_limits<int>::min(), entry.input.touchId) ||
                !read.coordinate("x", entry.input.location.x) ||
                !read.coordinate("y", entry.input.location.y)) {
                return false;
            }
        } else {
            std::string code;
            if (!read.string("code", code)) {
                return false;
            }
            // None marks "no match" after the loop, so it can't have a row of its own in
            // kKeyNames.
            entry.input.key = KeyCode::None;
            for (const auto& [name, key] : kKeyNames) {
                if (code == name) {
                    entry.input.key = key;
                }
            }
            if (entry.input.key == KeyCode::None) {
                return read.fail("unknown key \"" + shown(code) + "\"");
            }
        }
        out.entries.push_back(entry);
        return true;
    }
    if (read.has("app")) {
        if (!read.string("app", what)) {
            return false;
        }
        if (what != "background" && what != "foreground") {
            return read.fail("unknown app event \"" + shown(what) + "\"");
        }
        entry.kind = what == "background" ? ReplayEntry::Kind::Background : ReplayEntry::Kind::Foreground;
        out.entries.push_back(entry);
        return true;
    }
    if (const rapidjson::Value* run = read.member("run_over")) {
        ReplayOutcome outcome;
        if (!readOutcome(read, *run, frame, outcome)) {
            return false;
        }
        out.runs.push_back(outcome);
        return true;
    }
    if (const rapidjson::Value* end = read.member("end")) {
        // The flag can be set before the outcome is checked, because parse leaves at once when
        // this returns false.
        ended = true;
        return readOutcome(read, *end, frame, out.end);
    }
    return read.fail("not a replay line");
}

} // namespace

// The length 3 keeps the NUL in the searched set, where a plain C string would end before it.
// "a/b" and ".." are refused, while "..x" passes.
bool ReplayFile::isPlainFileName(const std::string& name) {
    return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Resets `out` first, so nothing of an earlier replay remains, and may leave it partly filled on
// failure: use it only after a true result.
bool ReplayFile::parse(std::string_view text, Replay& out, std::string& error) {
    out = Replay();
    if (text.size() > kMaxFileSize) {
        error = "too large for a replay";
        return false;
    }
    std::size_t at = 0;
    int lineNumber = 0;
    bool ended = false;
    while (at < text.size()) {
        ++lineNumber;
        // The last line needs its '\n' too, so a file cut off within a line is noticed even if
        // what is left happens to be valid JSON.
        const std::size_t newline = text.find('\n', at);
        if (newline == std::string_view::npos) {
            error = "line " + std::to_string(lineNumber) + ": cut off (the file is truncated)";
            return false;
        }
        const std::string_view line = text.substr(at, newline - at);
        at = newline + 1;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        // Even an empty line after the end line counts as text.
        if (ended) {
            return fail("text after the end line");
        }
        if (line.size() > kMaxLineLength) {
            return fail("longer than a replay line");
        }
        rapidjson::Document document;
        std::string why;
        if (!engine::parseJsonText(std::string(line), document, why) || !document.IsObject()) {
            // On the first line the parser's reason is dropped: a file of another kind fails here,
            // and details of its syntax would not help.
            return fail(lineNumber == 1 ? "not a TUK replay"
                                        : "not a JSON object" + (why.empty() ? "" : " (" + why + ")"));
        }
        if (!(lineNumber == 1 ? readHeader(document, out, why) : readEntry(document, out, ended, why))) {
            return fail(why);
        }
    }
    // Only an empty text gets here without a line counted.
    if (lineNumber == 0) {
        error = "empty, not a TUK replay";
        return false;
    }
    // Catches a file cut off exactly between two lines, which the newline check can't see; a
    // header alone ends here.
    if (!ended) {
        error = "no end line (the file is truncated)";
        return false;
    }
    if (out.end.frame < (out.entries.empty() ? 0 : out.entries.back().frame)) {
        error = "the end line comes before the last event";
        return false;
    }
    return true;
}

bool ReplayFile::load(const std::string& path, Replay& out, std::string& error) {
    // Opened at the end so that tellg gives the size; the seek below goes back to the start before
    // reading.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    const std::streamoff size = file.tellg();
    // A failed tellg gives -1, which has to be caught before the cast to an unsigned type.
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxFileSize) {
        error = path + ": too large for a replay";
        return false;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    file.seekg(0);
    if (!file.read(text.data(), size)) {
        error = path + ": cannot be read";
        return false;
    }
    if (!parse(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::string ReplayFile::headerLine(const Replay& replay) {
    // The digest is written without escaping, which hex digits don't need. The data file lines
    // follow in the same text, so they come before any event.
    return std::string("{\"") + kFormatKey + "\":" + std::to_string(Replay::kVersion) +
           ",\"seed\":" + std::to_string(replay.seed) + ",\"config\":\"" + replay.configurationDigest +
           "\",\"design\":[" + number(replay.design.width) + "," + number(replay.design.height) +
           "],\"boost\":" + std::to_string(replay.boost) +
           ",\"single_run\":" + (replay.singleRun ? "true" : "false") +
           ",\"dev_run\":" + (replay.devRun ? "true" : "false") +
           (replay.botRunSeed ? ",\"bot_run_seed\":" + std::to_string(*replay.botRunSeed) : std::string()) +
           ",\"clock\":" + std::to_string(replay.clockStart) +
           ",\"utc_offset\":" + std::to_string(replay.utcOffset) + "}\n" + dataLines(replay);
}

// The two app events need only the frame and return at once; input leaves the switch and is
// written below.
std::string ReplayFile::entryLine(const ReplayEntry& entry) {
    std::string line = framePrefix(entry.frame);
    switch (entry.kind) {
    case ReplayEntry::Kind::Background:
        return line + "\"app\":\"background\"}\n";
    case ReplayEntry::Kind::Foreground:
        return line + "\"app\":\"foreground\"}\n";
    case ReplayEntry::Kind::Input:
        break;
    }
    const InputEvent& input = entry.input;
    if (input.isTouch()) {
        return line + "\"touch\":\"" + inputName(input.kind) + "\",\"id\":" + std::to_string(input.touchId) +
               ",\"x\":" + number(input.location.x) + ",\"y\":" + number(input.location.y) + "}\n";
    }
    return line + "\"key\":\"" + inputName(input.kind) + "\",\"code\":\"" + keyName(input.key) + "\"}\n";
}

std::string ReplayFile::runLine(const ReplayOutcome& run) {
    return framePrefix(run.frame) + "\"run_over\":" + outcome(run) + "}\n";
}

std::string ReplayFile::endLine(const ReplayOutcome& end) {
    return framePrefix(end.frame) + "\"end\":" + outcome(end) + "}\n";
}

std::string ReplayFile::format(const Replay& replay) {
    // Run lines go among the events by frame, after the events of their frame.
    std::string text = headerLine(replay);
    // The next run to write. It only moves forward, so runs and entries must each be sorted by
    // frame. The strict comparison puts a run that ended on frame 900 after the events of 900 and
    // before those of 901.
    std::size_t run = 0;
    for (const ReplayEntry& entry : replay.entries) {
        while (run < replay.runs.size() && replay.runs[run].frame < entry.frame) {
            text += runLine(replay.runs[run++]);
        }
        text += entryLine(entry);
    }
    // What is left ended on or after the last event's frame.
    while (run < replay.runs.size()) {
        text += runLine(replay.runs[run++]);
    }
    return text + endLine(replay.end);
}
