/*
 * Words the main window's reports of a job. OutcomeNote gives the closing note, JobSummary lists
 * tiles under it, and SummaryOnlyWarns tells whether failures are among them. FailureReports
 * decides for each failure whether a box shows and whether it offers to go on; StartJob must come
 * first, or every failure is treated as a single file's.
 */
#include "window/job_report.h"

#include "window/texts.h"

namespace zondar::window {

std::string TranslatingNote(std::string_view ntfPath) {
    return std::string(text::kTranslatingPrefix) + std::string(ntfPath);
}

std::string OutcomeNote(const JobResult& result, int files) {
    if (result.FilesAttempted == 0) return {};
    // Checked first: a stopped job reads as stopped even when every file it tried was translated.
    if (result.Stopped) return std::string(text::kStopped);
    if (result.Succeeded()) return std::string(text::kComplete);
    if (files == 1) return std::string(text::kFailed);
    // Two of five gives "2 of 5 files translated".
    return std::to_string(result.FilesTranslated) + " of " + std::to_string(files) +
           " files translated";
}

std::string JobSummary(const JobResult& result, int files) {
    // The checks of the job refused it with a box of their own.
    if (result.FilesAttempted == 0) return {};
    const bool listsFailures = files > 1 && !result.Failures.empty();
    // A single file lists its warnings but never its failures.
    if (!listsFailures && result.Warnings.empty()) return {};
    // The note's exclamation does not stand before a colon.
    std::string heading = OutcomeNote(result, files);
    if (!heading.empty() && heading.back() == '!') heading.pop_back();
    std::string text = heading + ":\n";
    if (listsFailures) {
        for (const auto& failure : result.Failures) {
            // A failure of a merged drawing itself concerns no one tile.
            text += '\n';
            if (!failure.NtfFileName.empty()) text += failure.NtfFileName + ": ";
            text += failure.Message;
        }
    }
    for (const auto& warning : result.Warnings) {
        text += '\n' + warning.NtfFileName + " (translated): " + warning.Message;
    }
    return text;
}

bool SummaryOnlyWarns(const JobResult& result, int files) {
    // Also true when the summary is empty; only whether failures are listed counts.
    return !(files > 1 && !result.Failures.empty());
}

Counters CountersOfSelection(int files) { return {.FilesSelected = files}; }

Counters CountersOfNewJob(const Counters& shown) { return {.FilesSelected = shown.FilesSelected}; }

std::string CounterText(int count) { return std::to_string(count); }

void FailureReports::StartJob(int files) {
    batch_ = files > 1;
    quiet_ = false;
}

FailureReports::Box FailureReports::Failed(std::string_view ntfPath,
                                           std::string_view message) const {
    // Outside a batch, or for a failure naming no tile, the bare message always has its box, even
    // after GoOnWithoutStopping.
    if (!batch_ || ntfPath.empty()) return {.Show = true, .Text = std::string(message)};
    // Once the user chose to go on, later tile failures show no box and wait for JobSummary.
    if (quiet_) return {};
    return {.Show = true,
            .Text = std::string(ntfPath) + ":\n" + std::string(message),
            .OfferGoOn = true};
}

std::string SharedOutputQuestion(const std::vector<OutputGroup>& groups) {
    std::string question;
    for (const OutputGroup& group : groups) {
        if (group.Inputs.size() < 2) continue;
        question += group.Inputs.size() == 2 ? "Both of these Land-Line files write "
                                             : "These " + std::to_string(group.Inputs.size()) +
                                                   " Land-Line files all write ";
        question += group.Output + ":\n";
        for (const std::string& input : group.Inputs) question += "    " + input + '\n';
        // A blank line parts one drawing's group from the next and from the closing question.
        question += '\n';
    }
    if (question.empty()) return {};
    return question + "Translate them anyway? The later replaces the earlier.";
}

}  // namespace zondar::window
