#pragma once

#include <string>
#include <vector>

#include "core/job_result.h"

namespace zondar::win {

// What the window says and decides about its output text, in the UTF-8 paths of the core.

// The output text of a batch into `folder`: the folder, "\" and "<auto>", which stands for the
// name each drawing takes after its tile.
std::string FolderOutputText(const std::string& folder);
// The folder of a batch's output text; empty for any other text.
std::string FolderOfOutputText(const std::string& text);
// Whether a job of several files writes one drawing of them all: its output text names a
// drawing rather than a batch's folder.
bool MergesIntoOneDrawing(const std::string& outputText, int fileCount);
// What the job takes from the output text: the drawing of one file or of a merge, the folder
// of a batch.
std::string JobOutput(const std::string& outputText, int fileCount);
// A name confirmed in the save dialog: kept when its last full stop comes after its last
// separator, otherwise ".dxf" is added.
std::string WithDxfExtension(const std::string& name);
// The failure's own message for the general error report, with a full stop at its end when
// its last character sorts after the full stop.
std::string WithFullStop(std::string message);

// The note that tells how a job of `files` files ended; empty when its checks ended it before
// any file was begun.
std::string OutcomeNote(const JobResult& result, int files);
// The box after a job: every tile mended, and after a batch every tile that failed, each with
// its message; empty when there is nothing to list.
std::string OutcomeSummary(const JobResult& result, int files);
// The question asked before a batch in which several tiles would write one drawing; empty when
// none would.
std::string SharedOutputsQuestion(const std::vector<std::string>& files, const std::string& output);

}  // namespace zondar::win
