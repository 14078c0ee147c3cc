#include "cli/cli_progress.h"

#include <cerrno>
#include <cstring>

#include "cli/interruption.h"

namespace zondar {

namespace {

// Appends the escape of one control character: a line feed as "\n", others as "\x01".
template <typename Append>
void Escape(unsigned char byte, Append&& append) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (byte) {
        case '\n':
            append("\\n", 2);
            break;
        case '\r':
            append("\\r", 2);
            break;
        case '\t':
            append("\\t", 2);
            break;
        default: {
            const char escape[] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
            append(escape, 4);
        }
    }
}

bool Printable(unsigned char byte) { return byte >= 0x20 && byte != 0x7f; }

// One line put together on the stack, so that even saying that memory ran out needs none, and
// written in one piece, so that the lines of processes sharing standard error do not mix.
class StackLine {
public:
    // Appends the text with its control characters escaped.
    void Add(std::string_view text) {
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (Printable(byte)) {
                Append(&c, 1);
            } else {
                Escape(byte, [this](const char* p, std::size_t n) { Append(p, n); });
            }
        }
    }
    // Writes the line and its line feed; false when standard error would take no more.
    bool Finish() {
        Append("\n", 1);
        return Flush();
    }

private:
    void Append(const char* p, std::size_t n) {
        if (size_ + n > sizeof(text_)) Flush();
        std::memcpy(text_ + size_, p, n);
        size_ += n;
    }
    bool Flush() {
        const bool written = std::fwrite(text_, 1, size_, stderr) == size_;
        size_ = 0;
        if (!written) failed_ = true;
        return !failed_;
    }

    char text_[4096];
    std::size_t size_ = 0;
    bool failed_ = false;
};

}  // namespace

std::string OneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (Printable(byte)) {
            line += c;
        } else {
            Escape(byte, [&line](const char* p, std::size_t n) { line.append(p, n); });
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

void Console::Say(std::initializer_list<std::string_view> parts) {
    if (EndingAtOnce()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    ClearProgressLine();
    StackLine line;
    for (const std::string_view part : parts) line.Add(part);
    if (!line.Finish() && errno == EPIPE) StandardErrorClosed();
}

void Console::Error(const std::string& ntfPath, const std::string& message) {
    Say({ntfPath, ": ", message});
}

void Console::OutOfMemory(const std::string& ntfPath) {
    Say({ntfPath, ": not enough memory to translate ", ntfPath});
}

void Console::Warning(const std::string& message) { Say({"ntf2dxf: warning: ", message}); }

void Console::Warning(const std::string& ntfPath, const std::string& message) {
    Say({"ntf2dxf: warning: ", ntfPath, ": ", message});
}

void Console::Message(const std::string& message) { Say({"ntf2dxf: ", message}); }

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
