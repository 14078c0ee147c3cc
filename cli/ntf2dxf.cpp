// ntf2dxf: translates Land-Line NTF tiles into DXF drawings from a terminal or a script.
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_progress.h"
#include "cli/interruption.h"
#include "core/measure_text.h"
#include "core/output_naming.h"
#include "core/repeated_tiles.h"
#include "core/tile_selection.h"
#include "core/translator.h"
#ifdef _WIN32
#include "cli/windows_console.h"
#endif

namespace zondar {
namespace {

// Inputs that write the same drawing are translated one after the other in list order.
std::vector<OutputGroup> GroupInputs(const CliOptions& options, Console& console) {
    // The tiles of a box are not known beforehand, so -o is their folder even for one.
    std::vector<OutputGroup> groups =
        GroupByOutput(options.inputs, options.box ? BatchOutputPaths(options.inputs, options.output)
                                                  : JobOutputPaths(options.inputs, options.output));
    for (const OutputGroup& group : groups) {
        if (group.Inputs.size() < 2) continue;
        std::string names;
        for (const std::string& input : group.Inputs) names += (names.empty() ? "" : ", ") + input;
        console.Warning(names + " all write " + group.Output +
                        "; they are translated in this order and the last one wins");
    }
    return groups;
}

// Why the system would not start a thread, in our words.
std::string ThreadRefusal(const std::system_error& e) {
    if (e.code() == std::errc::resource_unavailable_try_again) {
        return "the system allows no more threads";
    }
    if (e.code() == std::errc::not_enough_memory) return "not enough memory for their stacks";
    return "the system refuses them";
}

// Runs work on that many threads at once while this one redraws the progress line. Workers
// that the system will not start are told of in one line, and the job goes on with those that
// started, or on this thread alone when none did.
void RunWorkers(int workers, Console& console, const std::function<void()>& work) {
    std::atomic<int> running{0};
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(workers));
    for (int i = 0; i < workers; ++i) {
        ++running;
        try {
            threads.emplace_back([&] {
                work();
                std::lock_guard<std::mutex> lock(doneMutex);
                --running;
                doneSignal.notify_all();
            });
        } catch (const std::system_error& e) {
            --running;
            console.Message("cannot start " + std::to_string(workers) +
                            " workers: " + ThreadRefusal(e) + "; going on with " +
                            std::to_string(std::max<std::size_t>(threads.size(), 1)));
            break;
        }
    }
    if (threads.empty()) {
        work();
    } else {
        std::unique_lock<std::mutex> lock(doneMutex);
        while (running > 0) {
            doneSignal.wait_for(lock, std::chrono::milliseconds(200));
            console.Progress(false);
            WakeWorkers(threads);
        }
    }
    for (std::thread& thread : threads) thread.join();
    console.Progress(true);
}

// The progress line is drawn on a terminal only, never into a log or a pipe.
bool ShowsProgress(const CliOptions& options) {
#ifdef _WIN32
    return !options.quiet && StandardErrorIsConsole();
#else
    return !options.quiet && ::isatty(STDERR_FILENO);
#endif
}

int RunFiles(const CliOptions& options) {
    static StopRequest stop;
    CatchInterruptions(stop);
    const bool showProgress = ShowsProgress(options);
    Console console(showProgress, static_cast<int>(options.inputs.size()));
    const std::vector<OutputGroup> groups = GroupInputs(options, console);

    int workers = options.jobs > 0
                      ? options.jobs
                      : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    workers = std::min<int>(workers, static_cast<int>(groups.size()));

    // With --clip every drawing is cut to the box.
    const std::optional<SiteBox> clip = options.clip ? options.box : std::nullopt;
    std::atomic<std::size_t> nextGroup{0};
    std::atomic<int> failures{0};
    RunWorkers(workers, console, [&] {
        // The group and input a worker is on: when memory runs out outside a tile's own
        // translation (the worker's set-up, a message), that input fails in a line of its own
        // and the worker starts afresh with the next one, so that every input is translated or
        // named, and no exception ends the process.
        std::size_t g = groups.size();
        std::size_t next = 0;
        for (;;) {
            try {
                ConsoleStatusDisplay display(console);
                FontTableMeasure measure;
                Translator translator(display, measure);
                translator.SetStopRequest(&stop);
                translator.ProtectInputs(options.inputs);
                for (;;) {
                    if (g >= groups.size() || next >= groups[g].Inputs.size()) {
                        if ((g = nextGroup++) >= groups.size()) return;
                        next = 0;
                    }
                    const std::string& input = groups[g].Inputs[next];
                    if (stop.Requested()) return;
                    const JobResult result = translator.RunTranslation({input}, groups[g].Output,
                                                                       !options.descriptive, clip);
                    if (!result.Succeeded()) ++failures;
                    for (const FileMessage& failure : result.Failures) {
                        console.Error(input, failure.Message);
                    }
                    for (const FileMessage& warning : result.Warnings) {
                        console.Warning(input, warning.Message);
                    }
                    display.SetRecordsRead(translator.Counters().RecordsRead);
                    display.SetEntitiesCreated(translator.Counters().EntitiesCreated);
                    console.FileDone();
                    ++next;
                }
            } catch (const std::bad_alloc&) {
                if (g >= groups.size() || next >= groups[g].Inputs.size()) {
                    if ((g = nextGroup++) >= groups.size()) return;
                    next = 0;
                }
                const std::string& input = groups[g].Inputs[next++];
                ++failures;
                console.OutOfMemory(input);
                console.FileDone();
            }
        }
    });
    EndByInterruption();
    return failures > 0 ? 1 : 0;
}

// The display of a merge: the tiles translated so far move the progress line.
class MergeStatusDisplay : public ConsoleStatusDisplay {
public:
    explicit MergeStatusDisplay(Console& console)
        : ConsoleStatusDisplay(console), console_(console) {}
    void SetFilesTranslated(int n) override {
        for (; shown_ < n; ++shown_) console_.FileDone();
    }

private:
    Console& console_;
    int shown_ = 0;
};

// One drawing of all the inputs, in the order given, by one translator; or of the tiles of a
// site, in the order of their selection.
int RunMerge(const CliOptions& options, const TileSelection* site = nullptr) {
    if (site == nullptr) {
        if (const std::optional<RepeatedTile> repeated = FindRepeatedTile(options.inputs)) {
            std::fprintf(stderr, "%s\n",
                         OneLine(repeated->Again + ": " + RepeatedTileMessage(*repeated)).c_str());
            return 2;
        }
    }
    static StopRequest stop;
    CatchInterruptions(stop);
    const bool showProgress = ShowsProgress(options);
    Console console(showProgress,
                    static_cast<int>(site != nullptr ? site->Tiles.size() : options.inputs.size()));
    JobResult result;
    RunWorkers(1, console, [&] {
        MergeStatusDisplay display(console);
        FontTableMeasure measure;
        Translator translator(display, measure);
        translator.SetStopRequest(&stop);
        result = site != nullptr
                     ? translator.RunSite(*site, *options.box, options.clip, options.output,
                                          !options.descriptive)
                     : translator.RunMerge(options.inputs, options.output, !options.descriptive);
    });
    // A failure of the drawing itself concerns no one tile, and is told under its path.
    for (const FileMessage& failure : result.Failures) {
        console.Error(failure.NtfFileName.empty() ? options.output : failure.NtfFileName,
                      failure.Message);
    }
    for (const FileMessage& warning : result.Warnings) {
        console.Warning(warning.NtfFileName + ": " + warning.Message);
    }
    EndByInterruption();
    return result.Succeeded() ? 0 : 1;
}

// The tiles that meet the box, from the tiles and folders given: merged into one drawing, or
// each translated on its own as a batch of them would be.
int RunSite(CliOptions options) {
    const TileSelection site = SelectTiles(options.inputs, *options.box);
    if (options.merge) return RunMerge(options, &site);
    for (const FileMessage& unread : site.Unread) {
        std::fprintf(stderr, "%s\n", OneLine(unread.NtfFileName + ": " + unread.Message).c_str());
    }
    if (site.Tiles.empty()) {
        std::fprintf(stderr, "ntf2dxf: %s\n", NoTileMessage(*options.box).c_str());
        return 1;
    }
    options.inputs = site.Tiles;
    const int status = RunFiles(options);
    return site.Unread.empty() ? status : 1;
}

}  // namespace
}  // namespace zondar

int main(int argc, char** argv) {
    using namespace zondar;
#ifdef _WIN32
    UseUtf8Arguments(argc, argv);
    UseUtf8Console();
#endif
    CliOptions options;
    try {
        options = ParseCommandLine(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "ntf2dxf: %s\n%s", e.what(), UsageText());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("ntf2dxf (ZONDAR) %s\n", ZONDAR_VERSION);
        return 0;
    }
    if (options.box) return RunSite(options);
    return options.merge ? RunMerge(options) : RunFiles(options);
}
