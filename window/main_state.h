#pragma once

#include <string>
#include <string_view>

#include "core/job_result.h"
#include "window/job_report.h"

namespace zondar::window {

// Everything the main window shows, as one value: a window draws it whole and never decides
// what to show itself, so no note is ever drawn over another.
struct MainState {
    // The one note at the top of the window.
    enum class Note { None, Prompt, Translating, Outcome };
    Note Shown = Note::None;
    // The whole text of the note: the prompt, "Translating PATH" or how the job ended.
    std::string NoteText;
    // While translating, the tile's path alone, for a window that shortens it to fit.
    std::string TranslatingPath;

    Counters Counts;
    int ProgressMax = 100;
    int Progress = 0;

    bool Splash = true;    // the window waits behind its splash, disabled
    bool Running = false;  // a job runs; Translate is its Stop
    bool SeveralFiles = false;
    // The links beside the note of a job that wrote drawings.
    bool FolderLink = false;
    bool PreviewLink = false;

    std::string_view TranslateCaption() const;
    // What the user may use now. Translate stays enabled during a job: it is the job's Stop.
    bool WindowEnabled() const { return !Splash; }
    bool SelectEnabled() const { return !Running; }
    bool ChangeEnabled() const { return !Running; }
    bool OutputEditable() const { return !Running && !SeveralFiles; }
    bool TranslateEnabled() const { return true; }
    // Files dropped on the window are taken whenever Select File(s) could be clicked.
    bool TakesDrop() const { return WindowEnabled() && SelectEnabled(); }

    bool operator==(const MainState&) const = default;
};

// The main window's state, changed only by what the user does and what the job reports.
class MainStateMachine {
public:
    const MainState& State() const { return state_; }

    // The splash has waited its time: the window opens on the prompt.
    void SplashEnded();
    // A new selection from the open dialog or a drop; 0 files when the dialog was cancelled.
    // Nothing of the last job stays on show.
    void FilesChosen(int files);
    // Translate passed the window's own questions: nothing of the last job stays, even when
    // the job's checks then refuse it.
    void JobAsked(int files);
    // The job's checks passed and it runs; its first tile is read from here on.
    void JobStarted(std::string_view firstTile);
    // A tile has been read and is translated now.
    void TileStarted(std::string_view ntfPath);
    void RecordsRead(int n) { state_.Counts.RecordsRead = n; }
    void EntitiesCreated(int n) { state_.Counts.EntitiesCreated = n; }
    void FilesTranslated(int n) { state_.Counts.FilesTranslated = n; }
    // A range of 0 would turn a bar into a busy indicator: the least range is 1.
    void ProgressRange(int max);
    void Progress(int position) { state_.Progress = position; }
    // The job has returned: the note says how it ended, a complete job leaves the bar full,
    // and the links are offered when it wrote drawings where they can be shown.
    void JobEnded(const JobResult& result, int files, bool folderShown, bool previewShown);
    // A failure escaped the job: it ended without an outcome of its own.
    void JobBroke();

private:
    void ShowPrompt();

    MainState state_;
};

}  // namespace zondar::window
