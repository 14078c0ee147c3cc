// What the window decides and says, without a display.
#include <gtest/gtest.h>

#include "window/contrast.h"
#include "window/job_control.h"
#include "window/job_report.h"
#include "window/output_box.h"
#include "window/picture_size.h"

namespace zondar::window {
namespace {

// SingleOutputText puts .dxf in place of the last four characters, so sheet.nt becomes shee.dxf.
TEST(OutputBox, ProposesAndReadsTheOutputText) {
    EXPECT_EQ(SingleOutputText("/maps/tq1234.ntf"), "/maps/tq1234.dxf");
    EXPECT_EQ(SingleOutputText("/maps/sheet.nt"), "/maps/shee.dxf");
    // The input's folder gets a separator and <auto>; a folder at the root keeps its own
    // separator, so the separator shows twice.
    EXPECT_EQ(AutoOutputText("C:\\maps\\tq1234.ntf", PathStyle::Windows), "C:\\maps\\<auto>");
    EXPECT_EQ(AutoOutputText("C:\\tq1234.ntf", PathStyle::Windows), "C:\\\\<auto>");
    EXPECT_EQ(AutoOutputText("/tq1234.ntf", PathStyle::Posix), "//<auto>");
    EXPECT_EQ(FolderOutputText("/out", PathStyle::Posix), "/out/<auto>");
    // That doubled separator reads back as the root "/", while "/<auto>" and a named file give no
    // folder.
    EXPECT_EQ(FolderOfOutputText("/out/<auto>", PathStyle::Posix), "/out");
    EXPECT_EQ(FolderOfOutputText("//<auto>", PathStyle::Posix), "/");
    EXPECT_EQ(FolderOfOutputText("/<auto>", PathStyle::Posix), "");
    EXPECT_EQ(FolderOfOutputText("/out/site.dxf", PathStyle::Posix), "");
    // With <auto> the job writes into the folder, whatever the number of files; a named drawing
    // stays named.
    EXPECT_EQ(JobOutput("/maps/<auto>", 2, PathStyle::Posix), "/maps");
    EXPECT_EQ(JobOutput("/maps/x.dxf", 1, PathStyle::Posix), "/maps/x.dxf");
    EXPECT_EQ(JobOutput("/maps/site.dxf", 3, PathStyle::Posix), "/maps/site.dxf");
    // Only a named drawing given more than one input merges them; <auto> and an empty text never
    // do.
    EXPECT_TRUE(MergesIntoOneDrawing("/maps/site.dxf", 2, PathStyle::Posix));
    EXPECT_FALSE(MergesIntoOneDrawing("/maps/site.dxf", 1, PathStyle::Posix));
    EXPECT_FALSE(MergesIntoOneDrawing("/maps/<auto>", 2, PathStyle::Posix));
    EXPECT_FALSE(MergesIntoOneDrawing("", 2, PathStyle::Posix));
}

// .dxf is added only when the last name has no dot, so a dot in a folder is ignored. Read in Posix
// style, backslashes are not separators, so maps.old\out is one name with a dot and stays as it
// is.
TEST(OutputBox, SaveDialogNamesGetDxfOnlyWithoutAnExtension) {
    const struct {
        const char* confirmed;
        PathStyle style;
        const char* taken;
    } cases[] = {
        {"out", PathStyle::Posix, "out.dxf"},
        {"out.txt", PathStyle::Posix, "out.txt"},
        {"/maps.old/out", PathStyle::Posix, "/maps.old/out.dxf"},
        {"C:\\maps.old\\out", PathStyle::Windows, "C:\\maps.old\\out.dxf"},
        {"C:out", PathStyle::Windows, "C:out.dxf"},
        {"C:\\maps.old\\out", PathStyle::Posix, "C:\\maps.old\\out"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithDxfExtension(c.confirmed, c.style), c.taken);
}

// A named drawing is kept. Otherwise the proposal is the first input's folder with its separator,
// never the <auto> folder, and an input without a folder gives an empty text.
TEST(OutputBox, OneDrawingIsProposedWhereItGoes) {
    EXPECT_EQ(MergedDrawingProposal("/out/site.dxf", 2, "/maps/a.ntf", PathStyle::Posix),
              "/out/site.dxf");
    EXPECT_EQ(MergedDrawingProposal("/out/<auto>", 2, "/maps/a.ntf", PathStyle::Posix), "/maps/");
    EXPECT_EQ(MergedDrawingProposal("", 2, "/a.ntf", PathStyle::Posix), "/");
    EXPECT_EQ(MergedDrawingProposal("", 2, "C:\\a.ntf", PathStyle::Windows), "C:\\");
    EXPECT_EQ(MergedDrawingProposal("", 2, "C:\\m\\a.ntf", PathStyle::Windows), "C:\\m\\");
    EXPECT_EQ(MergedDrawingProposal("", 2, "a.ntf", PathStyle::Posix), "");
}

// Translate tells what a click means now. A stop asked before Started requests nothing, and a new
// Started clears the earlier stop.
TEST(JobControl, TranslateStartsAndStops) {
    JobControl job;
    EXPECT_EQ(job.Translate(), JobControl::Click::Start);
    // Questions before the job may still refuse it: the button is Stop only once it runs.
    EXPECT_FALSE(job.Stop().Requested());
    EXPECT_FALSE(job.Running());
    job.Started();
    EXPECT_EQ(job.Translate(), JobControl::Click::Stop);
    EXPECT_TRUE(job.Stop().Requested());
    job.Ended();
    job.Started();
    EXPECT_FALSE(job.Stop().Requested());
}

// Idle, a close goes at once. During a job it asks, and once confirmed it stops the job and waits.
// Ended then tells the window to close.
TEST(JobControl, ClosingDuringAJobAsksOnceAndWaitsForItsEnd) {
    JobControl job;
    EXPECT_EQ(job.CloseRequested(), JobControl::Close::Now);
    job.Started();
    EXPECT_EQ(job.CloseRequested(), JobControl::Close::Ask);
    job.CloseConfirmed();
    EXPECT_TRUE(job.Stop().Requested());
    EXPECT_EQ(job.CloseRequested(), JobControl::Close::Wait);
    job.Ended();
    EXPECT_TRUE(job.CloseAfterJob());
    EXPECT_EQ(job.CloseRequested(), JobControl::Close::Now);
}

// Failures and Warnings stay empty.
JobResult Result(int attempted, int translated, bool stopped = false) {
    JobResult result;
    result.FilesAttempted = attempted;
    result.FilesTranslated = translated;
    result.Stopped = stopped;
    return result;
}

// With nothing attempted there is no note, and a stop outranks the counts. With one file the note
// says complete or failed. With several, all translated is complete, and otherwise it gives the
// count, even 0 of 3.
TEST(JobReport, NoteTellsHowTheJobEnded) {
    const struct {
        JobResult result;
        int files;
        const char* note;
    } cases[] = {
        {Result(0, 0), 1, ""},
        {Result(1, 1), 1, "Translation complete!"},
        {Result(1, 0), 1, "Translation failed!"},
        {Result(3, 3), 3, "Translation complete!"},
        {Result(3, 2), 3, "2 of 3 files translated"},
        {Result(3, 0), 3, "0 of 3 files translated"},
        {Result(3, 1, true), 3, "Translation stopped!"},
        {Result(1, 0, true), 1, "Translation stopped!"},
    };
    for (const auto& c : cases) EXPECT_EQ(OutcomeNote(c.result, c.files), c.note);
    EXPECT_EQ(TranslatingNote("/maps/tq.ntf"), "Translating /maps/tq.ntf");
}

// The heading is the outcome note without its exclamation mark, then a blank line, then the
// failures, then the warnings marked (translated).
TEST(JobReport, SummaryListsEveryFailedTileOfABatchAndEveryMendedOne) {
    JobResult batch = Result(3, 1);
    batch.Failures = {{"/a.ntf", "Error reading NTF file at line 69"},
                      {"/b.ntf", "Error reading NTF file at line 2"}};
    batch.Warnings = {{"/c.ntf", "mended"}};
    EXPECT_EQ(JobSummary(batch, 3),
              "1 of 3 files translated:\n\n/a.ntf: Error reading NTF file at line 69\n"
              "/b.ntf: Error reading NTF file at line 2\n/c.ntf (translated): mended");

    // Any failure makes the summary more than a warning.
    EXPECT_FALSE(SummaryOnlyWarns(batch, 3));

    // A mended tile of a complete job is a warning, under a note that does not exclaim.
    JobResult mended = Result(1, 1);
    mended.Warnings = {{"/c.ntf", "mended"}};
    EXPECT_EQ(JobSummary(mended, 1), "Translation complete:\n\n/c.ntf (translated): mended");
    EXPECT_TRUE(SummaryOnlyWarns(mended, 1));

    // A single file's failure gives no summary, nor does a complete job with nothing to report.
    JobResult single = Result(1, 0);
    single.Failures = {{"/a.ntf", "Error reading NTF file at line 69"}};
    EXPECT_EQ(JobSummary(single, 1), "");
    EXPECT_EQ(JobSummary(Result(2, 2), 2), "");

    // A failure without a path prints its message alone.
    JobResult merged = Result(2, 0);
    merged.Failures = {{"", "Error writing DXF file /site.dxf: full"}};
    EXPECT_EQ(JobSummary(merged, 2),
              "0 of 2 files translated:\n\nError writing DXF file /site.dxf: full");
}

// A new selection or job keeps only FilesSelected and zeroes the other counters; CounterText adds
// no grouping marks.
TEST(JobReport, CountersStartAgainWithEverySelectionAndJob) {
    const Counters selected = CountersOfSelection(5);
    EXPECT_EQ(selected.FilesSelected, 5);
    EXPECT_EQ(selected.FilesTranslated + selected.RecordsRead + selected.EntitiesCreated, 0);
    const Counters afterJob{5, 4, 687, 321};
    const Counters next = CountersOfNewJob(afterJob);
    EXPECT_EQ(next.FilesSelected, 5);
    EXPECT_EQ(next.FilesTranslated + next.RecordsRead + next.EntitiesCreated, 0);
    EXPECT_EQ(CounterText(123456789), "123456789");
}

// A one-file job shows the bare message and offers no going on. A batch puts the tile's path on
// its own line first and offers going on, after which failures are not shown. EndJob brings back
// the plain box, and StartJob stops at failures again.
TEST(JobReport, ABatchFailureNamesItsTileAndMayGoOnUnattended) {
    FailureReports single;
    single.StartJob(1);
    const FailureReports::Box alone = single.Failed("/a.ntf", "Error reading NTF file at line 69");
    EXPECT_TRUE(alone.Show);
    EXPECT_FALSE(alone.OfferGoOn);
    EXPECT_EQ(alone.Text, "Error reading NTF file at line 69");

    FailureReports batch;
    batch.StartJob(3);
    // The job's own checks concern no tile.
    EXPECT_EQ(batch.Failed("", "DXF file not selected!").Text, "DXF file not selected!");
    const FailureReports::Box first = batch.Failed("/a.ntf", "Error reading NTF file at line 69");
    EXPECT_TRUE(first.Show);
    EXPECT_TRUE(first.OfferGoOn);
    EXPECT_EQ(first.Text, "/a.ntf:\nError reading NTF file at line 69");
    batch.GoOnWithoutStopping();
    EXPECT_FALSE(batch.Failed("/b.ntf", "Error reading NTF file at line 2").Show);
    // Refusals between jobs have their plain box, and the next job stops again.
    batch.EndJob();
    EXPECT_EQ(batch.Failed("/b.ntf", "Land-Line file /b.ntf is the same file").Text,
              "Land-Line file /b.ntf is the same file");
    batch.StartJob(3);
    EXPECT_TRUE(batch.Failed("/b.ntf", "Error reading NTF file at line 2").Show);
}

// Only drawings written by two or more inputs are named: "Both" for two, a count for more, each
// input indented on its own line. With none shared the question is empty.
TEST(JobReport, SharedOutputQuestionNamesTheDrawingOnceAndEachInputOnItsLine) {
    EXPECT_EQ(SharedOutputQuestion({{"/o/a.dxf", {"/x/a.ntf"}}}), "");
    EXPECT_EQ(SharedOutputQuestion({{"/o/a.dxf", {"/x/a.ntf", "/y/a.ntf"}},
                                    {"/o/b.dxf", {"/x/b.ntf"}},
                                    {"/o/c.dxf", {"/x/c.ntf", "/y/c.ntf", "/z/c.NTF"}}}),
              "Both of these Land-Line files write /o/a.dxf:\n"
              "    /x/a.ntf\n    /y/a.ntf\n\n"
              "These 3 Land-Line files all write /o/c.dxf:\n"
              "    /x/c.ntf\n    /y/c.ntf\n    /z/c.NTF\n\n"
              "Translate them anyway? The later replaces the earlier.");
}

// Black on white gives the largest ratio, 21, and a colour on itself gives 1.
TEST(Contrast, RatiosAsTheGuidelinesReckonThem) {
    EXPECT_NEAR(ContrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio({49, 49, 49}, {49, 49, 49}), 1.0, 1e-9);
    EXPECT_NEAR(ContrastRatio({36, 36, 36}, {49, 49, 49}), 1.2, 0.05);
}

// Readable returns a colour that already meets the ratio. Otherwise it moves the colour toward the
// third one until the ratio is met, landing just above it. If even that colour falls short, it
// returns that colour.
TEST(Contrast, ReadableKeepsAReadableColourAndMovesAnotherOnlyAsFarAsNeeded) {
    const Rgb ground{49, 49, 49};
    const Rgb light{238, 238, 236};
    EXPECT_EQ(Readable(light, ground, light, kTextContrast), light);
    const Rgb outline = Readable({36, 36, 36}, ground, light, kOutlineContrast);
    EXPECT_GE(ContrastRatio(outline, ground), kOutlineContrast);
    EXPECT_LT(ContrastRatio(outline, ground), kOutlineContrast + 0.3);
    const Rgb link = Readable({42, 118, 198}, ground, light, kTextContrast);
    EXPECT_GE(ContrastRatio(link, ground), kTextContrast);
    // Nothing on the way reaches the ratio: the colour it moved toward.
    EXPECT_EQ(Readable({50, 50, 50}, ground, {60, 60, 60}, kTextContrast), (Rgb{60, 60, 60}));
}

// The first side is scaled by the third over the second, rounded and capped: 1600 × 600 / 800 =
// 1200, 8000 × 6 = 48000 capped at 8000, and a second of 0 gives the third unchanged.
TEST(PictureSize, TheOtherSideKeepsTheViewsProportions) {
    EXPECT_EQ(ProportionalSide(1600, 800, 600, 8000), 1200);
    EXPECT_EQ(ProportionalSide(801, 800, 600, 8000), 601);  // 600.75 rounds to 601
    EXPECT_EQ(ProportionalSide(1, 800, 600, 8000), 1);
    EXPECT_EQ(ProportionalSide(8000, 100, 600, 8000), 8000);
    EXPECT_EQ(ProportionalSide(50, 0, 600, 8000), 600);
}

}  // namespace
}  // namespace zondar::window
