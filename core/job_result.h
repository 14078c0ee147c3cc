#pragma once

#include <string>
#include <vector>

namespace zondar {

// A failure or a warning of a job, with the tile it concerns (empty for the checks of the job
// itself).
struct FileMessage {
    std::string NtfFileName;
    std::string Message;
};

// What a job did: both front ends report from it.
struct JobResult {
    int FilesTranslated = 0;
    int FilesAttempted = 0;
    std::vector<FileMessage> Failures;
    // Files that were translated with something mended, once per file, with what and where.
    std::vector<FileMessage> Warnings;
    bool Stopped = false;  // a stop request ended the job before its last file was done

    bool Succeeded() const { return FilesAttempted > 0 && FilesTranslated == FilesAttempted; }
};

}  // namespace zondar
