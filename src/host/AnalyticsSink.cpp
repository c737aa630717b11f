/*
 * Takes the analytics calls from the Java-call bridge and appends each as one line of JSON to a
 * file in the writable directory. Screen calls and events share append, which builds the whole
 * line in memory, moves the file aside if the line would take it past m_capBytes, and then writes.
 * The handlers hold this object, so the destructor takes them off the bridge.
 */
#include "host/AnalyticsSink.h"

#include "plugins/PluginBridge.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaCalls.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <ctime>
#include <filesystem>
#include <fstream>

namespace host {
namespace {

namespace analytics = zanfir::bridge::analytics;
using zanfir::bridge::kTwoStrings;

std::string utcTime(std::int64_t seconds) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    char text[32] = "";
    // Second 0 gives 1970-01-01T00:00:00Z; a time that cannot be converted leaves the text empty,
    // and the record is still written.
    if (gmtime_r(&t, &utc)) {
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    }
    return text;
}

// {"screen_class": screenClass} as JSON text.
std::string screenParams(const std::string& screenClass) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("screen_class");
    // The writer escapes quotes and control characters, so any class name still gives parseable
    // JSON for append.
    writer.String(screenClass.data(), static_cast<rapidjson::SizeType>(screenClass.size()));
    writer.EndObject();
    return buffer.GetString();
}

} // namespace

AnalyticsSink::~AnalyticsSink() {
    engine::JavaCalls::unregisterStatic(analytics::kClass, analytics::kSetScreenName, kTwoStrings);
    engine::JavaCalls::unregisterStatic(analytics::kClass, analytics::kLogEvent, kTwoStrings);
}

std::string AnalyticsSink::filePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + kFileName;
}

std::string AnalyticsSink::rolledFilePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + kRolledFileName;
}

bool AnalyticsSink::registerMethods() {
    const bool screen = engine::JavaCalls::registerStatic(
        analytics::kClass, analytics::kSetScreenName, kTwoStrings, [this](const engine::JavaArgs& args) {
            (void)append("screen", std::get<std::string>(args[0]),
                         screenParams(std::get<std::string>(args[1])));
            // The result of the write is dropped: the caller gets the same empty value whether or
            // not the line reached the file.
            return engine::JavaValue();
        });
    const bool event = engine::JavaCalls::registerStatic(
        analytics::kClass, analytics::kLogEvent, kTwoStrings, [this](const engine::JavaArgs& args) {
            (void)append("event", std::get<std::string>(args[0]), std::get<std::string>(args[1]));
            return engine::JavaValue();
        });
    return screen && event;
}

bool AnalyticsSink::append(const std::string& kind, const std::string& name, const std::string& paramsJson) {
    rapidjson::Document params;
    std::string why;
    // Empty text counts as an object with no members and skips the parser. Text that does not
    // parse, or parses to something else such as [1], is kept word for word as a string under
    // params_text, so the record itself stays valid JSON.
    const bool object =
        paramsJson.empty() || (engine::parseJsonText(paramsJson, params, why) && params.IsObject());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("time");
    const std::string time = utcTime(engine::Clock::now());
    writer.String(time.data(), static_cast<rapidjson::SizeType>(time.size()));
    writer.Key("kind");
    writer.String(kind.data(), static_cast<rapidjson::SizeType>(kind.size()));
    writer.Key("name");
    writer.String(name.data(), static_cast<rapidjson::SizeType>(name.size()));
    if (object) {
        writer.Key("params");
        if (paramsJson.empty()) {
            writer.StartObject();
            writer.EndObject();
        } else {
            // Writing the parsed tree again drops any line breaks between the members, which keeps
            // the record on one line.
            params.Accept(writer);
        }
    } else {
        writer.Key("params_text");
        writer.String(paramsJson.data(), static_cast<rapidjson::SizeType>(paramsJson.size()));
    }
    writer.EndObject();
    const std::string line = std::string(buffer.GetString(), buffer.GetSize()) + "\n";

    const std::string path = filePath();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::exists(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    // With a cap of 1000 bytes, a file of 950 takes a line of 50 but is moved aside before a line
    // of 51. An empty file is not moved, so a line longer than the cap is still written. The error
    // code is tested first because a failed file_size returns the largest possible number.
    if (!ec && size > 0 && size + line.size() > m_capBytes) {
        // Renaming replaces an earlier rolled file, so one older file is kept at most.
        std::filesystem::rename(path, rolledFilePath(), ec);
    }
    // Opened after the rename, so that appending starts a new file instead of following the one
    // moved aside.
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << line;
    // Pushes the line out now, so that a write error shows in the stream state tested next.
    out.flush();
    if (ec || !out) {
        // Warns on the first failure only, so a directory that cannot be written does not fill the
        // log with a warning per event.
        if (!m_reportedFailure) {
            engine::Log::warning("analytics: cannot write %s", path.c_str());
            m_reportedFailure = true;
        }
        return false;
    }
    return true;
}

} // namespace host
