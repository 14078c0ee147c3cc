#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/job_result.h"
#include "core/output_naming.h"

namespace zondar::window {

// The note while a file is translated.
std::string TranslatingNote(std::string_view ntfPath);

// The note that tells how a job ended: "Translation complete!" only when every file was
// translated. Empty when the job's checks ended it before it began, which shows no note.
std::string OutcomeNote(const JobResult& result, int files);

// The box after a job that lists every tile that failed in a batch and every tile translated
// with something mended, each with its message, under the note. Empty when there is nothing
// to list: a single file's failure has had its own box.
std::string JobSummary(const JobResult& result, int files);
// Whether that box only warns: every tile listed was translated, so it is no error.
bool SummaryOnlyWarns(const JobResult& result, int files);

// The four counters the window shows.
struct Counters {
    int FilesSelected = 0;
    int FilesTranslated = 0;
    int RecordsRead = 0;
    int EntitiesCreated = 0;
};

// A new selection, or a cancelled one, starts every count again.
Counters CountersOfSelection(int files);
// A job, or a Translate refused before it starts, keeps only the files selected: nothing of an
// earlier job stays on show.
Counters CountersOfNewJob(const Counters& shown);
std::string CounterText(int count);

// The failures of a job as they happen. A single file's failure has its box; in a batch the
// box names the tile and offers to go on without stopping, after which further failures wait
// for the summary at the end, so an unattended batch is not held by each bad tile.
class FailureReports {
public:
    void StartJob(int files);
    // Between jobs every failure has its box, as the job's own checks do.
    void EndJob() { batch_ = false; }

    struct Box {
        bool Show = false;
        std::string Text;
        bool OfferGoOn = false;  // the box offers text::kGoOnButton beside OK
    };
    Box Failed(std::string_view ntfPath, std::string_view message) const;
    void GoOnWithoutStopping() { quiet_ = true; }

private:
    bool batch_ = false;
    bool quiet_ = false;
};

// The question asked before a job whose inputs write the same drawing, one group of inputs to
// each drawing; empty when every input writes a drawing of its own.
std::string SharedOutputQuestion(const std::vector<OutputGroup>& groups);

}  // namespace zondar::window
