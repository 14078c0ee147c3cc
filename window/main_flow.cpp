#include "window/main_flow.h"

#include <exception>

#include "window/output_box.h"
#include "window/texts.h"

namespace zondar::window {

MainFlow::MainFlow(MainWindowFace& face, Translator& translator, PathStyle style,
                   MessagePacing pacing)
    : face_(face), translator_(translator), style_(style), pacing_(pacing) {
    translator_.SetStopRequest(&job_.Stop());
}

void MainFlow::SplashEnded() {
    machine_.SplashEnded();
    Draw();
}

void MainFlow::FilesChosen(int files) {
    machine_.FilesChosen(files);
    Draw();
}

void MainFlow::Translate(const JobInputs& inputs) {
    // During a job the button is Stop; the translator holds one job's files, so a second job
    // never starts inside the first.
    if (job_.Translate() == JobControl::Click::Stop) return;
    const int files = static_cast<int>(inputs.Files.size());
    const std::string output = JobOutput(inputs.OutputText, files, style_);
    const bool merge = MergesIntoOneDrawing(inputs.OutputText, files, style_);
    // Inputs of one base name write one drawing, the later over the earlier: the user decides
    // before anything is written.
    if (!merge && files > 1 && !output.empty()) {
        const std::string question = SharedOutputQuestion(
            GroupByOutput(inputs.Files, JobOutputPaths(inputs.Files, output, style_)));
        if (!question.empty() && !face_.Ask(question)) return;
    }

    machine_.JobAsked(files);
    files_ = inputs.Files;
    Draw();
    JobResult result;
    try {
        result = merge ? translator_.RunMerge(inputs.Files, output, inputs.Standard)
                       : translator_.RunTranslation(inputs.Files, output, inputs.Standard);
    } catch (const std::exception& failure) {
        Report(failure.what());
        return;
    } catch (...) {
        Report(text::kUnexpectedFailure);
        return;
    }
    EndJob();

    const std::string folder =
        result.FilesTranslated > 0 ? face_.ShownFolder(inputs.OutputText) : std::string();
    std::vector<PreviewTile> drawings;
    if (result.FilesTranslated > 0) {
        drawings = merge ? std::vector{MergedPreviewTile(inputs.Files, output, result)}
                         : PreviewTilesOf(inputs.Files, output, result);
    }
    face_.OfferLinks(folder, drawings, inputs.Standard);
    machine_.JobEnded(result, files, !folder.empty(), !drawings.empty());
    Draw();
    // One box lists every tile that was mended, and after a batch every tile that failed,
    // each with its message; a close asked during the job waits until it has been read.
    const std::string summary = JobSummary(result, files);
    if (!summary.empty()) {
        face_.ShowBox(SummaryOnlyWarns(result, files) ? MainWindowFace::Box::Warning
                                                      : MainWindowFace::Box::Error,
                      summary);
    }
    if (job_.CloseAfterJob()) face_.CloseWindow();
}

void MainFlow::EndJob() {
    job_.Ended();
    failures_.EndJob();
}

// A failure escaped the job: the window is left usable for the next one, and a close asked
// during it follows the report.
void MainFlow::Report(std::string_view message) {
    EndJob();
    machine_.JobBroke();
    Draw();
    face_.ShowFailure(text::WithFullStop(message));
    if (job_.CloseAfterJob()) face_.CloseWindow();
}

bool MainFlow::CloseAsked() {
    switch (job_.CloseRequested()) {
        case JobControl::Close::Now:
            return true;
        case JobControl::Close::Ask:
            // The job runs inside this window's handling of messages: the window closes once
            // it has ended, and its unfinished drawing is discarded.
            if (face_.Ask(std::string(text::kCloseQuestion))) job_.CloseConfirmed();
            return false;
        case JobControl::Close::Wait:
            return false;
    }
    return false;
}

void MainFlow::Guard(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& failure) {
        face_.ShowFailure(text::WithFullStop(failure.what()));
    } catch (...) {
        face_.ShowFailure(text::WithFullStop(text::kUnexpectedFailure));
    }
}

void MainFlow::ShowTranslating(const std::string& ntfPath) {
    machine_.TileStarted(ntfPath);
    Draw();
}

void MainFlow::SetSelectionEnabled(bool enabled) {
    // The job calls this once its checks have passed: from here on Translate is its Stop.
    if (enabled || job_.Running()) return;
    job_.Started();
    failures_.StartJob(static_cast<int>(files_.size()));
    machine_.JobStarted(files_.empty() ? std::string() : files_.front());
    Draw();
}

void MainFlow::ShowError(const std::string& message) {
    Draw();
    face_.ShowBox(MainWindowFace::Box::Error, message);
}

void MainFlow::ShowFileError(const std::string& ntfPath, const std::string& message) {
    const FailureReports::Box box = failures_.Failed(ntfPath, message);
    if (!box.Show) return;
    // The counters show how far the job came before the box holds it.
    Draw();
    if (!box.OfferGoOn) {
        face_.ShowBox(MainWindowFace::Box::Error, box.Text);
    } else if (face_.ShowBatchFailure(box.Text, text::kGoOnButton)) {
        failures_.GoOnWithoutStopping();
    }
}

void MainFlow::PumpMessages() {
    if (!pacing_.Due()) return;
    Draw();
    face_.HandleMessages();
    pacing_.CaughtUp();
}

}  // namespace zondar::window
