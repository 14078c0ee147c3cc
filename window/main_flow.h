#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/output_naming.h"
#include "core/translator.h"
#include "window/job_control.h"
#include "window/job_report.h"
#include "window/main_state.h"
#include "window/message_pacing.h"
#include "window/preview_tiles.h"

namespace zondar::window {

// What the main window's flow asks of a window: it draws, asks, reports and closes; it decides
// nothing itself.
class MainWindowFace {
public:
    virtual ~MainWindowFace() = default;
    // Shows the state whole, now.
    virtual void Draw(const MainState& state) = 0;
    // Handles the window's waiting messages (repaints, clicks, keys) during a job.
    virtual void HandleMessages() = 0;
    // A question with Yes and No; true for Yes.
    virtual bool Ask(const std::string& question) = 0;
    enum class Box { Error, Warning };
    virtual void ShowBox(Box kind, const std::string& message) = 0;
    // A failure in a batch, with OK and a button captioned `goOn`; true for the latter.
    virtual bool ShowBatchFailure(const std::string& message, std::string_view goOn) = 0;
    // The general report of a failure that escaped a command, titled with the program's name.
    virtual void ShowFailure(const std::string& message) = 0;
    // The folder a job with this output text wrote into, whole, when it exists; else empty.
    virtual std::string ShownFolder(const std::string& outputText) = 0;
    // The drawings of the job just ended, for the links beside its note.
    virtual void OfferLinks(const std::string& folder, const std::vector<PreviewTile>& drawings,
                            bool standard) = 0;
    // Closes the window now: the close asked during the job.
    virtual void CloseWindow() = 0;
};

// What Translate takes from the window.
struct JobInputs {
    std::vector<std::string> Files;  // UTF-8, as listed
    std::string OutputText;
    bool Standard = true;
};

// The main window's flow: its state, the Translate command (start or stop, the shared-output
// question, one drawing or many, the run, the note, the summary), closing during a job, what
// a failure that escapes a command does, and the job's reports paced to the window.
class MainFlow {
public:
    MainFlow(MainWindowFace& face, Translator& translator, PathStyle style,
             MessagePacing pacing = MessagePacing());

    const MainState& State() const { return machine_.State(); }
    bool JobRunning() const { return job_.Running(); }

    void SplashEnded();
    // A new selection (0 files: a cancelled one); the window has listed the files already.
    void FilesChosen(int files);
    // Translate: starts a job or, while one runs, stops it.
    void Translate(const JobInputs& inputs);
    // The user asks to close the window: true when it closes now. During a job the question
    // comes first; Yes stops the job, shows how it ended and then closes.
    bool CloseAsked();
    // Runs a command of the window: a failure that escapes it reaches the general report.
    void Guard(const std::function<void()>& command);

    // What the job reports, passed on by the window's status display.
    void ShowTranslating(const std::string& ntfPath);
    void SetRecordsRead(int n) { machine_.RecordsRead(n); }
    void SetEntitiesCreated(int n) { machine_.EntitiesCreated(n); }
    void SetFilesTranslated(int n) { machine_.FilesTranslated(n); }
    void SetProgressRange(int max) { machine_.ProgressRange(max); }
    void SetProgress(int position) { machine_.Progress(position); }
    void SetSelectionEnabled(bool enabled);
    void ShowError(const std::string& message);
    void ShowFileError(const std::string& ntfPath, const std::string& message);
    void PumpMessages();

private:
    void Draw() { face_.Draw(machine_.State()); }
    void EndJob();
    void Report(std::string_view message);

    MainWindowFace& face_;
    Translator& translator_;
    PathStyle style_;
    MainStateMachine machine_;
    JobControl job_;
    FailureReports failures_;
    MessagePacing pacing_;
    std::vector<std::string> files_;  // of the job asked for
};

}  // namespace zondar::window
