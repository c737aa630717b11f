/*
 * Formats printf-style messages and hands each finished line to one destination: the installed
 * sink, or stderr when there is none. The level methods pass through vwrite() into write(), which
 * makes that choice. The minimum level filters only the stderr path, so a sink receives every
 * level. LogCapture swaps its own sink in and puts the previous one back when destroyed, so nested
 * captures must end in reverse order.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace engine {
namespace {

LogLevel g_minimum = LogLevel::Info;
Log::Sink g_sink;

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void vwrite(LogLevel level, const char* fmt, va_list args) {
    // Skips the formatting when write() would drop the line anyway; with a sink installed even a
    // Debug line goes on.
    if (level < g_minimum && !g_sink) {
        return;
    }
    // A message keeps at most 1023 characters here and the rest is cut; text given straight to
    // write() has no such limit.
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    Log::write(level, buffer);
}

} // namespace

// The body names `fmt` for va_start, so each function using it must call its last named parameter
// that.
#define TUK_LOG_FORWARD(level)                                                                               \
    va_list args;                                                                                            \
    va_start(args, fmt);                                                                                     \
    vwrite(level, fmt, args);                                                                                \
    va_end(args)

void Log::debug(const char* fmt, ...) { TUK_LOG_FORWARD(LogLevel::Debug); }
void Log::info(const char* fmt, ...) { TUK_LOG_FORWARD(LogLevel::Info); }
void Log::warning(const char* fmt, ...) { TUK_LOG_FORWARD(LogLevel::Warning); }
void Log::error(const char* fmt, ...) { TUK_LOG_FORWARD(LogLevel::Error); }

void Log::write(LogLevel level, const std::string& line) {
    if (g_sink) {
        g_sink(level, line);
        return;
    }
    if (level < g_minimum) {
        return;
    }
    std::fprintf(stderr, "[tuk %s] %s\n", levelName(level), line.c_str());
}

void Log::setMinimumLevel(LogLevel level) { g_minimum = level; }

Log::Sink Log::setSink(Sink sink) { return std::exchange(g_sink, std::move(sink)); }

LogCapture::LogCapture() {
    m_previous = Log::setSink([this](LogLevel level, const std::string& line) {
        m_lines.push_back(line);
        if (level >= LogLevel::Warning) {
            ++m_problems;
        }
    });
}

LogCapture::~LogCapture() { Log::setSink(std::move(m_previous)); }

bool LogCapture::contains(const std::string& text) const {
    for (const auto& line : m_lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void LogCapture::clear() {
    m_lines.clear();
    m_problems = 0;
}

} // namespace engine
