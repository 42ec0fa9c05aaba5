#include "engine/core/Log.h"

#include <cstdio>
#include <optional>

namespace Engine {
namespace {

// Slots rather than a stack, so guards may end in any order.
std::vector<std::optional<Log::Sink>>& Sinks() {
    static std::vector<std::optional<Log::Sink>> sinks;
    return sinks;
}

ConsoleVerbosity& Verbosity() {
    static ConsoleVerbosity verbosity = ConsoleVerbosity::Normal;
    return verbosity;
}

bool Shown(LogLevel level) {
    switch (Verbosity()) {
        case ConsoleVerbosity::Quiet: return level == LogLevel::Error;
        case ConsoleVerbosity::Normal: return level != LogLevel::Detail;
        case ConsoleVerbosity::Verbose: return true;
    }
    return true;
}

std::vector<std::string> TextsOf(const std::vector<LogLine>& lines, LogLevel level) {
    std::vector<std::string> out;
    for (const auto& line : lines)
        if (line.level == level) out.push_back(line.text);
    return out;
}

}  // namespace

void Log::SetConsoleVerbosity(ConsoleVerbosity verbosity) { Verbosity() = verbosity; }

void Log::Detail(std::string_view text) { Write(LogLevel::Detail, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Information, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    auto& sinks = Sinks();
    for (auto it = sinks.rbegin(); it != sinks.rend(); ++it) {
        if (*it) {
            (**it)(line);
            return;
        }
    }
    if (!Shown(level)) return;
    std::FILE* out = level == LogLevel::Error ? stderr : stdout;
    std::fprintf(out, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", static_cast<int>(text.size()),
                 text.data());
    std::fflush(out);
}

Log::SinkGuard::SinkGuard(Sink sink) : slot_(Sinks().size()) { Sinks().emplace_back(std::move(sink)); }

Log::SinkGuard::~SinkGuard() {
    auto& sinks = Sinks();
    // Only empty slots at the end are removed, because other guards still hold their indexes. With
    // slots 0, 1 and 2, ending 1 leaves a gap; ending 2 then drops both.
    sinks[slot_].reset();
    while (!sinks.empty() && !sinks.back()) sinks.pop_back();
}

// lines_ is declared before guard_, so it exists before the sink is installed and outlives it.
LogCapture::LogCapture() : guard_([this](const LogLine& line) { lines_.push_back(line); }) {}

std::vector<std::string> LogCapture::Errors() const { return TextsOf(lines_, LogLevel::Error); }
std::vector<std::string> LogCapture::Infos() const { return TextsOf(lines_, LogLevel::Information); }
std::vector<std::string> LogCapture::Details() const { return TextsOf(lines_, LogLevel::Detail); }

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : lines_)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace Engine
