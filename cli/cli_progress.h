#pragma once

#include <atomic>
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>

#include "core/status_display.h"

namespace zondar {

// text with its control characters written as C escapes (a line feed as "\n", others as
// "\x01"), so that a name holding one still gives a message of one line.
std::string OneLine(const std::string& text);

// Standard error, shared by the workers: failure lines and, on a terminal, one progress line
// that is redrawn in place.
class Console {
public:
    Console(bool showProgress, int totalFiles);

    // Once a signal ends the process at once, nothing more is said: the drawings it removes
    // would only fail. A message that cannot be written because standard error is a pipe that
    // nobody reads any more stops the job (StandardErrorClosed).
    void Error(const std::string& ntfPath, const std::string& message);
    // "<path>: not enough memory to translate <path>", said without taking any memory.
    void OutOfMemory(const std::string& ntfPath);
    void Warning(const std::string& message);
    // "ntf2dxf: warning: <path>: <message>"
    void Warning(const std::string& ntfPath, const std::string& message);
    // "ntf2dxf: <message>", about the run as a whole.
    void Message(const std::string& message);
    void FileDone() { ++filesDone_; }
    void AddRecords(int n) { records_ += n; }
    void AddEntities(int n) { entities_ += n; }
    // Redraws the progress line; the last call ends it with a line feed.
    void Progress(bool final);

private:
    void ClearProgressLine();
    // Writes the parts as one line, their control characters escaped.
    void Say(std::initializer_list<std::string_view> parts);

    std::mutex mutex_;
    bool showProgress_;
    bool lineShown_ = false;
    int totalFiles_;
    std::atomic<int> filesDone_{0};
    std::atomic<long long> records_{0};
    std::atomic<long long> entities_{0};
};

// The display of one worker: counts go to the console; failures come back in the job's result.
class ConsoleStatusDisplay : public SilentStatusDisplay {
public:
    explicit ConsoleStatusDisplay(Console& console) : console_(console) {}

    void SetRecordsRead(int n) override;
    void SetEntitiesCreated(int n) override;

private:
    Console& console_;
    int recordsShown_ = 0;
    int entitiesShown_ = 0;
};

}  // namespace zondar
