#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Detail is the chatter of a running game (state changes, a street laid out): kept from the
// console unless it asks for it, as a user sees it only when looking for something.
enum class LogLevel { Information, Error, Detail };

// How much of the log the console shows: Quiet errors only, Normal errors and information,
// Verbose every line. Sinks always get every line.
enum class ConsoleVerbosity { Quiet, Normal, Verbose };

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

// The process-wide log with its two levels. Lines go to the installed sinks, newest
// first; with no sink installed, information goes to stdout and errors to stderr.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Detail(std::string_view text);
    static void Write(LogLevel level, std::string_view text);
    // Set once at start-up from --quiet / --verbose.
    static void SetConsoleVerbosity(ConsoleVerbosity verbosity);

    // Installs a sink for the lifetime of the returned guard.
    class SinkGuard {
    public:
        explicit SinkGuard(Sink sink);
        ~SinkGuard();
        SinkGuard(const SinkGuard&) = delete;
        SinkGuard& operator=(const SinkGuard&) = delete;

    private:
        std::size_t slot_;
    };
};

// Collects every line written while it lives, and keeps them from the console.
// Tests use it to assert the exact lines.
class LogCapture {
public:
    LogCapture();

    const std::vector<LogLine>& Lines() const { return lines_; }
    std::vector<std::string> Errors() const;
    std::vector<std::string> Infos() const;
    std::vector<std::string> Details() const;
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    Log::SinkGuard guard_;
};

}  // namespace Engine
