#pragma once

#include <string>
#include <vector>

namespace zondar {

// A message shown while a file was translated, with the tile it concerns (empty for the
// checks of the job itself).
struct FileFailure {
    std::string NtfPath;
    std::string Message;
};

// What a job did: both front ends report from it.
struct JobResult {
    int FilesTranslated = 0;
    int FilesAttempted = 0;
    std::vector<FileFailure> Failures;
    // Files that were translated with something mended, once per file, with what and where.
    std::vector<FileFailure> Warnings;
    bool Stopped = false;  // a stop request ended the job before its last file was done

    bool Succeeded() const { return FilesAttempted > 0 && FilesTranslated == FilesAttempted; }
};

}  // namespace zondar
