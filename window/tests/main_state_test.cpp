// The main window's state as events change it, without a display.
#include "window/main_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/tile_files.h"
#include "window/main_layout.h"
#include "window/message_pacing.h"
#include "window/placement.h"
#include "window/texts.h"

namespace zondar::window {
namespace {

using Note = MainState::Note;

// A job's outcome with only its counts and stop flag set, the rest left at JobResult's defaults.
JobResult Result(int attempted, int translated, bool stopped = false) {
    JobResult result;
    result.FilesAttempted = attempted;
    result.FilesTranslated = translated;
    result.Stopped = stopped;
    return result;
}

using Event = std::function<void(MainStateMachine&)>;

// Each helper wraps one call to the machine in a closure, so a case lists its events as data and
// the test replays them in order.
Event Splash() {
    return [](MainStateMachine& m) { m.SplashEnded(); };
}
Event Chosen(int files) {
    return [files](MainStateMachine& m) { m.FilesChosen(files); };
}
Event Asked(int files) {
    return [files](MainStateMachine& m) { m.JobAsked(files); };
}
Event Started(const char* first) {
    return [first](MainStateMachine& m) { m.JobStarted(first); };
}
Event Tile(const char* path) {
    return [path](MainStateMachine& m) { m.TileStarted(path); };
}
Event Range(int max) {
    return [max](MainStateMachine& m) { m.ProgressRange(max); };
}
Event At(int position) {
    return [position](MainStateMachine& m) { m.Progress(position); };
}
// One event for the three counters, so a test sets them all before the job ends.
Event Counted(int records, int entities, int files) {
    return [=](MainStateMachine& m) {
        m.RecordsRead(records);
        m.EntitiesCreated(entities);
        m.FilesTranslated(files);
    };
}
// The folder and preview flags default to true; in the cases below the links still show only when
// at least one file was translated, and the counters test shows each flag governing its own link.
Event Ended(JobResult result, int files, bool folder = true, bool preview = true) {
    return [=](MainStateMachine& m) { m.JobEnded(result, files, folder, preview); };
}
Event Broke() {
    return [](MainStateMachine& m) { m.JobBroke(); };
}

// Every case walks the window through its events; at every step one note at most shows, and
// its text is the note's own.
TEST(MainState, EachSequenceOfEventsShowsOneNote) {
    // The bar ends at its maximum only after a complete job, 400 after Range(400) and At(399); a
    // stop or a partial batch leaves it at 0. Files chosen behind the splash change no note, and a
    // job refused by its checks, a new selection or Translate after a job bring the prompt back.
    const struct {
        const char* what;
        std::vector<Event> events;
        Note note;
        std::string text;
        int progress;
        bool running;
        bool links;
    } cases[] = {
        {"behind the splash", {}, Note::None, "", 0, false, false},
        {"after the splash", {Splash()}, Note::Prompt, std::string(text::kPrompt), 0, false, false},
        {"files chosen behind the splash", {Chosen(2)}, Note::None, "", 0, false, false},
        {"a job running",
         {Splash(), Chosen(1), Asked(1), Started("/m/a.ntf")},
         Note::Translating,
         "Translating /m/a.ntf",
         0,
         true,
         false},
        {"the next tile of a batch",
         {Splash(), Chosen(2), Asked(2), Started("/m/a.ntf"), Tile("/m/b.ntf")},
         Note::Translating,
         "Translating /m/b.ntf",
         0,
         true,
         false},
        {"a complete job leaves the bar full",
         {Splash(), Chosen(1), Asked(1), Started("/m/a.ntf"), Range(400), At(399),
          Ended(Result(1, 1), 1)},
         Note::Outcome,
         "Translation complete!",
         400,
         false,
         true},
        {"a failure before the tile was read replaces the prompt",
         {Splash(), Chosen(1), Asked(1), Started("/m/a.ntf"), Ended(Result(1, 0), 1)},
         Note::Outcome,
         "Translation failed!",
         0,
         false,
         false},
        {"a stop within the first second",
         {Splash(), Chosen(1), Asked(1), Started("/m/a.ntf"), Range(900), At(3),
          Ended(Result(1, 0, true), 1)},
         Note::Outcome,
         "Translation stopped!",
         0,
         false,
         false},
        {"a batch with a failure",
         {Splash(), Chosen(3), Asked(3), Started("/m/a.ntf"), Range(10), At(9),
          Ended(Result(3, 2), 3)},
         Note::Outcome,
         "2 of 3 files translated",
         0,
         false,
         true},
        {"the job's checks refused it",
         {Splash(), Asked(0), Ended(Result(0, 0), 0)},
         Note::Prompt,
         std::string(text::kPrompt),
         0,
         false,
         false},
        {"a failure escaped the job",
         {Splash(), Chosen(1), Asked(1), Started("/m/a.ntf"), Broke()},
         Note::Outcome,
         "Translation failed!",
         0,
         false,
         false},
        {"a new selection after a job",
         {Splash(), Chosen(1), Asked(1), Started("/m/a.ntf"), Range(5), Ended(Result(1, 1), 1),
          Chosen(0)},
         Note::Prompt,
         std::string(text::kPrompt),
         0,
         false,
         false},
        {"Translate again after a job",
         {Splash(), Chosen(1), Asked(1), Started("/m/a.ntf"), Range(5), Ended(Result(1, 1), 1),
          Asked(1)},
         Note::Prompt,
         std::string(text::kPrompt),
         0,
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainStateMachine machine;
        for (const Event& event : c.events) {
            // The invariants are checked after every event, so a wrong note shown in between fails
            // too.
            event(machine);
            const MainState& s = machine.State();
            // The text belongs to the note shown, and nothing is written under no note.
            EXPECT_EQ(s.Shown == Note::None, s.NoteText.empty());
            EXPECT_EQ(s.Shown == Note::Translating, !s.TranslatingPath.empty());
            EXPECT_LE(s.Progress, s.ProgressMax);
        }
        const MainState& s = machine.State();
        EXPECT_EQ(s.Shown, c.note);
        EXPECT_EQ(s.NoteText, c.text);
        EXPECT_EQ(s.Progress, c.progress);
        EXPECT_EQ(s.Running, c.running);
        // Both links share one expectation, since every case ends with the default folder and
        // preview flags.
        EXPECT_EQ(s.FolderLink, c.links);
        EXPECT_EQ(s.PreviewLink, c.links);
    }
}

// The window is disabled only behind the splash; a running job disables selecting, changing and
// drops; the output box is editable except with several files or during a job; Translate is never
// disabled, its caption turning to Stop while a job runs.
TEST(MainState, ControlsFollowTheJobAndTheSelection) {
    const struct {
        const char* what;
        std::vector<Event> events;
        bool window, select, change, editable, drop;
        std::string_view caption;
    } cases[] = {
        {"splash", {}, false, true, true, true, false, text::kTranslateButton},
        {"one file", {Splash(), Chosen(1)}, true, true, true, true, true, text::kTranslateButton},
        {"several files",
         {Splash(), Chosen(2)},
         true,
         true,
         true,
         false,
         true,
         text::kTranslateButton},
        {"during a job",
         {Splash(), Chosen(1), Asked(1), Started("/a.ntf")},
         true,
         false,
         false,
         false,
         false,
         text::kStopButton},
        {"asked but not started",
         {Splash(), Chosen(1), Asked(1)},
         true,
         true,
         true,
         true,
         true,
         text::kTranslateButton},
        {"after a job",
         {Splash(), Chosen(1), Asked(1), Started("/a.ntf"), Ended(Result(1, 1), 1)},
         true,
         true,
         true,
         true,
         true,
         text::kTranslateButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainStateMachine machine;
        // Running begins only at JobStarted: after JobAsked alone the controls are those of an
        // idle window.
        for (const Event& event : c.events) event(machine);
        const MainState& s = machine.State();
        EXPECT_EQ(s.WindowEnabled(), c.window);
        EXPECT_EQ(s.SelectEnabled(), c.select);
        EXPECT_EQ(s.ChangeEnabled(), c.change);
        EXPECT_EQ(s.OutputEditable(), c.editable);
        EXPECT_EQ(s.TakesDrop(), c.drop);
        EXPECT_TRUE(s.TranslateEnabled());
        EXPECT_EQ(s.TranslateCaption(), c.caption);
    }
}

// Counters stay on show after a job ends and are cleared only when the next job is asked, and an
// empty progress range becomes one step so the bar keeps a nonzero maximum.
TEST(MainState, CountersStartAgainAndTheBarKeepsAnEmptyRange) {
    MainStateMachine machine;
    machine.SplashEnded();
    machine.FilesChosen(3);
    machine.JobAsked(3);
    machine.JobStarted("/a.ntf");
    Counted(687, 321, 2)(machine);
    machine.ProgressRange(0);
    EXPECT_EQ(machine.State().ProgressMax, 1);
    // A complete end fills the bar to that maximum of 1; the false folder flag and true preview
    // flag reach the links separately.
    machine.JobEnded(Result(3, 3), 3, false, true);
    EXPECT_EQ(machine.State().Counts.RecordsRead, 687);
    EXPECT_EQ(machine.State().Progress, 1);
    EXPECT_FALSE(machine.State().FolderLink);
    EXPECT_TRUE(machine.State().PreviewLink);
    // Asking the next job sets FilesSelected from its own count and zeroes the other counters.
    machine.JobAsked(3);
    EXPECT_EQ(machine.State().Counts.FilesSelected, 3);
    EXPECT_EQ(machine.State().Counts.FilesTranslated + machine.State().Counts.RecordsRead +
                  machine.State().Counts.EntitiesCreated,
              0);
}

// A clock moved by hand; MessagePacing takes a function pointer, so it is a free function over a
// global.
std::int64_t fakeNow = 0;
std::int64_t FakeClock() { return fakeNow; }

// Due is true at first, before any catch-up; after CaughtUp it stays false until the interval has
// passed, and even then the clock is read only on some calls, so the due call may come up to
// kClockCalls calls late.
TEST(MessagePacing, CatchesUpAtMostEvery20Milliseconds) {
    fakeNow = 1000;
    MessagePacing pacing(&FakeClock);
    EXPECT_TRUE(pacing.Due());
    pacing.CaughtUp();
    const auto dueCalls = [&](int calls) {
        int due = 0;
        for (int i = 0; i < calls; ++i) due += pacing.Due() ? 1 : 0;
        return due;
    };
    // Within the interval no call is due, however many.
    EXPECT_EQ(dueCalls(1000), 0);
    // Past it, the next call that reads the clock is: one in every 16.
    fakeNow += MessagePacing::kIntervalMilliseconds;
    // Counts calls until one is due, stopping past 64 so a pacing that never fires cannot loop
    // forever.
    int calls = 1;
    while (!pacing.Due() && calls <= 64) ++calls;
    EXPECT_LE(calls, static_cast<int>(MessagePacing::kClockCalls));
    pacing.CaughtUp();
    // One millisecond short of the interval, 64 calls find nothing due.
    fakeNow += MessagePacing::kIntervalMilliseconds - 1;
    EXPECT_EQ(dueCalls(64), 0);
}

// The dialog is centred on its owner, then held inside the area: 390 + 594/2 − 407/2 = 483.5 gives
// 483, and 162 + 438/2 − 242/2 = 260. Near the left edge x would be −206, held at 0; near the
// bottom right x 1194 and y 698 are held to 959 and 486. A dialog larger than the area sits at its
// top left corner.
TEST(Placement, ADialogOpensCentredOnItsWindowWithinTheScreen) {
    const ScreenRect screen{0, 0, 1366, 728};
    const struct {
        const char* what;
        ScreenRect owner;
        int width, height;
        ScreenRect placed;
    } cases[] = {
        {"over the window", {390, 162, 594, 438}, 407, 242, {483, 260, 407, 242}},
        {"near the left edge", {-300, 100, 594, 438}, 407, 242, {0, 198, 407, 242}},
        {"near the bottom right", {1100, 600, 594, 438}, 407, 242, {959, 486, 407, 242}},
        {"larger than the screen", {0, 0, 594, 438}, 1500, 900, {0, 0, 1500, 900}},
        {"a second screen", {1500, 100, 594, 438}, 407, 242, {1593, 198, 407, 242}},
    };
    for (const auto& c : cases) {
        // An owner from x 1366 on lies on a second screen, 1920 by 1040, where centring gives
        // 1593.5, so 1593.
        const ScreenRect area = c.owner.Left >= 1366 ? ScreenRect{1366, 0, 1920, 1040} : screen;
        EXPECT_EQ(CentredOn(c.owner, c.width, c.height, area), c.placed) << c.what;
    }
}

// Growing by 100 and 60, the files list takes both in size, the buttons on the right move 100, the
// output row moves 60 down and its box widens, and the splash moves half, 50 and 30, to stay
// centred.
TEST(MainLayout, ControlsFollowTheWindowAsItGrows) {
    using namespace layout;
    const struct {
        Control control;
        Place least;
        Place grown;  // by 100 wider and 60 taller
    } cases[] = {
        {Control::FilesList, {30, 82, 366, 71}, {30, 82, 466, 131}},
        {Control::SelectButton, {435, 97, 100, 35}, {535, 97, 100, 35}},
        {Control::OutputBox, {30, 204, 366, 21}, {30, 264, 466, 21}},
        {Control::ChangeButton, {435, 199, 100, 35}, {535, 259, 100, 35}},
        {Control::BelowOutput, {10, 265, 106, 66}, {10, 325, 106, 66}},
        {Control::HelpButton, {10, 362, 100, 35}, {10, 422, 100, 35}},
        {Control::CloseButton, {477, 362, 100, 35}, {577, 422, 100, 35}},
        {Control::Links, {380, 16, 191, 16}, {480, 16, 191, 16}},
        {Control::Translating, {20, 15, 561, 17}, {20, 15, 661, 17}},
        {Control::Splash, {130, 95, 311, 211}, {180, 125, 311, 211}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Followed(c.least, FollowOf(c.control), 100, 60), c.grown)
            << static_cast<int>(c.control);
    }
    // Within a group box that moves down, a box of paths only widens; within one that stays,
    // a button keeps to the right.
    EXPECT_EQ(FollowWithin(FollowOf(Control::OutputBox), FollowOf(Control::OutputGroup)), kWider);
    EXPECT_EQ(FollowWithin(FollowOf(Control::ChangeButton), FollowOf(Control::OutputGroup)),
              kRight);
    EXPECT_EQ(FollowWithin(FollowOf(Control::SelectButton), FollowOf(Control::FilesGroup)), kRight);
    // A control that follows only down, inside a parent that moves down, stays put relative to
    // that parent.
    EXPECT_EQ(FollowWithin(FollowOf(Control::HelpButton), kDown), kStays);
}

// A tile is known by its name alone: it ends in .ntf in any case, with at least one character
// before the dot in the last path part, on either kind of separator.
TEST(TileFiles, TheNameDecides) {
    const struct {
        const char* path;
        bool tile;
    } cases[] = {
        {"/maps/tq1234.ntf", true},      {"C:\\maps\\TQ1234.NTF", true}, {"tq.Ntf", true},
        {"/maps/tq1234.ntf.txt", false}, {"/maps/tq1234.nt", false},     {".ntf", false},
        {"/maps/.ntf", false},           {"C:\\maps\\.NTF", false},      {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsTileName(c.path), c.tile) << c.path;
}

// An ampersand marks the next letter, returned in lower case; a doubled one is a literal
// ampersand; a trailing one is shown as it is and marks nothing.
TEST(Texts, MnemonicsAreReadFromTheCaption) {
    const struct {
        std::string_view caption;
        const char* shown;
        char letter;
    } cases[] = {
        {text::kPreviewLink, "Preview", 'p'},
        {text::kFolderLink, "Open the output folder", 'o'},
        {text::kCloseButton, "Close", 'l'},
        {"R&&D", "R&D", 0},
        {"plain", "plain", 0},
        {"end&", "end&", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::WithoutMnemonic(c.caption), c.shown);
        EXPECT_EQ(text::MnemonicOf(c.caption), c.letter) << c.caption;
    }
    // No two commands of the main window share a letter.
    std::string letters;
    // The letters of the main window's commands must be distinct, so each mnemonic reaches one
    // control.
    for (std::string_view caption :
         {text::kSelectButton, text::kChangeButton, text::kHelpButton, text::kAboutButton,
          text::kTranslateButton, text::kCloseButton, text::kStandardRadio, text::kDescriptiveRadio,
          text::kPreviewLink, text::kFolderLink}) {
        const char letter = text::MnemonicOf(caption);
        EXPECT_EQ(letters.find(letter), std::string::npos) << caption;
        letters += letter;
    }
}

// A full stop is added unless the message already ends in '.' or '!'; an empty message stays
// empty, and one ending in non-ASCII bytes still takes one.
TEST(Texts, AFailureEndsInAFullStopOnlyWhenItHasNone) {
    const struct {
        const char* message;
        const char* reported;
    } cases[] = {
        {"disk full", "disk full."}, {"done.", "done."}, {"failed!", "failed!"},
        {"line 12", "line 12."},     {"", ""},           {"caf\xC3\xA9", "caf\xC3\xA9."},
    };
    for (const auto& c : cases) EXPECT_EQ(text::WithFullStop(c.message), c.reported);
}

}  // namespace
}  // namespace zondar::window
