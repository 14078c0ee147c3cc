// Runs a command a few times and prints its best wall time in seconds, its peak memory in kB,
// and the user and system CPU seconds of that fastest run.
//
//   measure [--runs N] [--remove PATH]... -- COMMAND [ARG]...
//
// The command is started from this small process rather than from the shell or a script so that
// the peak the kernel reports is the command's own: a process inherits the peak of the one it
// was forked from. Dirty pages are flushed before every run so that one run's write-back does
// not land in the next one's time, and each PATH (a file, or a folder to empty) is deleted first
// so that every run creates its output afresh instead of truncating the previous one.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Run {
    double seconds;
    long peakKb;
    double userSeconds;
    double systemSeconds;
};

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

void RemoveOutputs(const std::vector<std::string>& paths) {
    namespace fs = std::filesystem;
    for (const auto& path : paths) {
        if (fs::is_directory(path)) {
            for (const auto& entry : fs::directory_iterator(path)) fs::remove_all(entry.path());
        } else {
            fs::remove(path);
        }
    }
}

Run RunOnce(char** command) {
    sync();
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("measure: fork");
        std::exit(2);
    }
    if (child == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull < 0 || dup2(devNull, STDOUT_FILENO) < 0) _exit(127);
        execvp(command[0], command);
        std::fprintf(stderr, "measure: cannot run %s: %s\n", command[0], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) {
        std::perror("measure: wait4");
        std::exit(2);
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "measure: %s failed (status %d)\n", command[0], status);
        std::exit(1);
    }
    return {wall.count(), usage.ru_maxrss, Seconds(usage.ru_utime), Seconds(usage.ru_stime)};
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    std::vector<std::string> remove;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--remove") == 0 && i + 1 < argc) {
            remove.emplace_back(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: measure [--runs N] [--remove PATH]... -- COMMAND...\n");
            return 2;
        }
    }
    if (i + 1 >= argc) {
        std::fprintf(stderr, "measure: no command\n");
        return 2;
    }
    Run best{};
    long peak = 0;
    for (int run = 0; run < runs; ++run) {
        RemoveOutputs(remove);
        const Run result = RunOnce(argv + i + 1);
        if (run == 0 || result.seconds < best.seconds) best = result;
        peak = std::max(peak, result.peakKb);
    }
    std::printf("%.4f %ld %.4f %.4f\n", best.seconds, peak, best.userSeconds, best.systemSeconds);
    return 0;
}
