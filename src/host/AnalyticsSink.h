#pragma once
// The desktop's analytics behind "com/zanfir/plugins/firebase/Analytics": every screen name and
// event is appended as one JSON object per line to analytics.jsonl in the user data directory:
//
//     {"time":"2026-12-24T13:05:09Z","kind":"event","name":"game_result","params":{"score":12}}
//
// "time" is UTC from the engine's clock; "kind" is "screen" or "event"; "params" is the event's
// parameter object ({} for none; a screen's is {"screen_class": ...}). Parameters that are not
// a JSON object are kept as text under "params_text" rather than lost. Before a line would take
// the file past the cap it is rolled over to analytics.1.jsonl (replacing the older one), so the
// two files never hold much more than twice the cap.
//
// Main thread only (the bridge calls are synchronous). Unregisters when destroyed.

#include <cstdint>
#include <string>

namespace host {

class AnalyticsSink {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kRolledFileName = "analytics.1.jsonl";
    static constexpr std::uintmax_t kDefaultCapBytes = 4u * 1024u * 1024u;

    explicit AnalyticsSink(std::uintmax_t capBytes = kDefaultCapBytes) : m_capBytes(capBytes) {}
    ~AnalyticsSink();
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    [[nodiscard]] bool registerMethods();

    // Appends one line; false (logged once) when the file cannot be written.
    bool append(const std::string& kind, const std::string& name, const std::string& paramsJson);
    // The file's path in the user data directory.
    static std::string filePath();
    static std::string rolledFilePath();

private:
    std::uintmax_t m_capBytes;
    bool m_reportedFailure = false;
};

} // namespace host
