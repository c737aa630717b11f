#pragma once
// The one logger: levelled lines to stderr, or to a sink a test installs to read them.

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void debug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static void info(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static void warning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static void error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    static void write(LogLevel level, const std::string& line);
    // Lines below this level are dropped. Default: Info.
    static void setMinimumLevel(LogLevel level);
    // Replaces stderr as the destination; an empty sink restores stderr. Returns the old sink.
    static Sink setSink(Sink sink);
};

// Captures log lines for the lifetime of the object (tests read "one log line" with this).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    // Lines at Warning or above.
    std::size_t problemCount() const { return m_problems; }
    bool contains(const std::string& text) const;
    void clear();

private:
    std::vector<std::string> m_lines;
    std::size_t m_problems = 0;
    Log::Sink m_previous;
};

} // namespace engine
