// ntf2dxf: translates Land-Line NTF tiles into DXF drawings from a terminal or a script.
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_progress.h"
#include "cli/interruption.h"
#include "core/measure_text.h"
#include "core/output_naming.h"
#include "core/translator.h"
#ifdef _WIN32
#include "cli/windows_console.h"
#endif

namespace zondar {
namespace {

// The drawing of one input: -o or beside the tile for one input; for several, in the -o folder
// or in the folder of each tile.
std::string OutputPathFor(const CliOptions& options, const std::string& input) {
    if (options.inputs.size() == 1) {
        return options.output.empty() ? SingleOutputPath(input) : options.output;
    }
    std::string folder = options.output.empty() ? FolderPart(input) : options.output;
#ifdef _WIN32
    // "\" ends a folder as "/" does; a drive's root ("C:\", "C:/") keeps its separator.
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/') &&
           folder[folder.size() - 2] != ':') {
        folder.pop_back();
    }
#else
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
#endif
    return BatchOutputPath(folder, input);
}

// Inputs that write the same drawing are translated one after the other in list order.
std::vector<OutputGroup> GroupInputs(const CliOptions& options, Console& console) {
    std::vector<std::string> outputs;
    for (const std::string& input : options.inputs)
        outputs.push_back(OutputPathFor(options, input));
    std::vector<OutputGroup> groups = GroupByOutput(options.inputs, outputs);
    for (const OutputGroup& group : groups) {
        if (group.Inputs.size() < 2) continue;
        std::string names;
        for (const std::string& input : group.Inputs) names += (names.empty() ? "" : ", ") + input;
        console.Warning(names + " all write " + group.Output +
                        "; they are translated in this order and the last one wins");
    }
    return groups;
}

int RunFiles(const CliOptions& options) {
    static StopRequest stop;
    CatchInterruptions(stop);
#ifdef _WIN32
    const bool showProgress = !options.quiet && StandardErrorIsConsole();
#else
    const bool showProgress = !options.quiet && ::isatty(STDERR_FILENO);
#endif
    Console console(showProgress, static_cast<int>(options.inputs.size()));
    const std::vector<OutputGroup> groups = GroupInputs(options, console);

    int workers = options.jobs > 0
                      ? options.jobs
                      : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    workers = std::min<int>(workers, static_cast<int>(groups.size()));

    std::atomic<std::size_t> nextGroup{0};
    std::atomic<int> failures{0};
    std::atomic<int> running{workers};
    std::mutex doneMutex;
    std::condition_variable doneSignal;

    auto work = [&] {
        ConsoleStatusDisplay display(console);
        FontTableMeasure measure;
        Translator translator(display, measure);
        translator.SetStopRequest(&stop);
        translator.ProtectInputs(options.inputs);
        for (std::size_t g; (g = nextGroup++) < groups.size();) {
            for (const std::string& input : groups[g].Inputs) {
                if (stop.Requested()) break;
                const JobResult result =
                    translator.RunTranslation({input}, groups[g].Output, !options.descriptive);
                if (!result.Succeeded()) ++failures;
                for (const FileFailure& failure : result.Failures) {
                    console.Error(input, failure.Message);
                }
                for (const FileFailure& warning : result.Warnings) {
                    console.Warning(input + ": " + warning.Message);
                }
                display.SetRecordsRead(translator.Counters().RecordsRead);
                display.SetEntitiesCreated(translator.Counters().EntitiesCreated);
                console.FileDone();
            }
        }
        std::lock_guard<std::mutex> lock(doneMutex);
        --running;
        doneSignal.notify_all();
    };

    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i) threads.emplace_back(work);
    {
        std::unique_lock<std::mutex> lock(doneMutex);
        while (running > 0) {
            doneSignal.wait_for(lock, std::chrono::milliseconds(200));
            console.Progress(false);
        }
    }
    for (std::thread& thread : threads) thread.join();
    console.Progress(true);
    EndByInterruption();
    return failures > 0 ? 1 : 0;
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
    return RunFiles(options);
}
