// The preview's rules apart from any window: the layer list's order, what its controls offer
// while busy, its first size, where a picture goes, the box's colour against every layer's,
// a status line shortened in the middle, and how a failure is reported.
#include "window/preview_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/preview_texts.h"
#include "window/scene_drawing.h"

namespace zondar::window {
namespace {

TEST(PreviewRulesTest, TheLayerListIsInNameOrder) {
    const std::vector<SceneLayer> layers = {{"G8010002", 1, "CONTINUOUS"},
                                            {"Building_outline", 1, "CONTINUOUS"},
                                            {"G8010001", 3, "DASHED"},
                                            {"A", 7, "CONTINUOUS"}};
    EXPECT_EQ(LayerListOrder(layers), (std::vector<int>{3, 1, 2, 0}));
    EXPECT_TRUE(LayerListOrder({}).empty());
}

TEST(PreviewRulesTest, WhileBusyTheControlsOfferNothingThatStartsOtherWork) {
    const struct {
        int drawings;
        bool busy;
        bool box;
        PreviewControls controls;
    } cases[] = {
        {1, false, false, {false, true, true, true, false, false}},
        {1, false, true, {false, true, true, true, true, false}},
        {3, false, true, {true, true, true, true, true, false}},
        {3, true, true, {true, false, false, false, false, true}},
        {1, true, false, {false, false, false, false, false, true}},
    };
    for (const auto& c : cases) {
        const PreviewControls got = ControlsOf(c.drawings, c.busy, c.box);
        const auto row = [](const PreviewControls& p) {
            return std::vector<bool>{p.chooseDrawingShown, p.chooseDrawing, p.fit,
                                     p.savePicture,        p.saveBox,       p.progressShown};
        };
        EXPECT_EQ(row(got), row(c.controls))
            << c.drawings << " drawings, busy " << c.busy << ", box " << c.box;
    }
    EXPECT_EQ(SaveBoxTip(false), kBoxHint);
    EXPECT_EQ(SaveBoxTip(true), kSaveBoxTip);
}

TEST(PreviewRulesTest, TheFirstSizeFitsTheScreensRoom) {
    const struct {
        ViewSize room;
        ViewSize size;
    } cases[] = {
        {{1920, 1050}, {900, 640}},
        // A 1366x768 laptop at a scale of 2 leaves 683 by 360 of the layout.
        {{683, 360}, {614, 324}},
        {{1366, 700}, {900, 630}},
    };
    for (const auto& c : cases) {
        const ViewSize size = FirstPreviewSize(c.room);
        EXPECT_EQ(size.width, c.size.width) << c.room.width;
        EXPECT_EQ(size.height, c.size.height) << c.room.height;
    }
}

TEST(PreviewRulesTest, APictureIsProposedBesideItsDrawingOrWhereTheLastWent) {
    const struct {
        const char* drawing;
        const char* lastFolder;
        PathStyle style;
        const char* proposed;
    } cases[] = {
        {"/out/tq3080sw.dxf", "", PathStyle::Posix, "/out/tq3080sw.png"},
        {"/out/tq3080sw.dxf", "/pictures", PathStyle::Posix, "/pictures/tq3080sw.png"},
        {"/maps.old/site", "", PathStyle::Posix, "/maps.old/site.png"},
        {"/tq3080sw.dxf", "", PathStyle::Posix, "/tq3080sw.png"},
        {"C:\\out\\TQ3080SW.DXF", "", PathStyle::Windows, "C:\\out\\TQ3080SW.png"},
        {"C:\\site.dxf", "D:\\", PathStyle::Windows, "D:\\site.png"},
        {"site.v2.dxf", "", PathStyle::Posix, "site.v2.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PictureProposal(c.drawing, c.lastFolder, c.style), c.proposed) << c.drawing;
    }
    const struct {
        const char* chosen;
        const char* path;
    } names[] = {{"/p/a", "/p/a.png"},
                 {"/p/a.png", "/p/a.png"},
                 {"/p/a.PNG", "/p/a.PNG"},
                 {"/p/a.jpg", "/p/a.jpg.png"}};
    for (const auto& n : names) EXPECT_EQ(WithPngExtension(n.chosen), n.path);
}

// Every colour a layer can be drawn in, and the white sheet, stand clearly apart from the box;
// the box stands out from the sheet as a control's outline must.
TEST(PreviewRulesTest, TheBoxStandsApartFromEveryLayerColourAndTheSheet) {
    constexpr double kApartAtAGlance = 50;
    for (int index = 0; index <= 256; ++index) {
        EXPECT_GE(ColourDifference(kBoxColour, LayerColour(index)), kApartAtAGlance)
            << "colour index " << index;
    }
    const Rgb sheet{255, 255, 255};
    EXPECT_GE(ColourDifference(kBoxColour, sheet), kApartAtAGlance);
    EXPECT_GE(ContrastRatio(kBoxColour, sheet), kOutlineContrast);
    // The red of earlier boxes was hard to tell from red buildings; the measure says so.
    EXPECT_LT(ColourDifference({220, 0, 0}, LayerColour(1)), kApartAtAGlance);
}

// One unit a byte, so that the cases read as counts.
class ByteWidth : public TextWidth {
public:
    int Width(std::string_view utf8) override { return static_cast<int>(utf8.size()); }
};

TEST(PreviewRulesTest, AStatusLineTooLongIsShortenedInTheMiddle) {
    ByteWidth measure;
    const std::string ellipsis(kEllipsis);
    const struct {
        std::string text;
        int width;
        std::string shown;
    } cases[] = {
        {"/out/site.dxf, from /a/b.ntf", 100, "/out/site.dxf, from /a/b.ntf"},
        {"/out/site.dxf, from /a/b.ntf", 28, "/out/site.dxf, from /a/b.ntf"},
        // The ellipsis takes three bytes of UTF-8: its start and end share the rest.
        {"0123456789abcdefghij", 13, "01234" + ellipsis + "fghij"},
        {"0123456789abcdefghij", 14, "012345" + ellipsis + "fghij"},
        {"0123456789", 3, ellipsis},
        // A letter of two bytes is never cut in two.
        {"ab\xC3\xA9"
         "cdefgh\xC3\xA9ij",
         9, "ab\xC3\xA9" + ellipsis + "ij"},
    };
    for (const auto& c : cases) {
        const std::string shown = ShortenedInMiddle(c.text, c.width, measure);
        EXPECT_EQ(shown, c.shown) << c.text << " in " << c.width;
        EXPECT_TRUE(measure.Width(shown) <= c.width || shown == ellipsis) << c.text;
    }
}

TEST(PreviewTextsTest, AFailureIsReportedWithAFullStopAfterLaterCharacters) {
    const struct {
        const char* what;
        const char* shown;
    } cases[] = {{"disk full", "disk full."},
                 {"done.", "done."},
                 {"failed!", "failed!"},
                 {"(none)", "(none)"},
                 {"", "Unexpected failure."}};
    for (const auto& c : cases) EXPECT_EQ(PreviewFailureNote(c.what), c.shown) << c.what;
}

}  // namespace
}  // namespace zondar::window
