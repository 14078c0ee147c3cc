// The box dragged over the preview: its sides, what is said of it, the tiles it may take and
// where its drawing goes.
#include "window/site_box_drag.h"

#include <gtest/gtest.h>

#include <charconv>

#include "core/site_box.h"

namespace zondar::window {
namespace {

// The box as ntf2dxf --box reads it from its text.
SiteBox ReadBack(const std::string& text) {
    // Zeroed so that any number the text lacks reads as 0.
    double numbers[4] = {};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    // from_chars returns the first character it did not use; skipping one more passes the comma
    // between numbers, and the check keeps at from running past end after the last number.
    for (double& number : numbers) {
        at = std::from_chars(at, end, number).ptr;
        if (at != end) ++at;
    }
    return SiteBox::FromCorners(numbers[0], numbers[1], numbers[2], numbers[3]);
}

TEST(SiteBoxDrag, CornersInAnyOrderMakeTheBoxTheTextNames) {
    const struct {
        PlanePoint from, to;
        const char* text;
    } cases[] = {
        {{530300, 180300}, {530700, 180650}, "530300,180300,530700,180650"},
        {{530700, 180650}, {530300, 180300}, "530300,180300,530700,180650"},
        {{530700, 180300}, {530300, 180650}, "530300,180300,530700,180650"},
        {{530300.123, 180300.456}, {530700.996, 180650.004}, "530300.12,180300.46,530701,180650"},
        {{530300.1049999, 180000.0}, {530300.3, 180000.07}, "530300.1,180000,530300.3,180000.07"},
    };
    for (const auto& c : cases) {
        const std::optional<SiteBox> box = DraggedBox(c.from, c.to);
        ASSERT_TRUE(box) << c.text;
        EXPECT_EQ(box->Text(), c.text);
        const SiteBox back = ReadBack(box->Text());
        EXPECT_EQ(back.West, box->West) << c.text;
        EXPECT_EQ(back.South, box->South) << c.text;
        EXPECT_EQ(back.East, box->East) << c.text;
        EXPECT_EQ(back.North, box->North) << c.text;
    }
}

TEST(SiteBoxDrag, CornersAreNoFinerThanAPixel) {
    const struct {
        double metresPerPixel;
        const char* text;
    } cases[] = {
        {0, "530300.12,180299.46,530700.99,180650.5"},
        {0.05, "530300.12,180299.46,530700.99,180650.5"},
        {0.1, "530300.1,180299.5,530701,180650.5"},
        {0.99, "530300.1,180299.5,530701,180650.5"},
        {1, "530300,180299,530701,180651"},
        {1.6, "530300,180299,530701,180651"},
        {40, "530300,180299,530701,180651"},
    };
    // The same two corners are used each time, so only the step changes the text. After the loop,
    // at 2 m a pixel, both 530300.2 and 530300.4 round to 530300, which leaves a width of zero.
    for (const auto& c : cases) {
        const std::optional<SiteBox> box =
            DraggedBox({530300.123, 180299.456}, {530700.987, 180650.5}, c.metresPerPixel);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->Text(), c.text) << c.metresPerPixel;
        const SiteBox back = ReadBack(box->Text());
        // The read-back text must give the same sides at every step, not only at hundredths.
        EXPECT_TRUE(back.West == box->West && back.South == box->South && back.East == box->East &&
                    back.North == box->North)
            << c.text;
    }
    // A box narrower than the step rounds to nothing.
    EXPECT_FALSE(DraggedBox({530300.2, 180300}, {530300.4, 180650}, 2));
}

TEST(SiteBoxDrag, ABoxWithoutWidthOrHeightIsNone) {
    EXPECT_FALSE(DraggedBox({530300, 180300}, {530300, 180650}));
    EXPECT_FALSE(DraggedBox({530300, 180300}, {530700, 180300}));
    // Less than half a hundredth apart: the same hundredth.
    EXPECT_FALSE(DraggedBox({530300.001, 180300}, {530300.004, 180650}));
    EXPECT_TRUE(DraggedBox({530300.004, 180300}, {530300.006, 180650}));
}

// The corners are put in order even when the north-east one comes first. The size keeps two
// decimals while the box text drops them: 530700 − 530300 is 400.00 and 180650 − 180300.5 is
// 349.50.
TEST(SiteBoxDrag, NoteNamesTheBoxAndItsSize) {
    EXPECT_EQ(BoxNote(*DraggedBox({530700, 180650}, {530300, 180300.5})),
              "Box 530300,180300.5,530700,180650 (400.00 by 349.50 m)");
}

// /a/sw.ntf is in the first and second job but is listed once, at its first place, and no jobs
// give no tiles.
TEST(SiteBoxDrag, TheJobsTilesEachOnceInTheOrderFirstMet) {
    EXPECT_EQ(JobTiles({{"/a/sw.ntf"}, {"/a/se.ntf", "/a/sw.ntf"}, {"/b/nw.ntf"}}),
              (std::vector<std::string>{"/a/sw.ntf", "/a/se.ntf", "/b/nw.ntf"}));
    EXPECT_TRUE(JobTiles({}).empty());
}

// The last name loses its extension, whatever its case, and gains _site.dxf. A dot in a folder
// such as maps.old is not taken as an extension, a name with none simply gains the suffix, and a
// bare name stays without a folder.
TEST(SiteBoxDrag, TheSiteDrawingIsProposedBesideTheDrawingShown) {
    const struct {
        const char* shown;
        PathStyle style;
        const char* proposed;
    } cases[] = {
        {"/out/site.dxf", PathStyle::Posix, "/out/site_site.dxf"},
        {"/out/tq3080sw.dxf", PathStyle::Posix, "/out/tq3080sw_site.dxf"},
        {"/maps.old/drawing", PathStyle::Posix, "/maps.old/drawing_site.dxf"},
        {"C:\\maps.old\\tq3080sw.DXF", PathStyle::Windows, "C:\\maps.old\\tq3080sw_site.dxf"},
        {"C:\\maps.old\\tile", PathStyle::Windows, "C:\\maps.old\\tile_site.dxf"},
        {"tile.dxf", PathStyle::Posix, "tile_site.dxf"},
    };
    for (const auto& c : cases) EXPECT_EQ(SiteDrawingProposal(c.shown, c.style), c.proposed);
}

// result counts every failure as an attempted file. A saved box counts its tiles, with "tile" for
// one, and names each tile left out as path: message, joined by "; ". No period is added to a
// message that ends with one. A failure without a path keeps only its message, after "The box was
// not saved:".
TEST(SiteBoxDrag, SaveNoteTellsWhatWasWrittenAndWhatWasLeftOut) {
    const SiteBox box = SiteBox::FromCorners(530300, 180300, 530700, 180650);
    const auto result = [](int translated, std::vector<FileMessage> failures, bool stopped) {
        JobResult r;
        r.FilesTranslated = translated;
        r.FilesAttempted = translated + static_cast<int>(failures.size());
        r.Failures = std::move(failures);
        r.Stopped = stopped;
        return r;
    };
    // Used both as the failure's message and inside the note expected for it.
    const std::string noTile = "no Land-Line tile meets the box 530300,180300,530700,180650";
    const struct {
        const char* what;
        JobResult result;
        std::string note;
    } cases[] = {
        {"all saved", result(4, {}, false),
         "The box 530300,180300,530700,180650 was saved as /out/s.dxf, from 4 tiles."},
        {"a tile left out is named with its message",
         result(1, {{"/a/se.ntf", "Error reading NTF file at line 3"}}, false),
         "The box 530300,180300,530700,180650 was saved as /out/s.dxf, from 1 tile; left out: "
         "/a/se.ntf: Error reading NTF file at line 3."},
        {"each tile left out is named",
         result(2, {{"/a/se.ntf", "Error reading NTF file at line 3"}, {"/a/ne.ntf", "gone."}},
                false),
         "The box 530300,180300,530700,180650 was saved as /out/s.dxf, from 2 tiles; left out: "
         "/a/se.ntf: Error reading NTF file at line 3; /a/ne.ntf: gone."},
        // The message names the box already.
        {"no tile meets the box", result(0, {{"", noTile}}, false),
         "The box was not saved: " + noTile + "."},
        {"every tile failed", result(0, {{"/a/se.ntf", "Error reading NTF file at line 3"}}, false),
         "The box 530300,180300,530700,180650 was not saved: /a/se.ntf: Error reading NTF file "
         "at line 3."},
        {"stopped", result(0, {}, true), "The box was not saved: stopped."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SiteSaveNote(c.result, box, "/out/s.dxf"), c.note) << c.what;
}

}  // namespace
}  // namespace zondar::window
