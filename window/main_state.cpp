/*
 * Keeps the window's whole display as one MainState value, changed only by the machine's event
 * methods: a selection, a job asked, started, each tile, progress, and the job's end or breakage.
 * ShowPrompt clears the note, tile path and links whenever a new selection or job is asked, so
 * nothing of a last job stays on show.
 */
#include "window/main_state.h"

#include <algorithm>

#include "window/texts.h"

namespace zondar::window {

std::string_view MainState::TranslateCaption() const {
    return Running ? text::kStopButton : text::kTranslateButton;
}

void MainStateMachine::ShowPrompt() {
    // Behind the splash no note shows; after it the prompt tells what to do next.
    state_.Shown = state_.Splash ? MainState::Note::None : MainState::Note::Prompt;
    state_.NoteText = state_.Splash ? std::string() : std::string(text::kPrompt);
    state_.TranslatingPath.clear();
    state_.FolderLink = false;
    state_.PreviewLink = false;
}

void MainStateMachine::SplashEnded() {
    if (!state_.Splash) return;
    state_.Splash = false;
    // Only the None note, which ShowPrompt leaves behind the splash, is replaced; any other note
    // set meanwhile stays.
    if (state_.Shown == MainState::Note::None) ShowPrompt();
}

void MainStateMachine::FilesChosen(int files) {
    ShowPrompt();
    state_.Counts = CountersOfSelection(files);
    state_.Progress = 0;
    state_.SeveralFiles = files > 1;
}

void MainStateMachine::JobAsked(int files) {
    ShowPrompt();
    state_.Counts = CountersOfNewJob(CountersOfSelection(files));
    state_.Progress = 0;
}

void MainStateMachine::JobStarted(std::string_view firstTile) {
    state_.Running = true;
    // A large tile takes a while to read: the note names it from the start.
    TileStarted(firstTile);
}

void MainStateMachine::TileStarted(std::string_view ntfPath) {
    state_.Shown = MainState::Note::Translating;
    state_.NoteText = TranslatingNote(ntfPath);
    state_.TranslatingPath = std::string(ntfPath);
}

void MainStateMachine::ProgressRange(int max) {
    // Example: a range of 0 gives 1, and a position of 50 under a new range of 10 is cut to 10.
    state_.ProgressMax = std::max(max, 1);
    state_.Progress = std::min(state_.Progress, state_.ProgressMax);
}

void MainStateMachine::JobEnded(const JobResult& result, int files, bool folderShown,
                                bool previewShown) {
    state_.Running = false;
    const std::string note = OutcomeNote(result, files);
    // The checks of the job ended it before it began: the prompt stays.
    if (note.empty()) {
        ShowPrompt();
        return;
    }
    state_.Shown = MainState::Note::Outcome;
    state_.NoteText = note;
    state_.TranslatingPath.clear();
    // Only a job that succeeded and was not stopped leaves the bar full; a stopped or failed one
    // empties it.
    state_.Progress = result.Succeeded() && !result.Stopped ? state_.ProgressMax : 0;
    const bool wrote = result.FilesTranslated > 0;
    // A link needs drawings written and the window's report that it can show them.
    state_.FolderLink = wrote && folderShown;
    state_.PreviewLink = wrote && previewShown;
}

void MainStateMachine::JobBroke() {
    state_.Running = false;
    state_.Shown = MainState::Note::Outcome;
    state_.NoteText = std::string(text::kFailed);
    state_.TranslatingPath.clear();
    state_.Progress = 0;
    state_.FolderLink = false;
    state_.PreviewLink = false;
}

}  // namespace zondar::window
