#include "cli/cli_progress.h"

#include <cerrno>

#include "cli/interruption.h"

namespace zondar {

std::string OneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            line += c;
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else {
            line += "\\x";
            line += "0123456789abcdef"[byte >> 4];
            line += "0123456789abcdef"[byte & 15];
        }
    }
    return line;
}

Console::Console(bool showProgress, int totalFiles)
    : showProgress_(showProgress), totalFiles_(totalFiles) {}

void Console::ClearProgressLine() {
    if (lineShown_) {
        std::fputs("\r\033[K", stderr);
        lineShown_ = false;
    }
}

void Console::Say(const std::string& line) {
    if (EndingAtOnce()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    ClearProgressLine();
    if (std::fprintf(stderr, "%s\n", line.c_str()) < 0 && errno == EPIPE) StandardErrorClosed();
}

void Console::Error(const std::string& ntfPath, const std::string& message) {
    Say(OneLine(ntfPath + ": " + message));
}

void Console::Warning(const std::string& message) { Say("ntf2dxf: warning: " + OneLine(message)); }

void Console::Message(const std::string& message) { Say("ntf2dxf: " + OneLine(message)); }

void Console::Progress(bool final) {
    if (!showProgress_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    const int done = filesDone_;
    constexpr int kBarWidth = 30;
    const int filled = totalFiles_ > 0 ? done * kBarWidth / totalFiles_ : kBarWidth;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kBarWidth, '-');
    std::fprintf(stderr, "\r\033[K[%s] %d/%d files, %lld records read, %lld entities created",
                 bar.c_str(), done, totalFiles_, records_.load(), entities_.load());
    lineShown_ = true;
    if (final) {
        std::fputc('\n', stderr);
        lineShown_ = false;
    }
    std::fflush(stderr);
}

// The translator's counts grow across the files of one worker, so only the growth is added.
void ConsoleStatusDisplay::SetRecordsRead(int n) {
    if (n > recordsShown_) console_.AddRecords(n - recordsShown_);
    recordsShown_ = n;
}

void ConsoleStatusDisplay::SetEntitiesCreated(int n) {
    if (n > entitiesShown_) console_.AddEntities(n - entitiesShown_);
    entitiesShown_ = n;
}

}  // namespace zondar
